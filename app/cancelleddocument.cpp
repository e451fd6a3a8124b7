/*
 * Looks up a sales document's cancellation date and turns a date found into an exception, which
 * stops the caller before its own writes.
 */
#include "app/cancelleddocument.h"

#include "platform/db/connection.h"
#include "platform/db/valueconversion.h"

using namespace Qt::StringLiterals;

std::optional<QDate> documentCancelledOn(Connection& db, int company, int number) {
    const QVariant cancelled =
        db.value(u"select orc_datacancel from orcamento where emp_codigo = :emp and orc_numero = :num"_s,
                 {{u"emp"_s, company}, {u"num"_s, number}});
    if (cancelled.isNull()) return std::nullopt;
    return valueconversion::toDate(cancelled);
}

void refuseCancelledDocument(Connection& db, int company, int number) {
    const std::optional<QDate> cancelled = documentCancelledOn(db, company, number);
    if (!cancelled) return;
    // The number is filled with zeros to five digits: 42 reads 00042, while a longer number stays
    // whole.
    throw CancelledDocumentRefusal(
        u"O documento %1 foi cancelado em %2 e não pode ser fechado, recebido nem numerado."_s
            .arg(number, 5, 10, QChar(u'0'))
            .arg(cancelled->toString(u"dd/MM/yyyy"_s)));
}
