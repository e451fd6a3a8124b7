/*
 * Copies receivables from RECEBER into RENEGOCIA, sums and lists the copies, and reverses a
 * renegotiation from them. The mode given by renegotiationMode decides the filters of the copy,
 * the balance and the list. copyForRenegotiation must run before the plan is written, because
 * undoRenegotiation has only the copies to rebuild entries from. A copy and its entry are matched
 * by EMP_CODIGO and CTR_LCTO, while DTLCT ties the copies and the plan's instalments to one date.
 */
#include "finance/plans/renegotiation.h"

#include "finance/receivablerows.h"
#include "platform/db/connection.h"

#include <QDateTime>

using namespace Qt::StringLiterals;

namespace {

// Columns both tables have, in RENEGOCIA's order.
QStringList copiedColumns(Connection& db) {
    // Field names come padded from the catalogue, hence the trim. Only shared columns are listed,
    // so a column added to one table alone is left out of the copy.
    const ResultSet rows = db.query(
        u"select trim(r.rdb$field_name) from rdb$relation_fields r where r.rdb$relation_name = 'RENEGOCIA' "
        "and exists (select 1 from rdb$relation_fields e where e.rdb$relation_name = 'RECEBER' "
        "and e.rdb$field_name = r.rdb$field_name) order by r.rdb$field_position"_s);
    QStringList columns;
    for (const QVariantList& row : rows.rows) {
        columns << row[0].toString();
        // The names are joined into SQL text, where no parameter can stand for them, so each is
        // checked first.
        requireIdentifier(columns.back());
    }
    return columns;
}

// The select list of a copy from one table to the other: `replaced` columns
// take the given expressions.
QString selectList(const QStringList& columns, const QHash<QString, QString>& replaced) {
    QStringList list;
    // Keys of `replaced` must match the catalogue's upper case. With DTLCT replaced, it yields the
    // given expression while CTR_DEBITO yields s.CTR_DEBITO, so the statement must alias its
    // source table as s.
    for (const QString& column : columns) list << replaced.value(column, u"s."_s + column);
    return list.join(u", "_s);
}

}  // namespace

RenegotiationMode renegotiationMode(const QString& code) {
    if (code == u"S"_s) return RenegotiationMode::Whole;
    if (code == u"N"_s) return RenegotiationMode::Document;
    if (code == u"V"_s) return RenegotiationMode::View;
    // An empty or unknown code lands here too, so it copies nothing.
    return RenegotiationMode::NoEntry;
}

bool copiesEntries(RenegotiationMode mode) {
    return mode == RenegotiationMode::Whole || mode == RenegotiationMode::Document;
}

void copyForRenegotiation(Connection& db, RenegotiationMode mode, const RenegotiationSubject& subject, QDate today) {
    if (!copiesEntries(mode)) return;
    const QString scope = mode == RenegotiationMode::Whole ? u"s.emp_codigo = :emp and s.cli_codigo = :cli"_s
                                                           : u"s.emp_codigo = :emp and s.orc_numero = :orca"_s;
    const Params params{{u"emp"_s, subject.company},
                        {u"cli"_s, subject.client},
                        {u"orca"_s, subject.document},
                        {u"hoje"_s, dayValue(today)},
                        {u"limite"_s, dayValue({2010, 1, 1})}};
    auto only = [&params](std::initializer_list<const char*> names) {
        Params some;
        for (const char* name : names) some.insert(QString::fromLatin1(name), params.value(QString::fromLatin1(name)));
        return some;
    };
    const QStringList columns = copiedColumns(db);
    TransactionGuard transaction(db);
    const bool whole = mode == RenegotiationMode::Whole;
    // Earlier copies go by entry, whatever their date, so the insert does not leave two of one
    // entry. Copies whose entry is no longer in RECEBER stay.
    db.execute(
        u"delete from renegocia c where exists (select 1 from receber s where %1 "
        "and s.emp_codigo = c.emp_codigo and s.ctr_lcto = c.ctr_lcto)"_s.arg(scope),
        whole ? only({"emp", "cli"}) : only({"emp", "orca"}));
    // A payment on 31 December 2009 is copied as null, one on 1 January 2010 as it is.
    db.execute(u"insert into renegocia (%1) select %2 from receber s where %3"_s.arg(
                   columns.join(u", "_s),
                   selectList(columns, {{u"DTLCT"_s, u"cast(:hoje as timestamp)"_s},
                                        {u"CTR_PGTO"_s, u"iif(s.ctr_pgto < :limite, null, s.ctr_pgto)"_s}}),
                   scope),
               whole ? only({"emp", "cli", "hoje", "limite"}) : only({"emp", "orca", "hoje", "limite"}));
    transaction.commit();
}

Currency renegotiationBalance(Connection& db, RenegotiationMode mode, const RenegotiationSubject& subject,
                              QDate today) {
    const QString sum = u"select sum(coalesce(ctr_debito, 0) - coalesce(ctr_credito, 0)) as saldo from renegocia "_s;
    const QVariant balance =
        mode == RenegotiationMode::Whole
            ? db.value(sum + u"where emp_codigo = :emp and cli_codigo = :cli and dtlct = :dt"_s,
                       {{u"emp"_s, subject.company}, {u"cli"_s, subject.client}, {u"dt"_s, dayValue(today)}})
            : db.value(sum + u"where emp_codigo = :emp and orc_numero = :orca"_s,
                       {{u"emp"_s, subject.company}, {u"orca"_s, subject.document}});
    // SUM over no rows is null, which counts as zero.
    return balance.isNull() ? Currency() : balance.value<Currency>();
}

QString renegotiationListSql(RenegotiationMode mode) {
    QString where = u"cli_codigo = :cli"_s;
    // View and NoEntry skip both filters and list the client's copies of every date.
    if (copiesEntries(mode)) where += u" and dtlct = :dt"_s;
    if (mode == RenegotiationMode::Document) where += u" and orc_numero = :orca"_s;
    return u"select * from renegocia where %1 order by cli_codigo, ctr_vencto, his_codigo, ctr_lcto"_s.arg(where);
}

// The conditions here mirror those in renegotiationListSql; change them together, or the text and
// its parameters no longer match.
Params renegotiationListParams(RenegotiationMode mode, const RenegotiationSubject& subject, QDate today) {
    Params params{{u"cli"_s, subject.client}};
    if (copiesEntries(mode)) params.insert(u"dt"_s, dayValue(today));
    if (mode == RenegotiationMode::Document) params.insert(u"orca"_s, subject.document);
    return params;
}

bool undoRenegotiation(Connection& db, int client, QDate date, const QVariant& document) {
    Params params{{u"cli"_s, client}, {u"dt"_s, dayValue(date)}, {u"limite"_s, dayValue({2000, 1, 1})}};
    QString ofDocument;
    if (!document.isNull()) {
        ofDocument = u" and orc_numero = :orca"_s;
        params.insert(u"orca"_s, document);
    }
    const Params plan{{u"cli"_s, client}, {u"dt"_s, dayValue(date)}};
    const QString planRows =
        u"from receber where cli_codigo = :cli and propriedade = 999 and ctr_obsv = 'RNG' "
        "and dtlct = :dt"_s;
    // QString::replace works in place, so it is given a temporary; ofDocument keeps the plain
    // column name for planRows, which has no alias.
    const QString copies = u"from renegocia s where s.cli_codigo = :cli and s.dtlct = :dt"_s +
                           QString(ofDocument).replace(u"orc_numero"_s, u"s.orc_numero"_s);
    const QStringList columns = copiedColumns(db);
    Params planParams = plan;
    if (!document.isNull()) planParams.insert(u"orca"_s, document);
    TransactionGuard transaction(db);
    // Read again under lock: an instalment another terminal is paying, or has
    // paid, is seen here and not deleted.
    db.query(u"select ctr_lcto "_s + planRows + ofDocument + u" with lock"_s, planParams);
    // Nothing has been written yet, so leaving here changes no row. A nonzero credit on one
    // instalment refuses the whole undo.
    if (db.value(u"select count(*) "_s + planRows + ofDocument + u" and coalesce(ctr_credito, 0) <> 0"_s, planParams)
            .toInt() > 0)
        return false;
    db.execute(u"delete "_s + planRows + ofDocument, planParams);
    // The entries the plan settled at what was received owe again what
    // they owed.
    db.execute(
        u"update receber e set ctr_debito = (select s.ctr_debito %1 and s.emp_codigo = e.emp_codigo "
        "and s.ctr_lcto = e.ctr_lcto), ctr_saldo = (select s.ctr_saldo %1 and s.emp_codigo = e.emp_codigo "
        "and s.ctr_lcto = e.ctr_lcto) where exists (select 1 %1 and s.emp_codigo = e.emp_codigo "
        "and s.ctr_lcto = e.ctr_lcto and s.ctr_debito > e.ctr_debito)"_s.arg(copies),
        planParams);
    // Entries the plan deleted come back from their copies. One still in RECEBER is skipped: an
    // entry of 100.00 with 30.00 received was kept at 30.00, got its 100.00 back from the update
    // above, and must not be inserted twice.
    db.execute(
        u"insert into receber (%1) select %2 %3 and not exists (select 1 from receber e "
        "where e.emp_codigo = s.emp_codigo and e.ctr_lcto = s.ctr_lcto)"_s.arg(
            columns.join(u", "_s),
            selectList(columns, {{u"CTR_PGTO"_s, u"iif(s.ctr_pgto < :limite, null, s.ctr_pgto)"_s}}), copies),
        params);
    params.remove(u"limite"_s);
    // Deleted last, since the update and the insert above read these copies.
    db.execute(u"delete "_s + copies, params);
    recomputeClientBalance(db, client);
    transaction.commit();
    return true;
}
