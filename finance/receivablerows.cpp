/*
 * Moves RECEBER rows between the database and maps keyed by upper-case column name, so a row that
 * was read can be altered and written back. The load and lock functions share their readers and
 * differ only in the " with lock" suffix added to the select. Nothing here commits, so a row lock
 * lasts until the caller's transaction ends. The helpers at the end read amounts, dates and
 * payment state from such a map and settle what null means.
 */
#include "finance/receivablerows.h"

#include "platform/db/connection.h"
#include "platform/db/databaseerror.h"

#include <QDateTime>

using namespace Qt::StringLiterals;

// FPG_CODIGO, CTR_TERM and SELECIONADO are not in the list, so a row copied through it lacks them
// until the caller sets them.
QStringList receivableColumnsUpToHora() {
    return {u"EMP_CODIGO"_s,     u"CTR_LCTO"_s,      u"ORD_NUMERO"_s,    u"HIS_CODIGO"_s,    u"ORC_NUMERO"_s,
            u"CLI_CODIGO"_s,     u"CTR_DATA"_s,      u"CTR_VENCTO"_s,    u"CTR_DEBITO"_s,    u"CTR_CREDITO"_s,
            u"CTR_SALDO"_s,      u"CTR_PGTO"_s,      u"CTR_BANCO"_s,     u"CTR_AGENCIA"_s,   u"CTR_CONTA"_s,
            u"CTR_CHEQUE"_s,     u"CTR_TITULAR"_s,   u"CTR_ENDERECO"_s,  u"CTR_OBSV"_s,      u"CTR_CODRET"_s,
            u"CTR_ENVIO"_s,      u"CTR_INSTRUCAO"_s, u"CTR_JUROS"_s,     u"CTR_TARIFA"_s,    u"CTR_RETORNO"_s,
            u"CTR_ENVIAR"_s,     u"CTR_CATEG"_s,     u"CTR_CLASSE"_s,    u"CTR_ORDEM"_s,     u"CTR_DATARET"_s,
            u"CTR_FINANCEIRA"_s, u"CTR_DESCONTO"_s,  u"CTR_ACRESCIMO"_s, u"CAX_CODIGO"_s,    u"CTP_CC"_s,
            u"CTR_NOSSONUM"_s,   u"CTR_NFISCAL"_s,   u"CTR_BANCO1"_s,    u"CTR_AGENCIA1"_s,  u"CTR_TITULAR1"_s,
            u"PROPRIEDADE"_s,    u"CAX_TURNO"_s,     u"CAX_DATA"_s,      u"CTR_DUPLICATA"_s, u"DTLCT"_s,
            u"CTR_HORA"_s};
}

namespace {

Params readReceivable(Connection& db, const QVariant& company, const QVariant& entry, const QString& lock) {
    const ResultSet rows = db.query(u"select * from receber where emp_codigo = :emp and ctr_lcto = :lcto"_s + lock,
                                    {{u"emp"_s, company}, {u"lcto"_s, entry}});
    // Throwing here means callers never receive an empty map, which would read as an unpaid entry
    // of amount 0.
    if (rows.rows.isEmpty()) throw DatabaseError(u"Lançamento %1 não encontrado."_s.arg(entry.toString()));
    Params row;
    for (int column = 0; column < rows.columns.size(); ++column)
        row.insert(rows.columns[column].name.toUpper(), rows.rows.front()[column]);
    return row;
}

}  // namespace

Params loadReceivable(Connection& db, const QVariant& company, const QVariant& entry) {
    return readReceivable(db, company, entry, {});
}

Params lockReceivable(Connection& db, const QVariant& company, const QVariant& entry) {
    return readReceivable(db, company, entry, u" with lock"_s);
}

namespace {

QList<Params> clientEntries(Connection& db, int client, const QList<int>& entries, const QString& lock) {
    QList<Params> rows;
    for (int entry : entries) {
        // The caller knows only the entry numbers, while a row is read by company and number, so
        // the company is looked up first.
        const QVariant company =
            db.value(u"select emp_codigo from receber where cli_codigo = :cli and ctr_lcto = :lcto"_s,
                     {{u"cli"_s, client}, {u"lcto"_s, entry}});
        // Null also covers an entry that belongs to another client. Rows keep the order of
        // `entries`, but a skipped one shifts the positions after it, so match them by CTR_LCTO
        // and not by index.
        if (!company.isNull()) rows << readReceivable(db, company, entry, lock);
    }
    return rows;
}

}  // namespace

QList<Params> loadClientEntries(Connection& db, int client, const QList<int>& entries) {
    return clientEntries(db, client, entries, {});
}

QList<Params> lockClientEntries(Connection& db, int client, const QList<int>& entries) {
    return clientEntries(db, client, entries, u" with lock"_s);
}

void insertReceivable(Connection& db, const Params& row) {
    const QStringList columns = row.keys();
    QStringList marks;
    for (const QString& column : columns) {
        // Column names go into the SQL text itself and can't be bound, so each is checked; the
        // values travel as parameters.
        requireIdentifier(column);
        marks << u':' + column;
    }
    db.execute(u"insert into receber (%1) values (%2)"_s.arg(columns.join(u", "_s), marks.join(u", "_s)), row);
}

void updateReceivable(Connection& db, const QVariant& company, const QVariant& entry, const Params& changes) {
    QStringList assignments;
    Params params = changes;
    for (auto it = changes.begin(); it != changes.end(); ++it) {
        requireIdentifier(it.key());
        assignments << it.key() + u" = :"_s + it.key();
    }
    // The KEY_ names keep the row's key apart from the changes: if these include EMP_CODIGO, its
    // new value doesn't overwrite the one in the where clause.
    params.insert(u"KEY_EMP"_s, company);
    params.insert(u"KEY_LCTO"_s, entry);
    db.execute(
        u"update receber set %1 where emp_codigo = :KEY_EMP and ctr_lcto = :KEY_LCTO"_s.arg(assignments.join(u", "_s)),
        params);
}

// Call it after the rows are written and before the commit, so the procedure sees them and its
// result is stored with them. A client of 0 or less runs nothing.
void recomputeClientBalance(Connection& db, int client) {
    if (client <= 0) return;
    db.executeProcedure(
        u"PRC_GRAVAREC"_s,
        {{u"CLI_CODIGO"_s, client}, {u"SALDO"_s, 0}, {u"LANCTO"_s, 0}, {u"DEBITO"_s, 0}, {u"CREDITO"_s, 0}});
}

// For a valid date, Qt turns the missing time into midnight.
QVariant dayValue(QDate date) { return QDateTime(date, QTime()); }

Currency amountOf(const QVariant& value) {
    if (value.isNull()) return {};
    // A value already held as Currency is taken directly, which avoids a detour through double.
    return holdsCurrency(value) ? value.value<Currency>() : Currency::fromDouble(value.toDouble());
}

Currency amountOf(const Params& row, const QString& column) { return amountOf(row.value(column)); }

QDate dateOf(const Params& row, const QString& column) {
    const QVariant value = row.value(column);
    if (value.isNull()) return {};
    return value.toDate();
}

// Either sign is enough: a payment date with a credit of 0 counts as paid, and so does a credit
// without a date.
bool hasPayment(const Params& row) {
    return !amountOf(row, u"CTR_CREDITO"_s).isZero() || !row.value(u"CTR_PGTO"_s).isNull();
}

// A paid row with no due date gives an invalid date inside the optional, so callers must test the
// optional and not the date.
std::optional<QDate> firstPaidDueDate(const QList<Params>& rows) {
    for (const Params& row : rows)
        if (hasPayment(row)) return dateOf(row, u"CTR_VENCTO"_s);
    return std::nullopt;
}
