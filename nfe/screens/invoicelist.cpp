/*
 * Lists the authorised notes of a company in a period and adds them up as outgoing and incoming.
 * The rows from invoiceListRows go to invoiceTotals together with the map from cfoTypes, which
 * decides the side each note adds to. Columns are found by name, so the select may be reordered
 * but must keep the three that the totals read.
 */
#include "nfe/screens/invoicelist.h"

#include "platform/db/connection.h"
#include "platform/db/valueconversion.h"

using namespace Qt::StringLiterals;

// The protocol test in the where clause also drops notes with no row in nfe, in spite of the left
// join.
ResultSet invoiceListRows(Connection& db, const InvoiceListFilter& filter) {
    // ORC_DATA holds a time too: the end day runs up to the next one.
    return db.query(
        u"select o.orc_data, o.onf_nota, o.cfo_codigo, o.orc_nome, o.onf_icms, o.onf_total, "
        "o.orc_datacancel, n.nfe_protocolo from orcamento o "
        "left join nfe n on n.emp_codigo = o.emp_codigo and n.orc_numero = o.orc_numero "
        "where o.emp_codigo = :emp and o.orc_data >= :dati and o.orc_data < :datf and o.onf_nota > 0 "
        "and n.nfe_protocolo is not null order by o.orc_data, o.onf_nota"_s,
        {{u"emp"_s, filter.company},
         {u"dati"_s, QDateTime(filter.from, QTime(0, 0))},
         {u"datf"_s, QDateTime(filter.to.addDays(1), QTime(0, 0))}});
}

InvoiceTotals invoiceTotals(const ResultSet& rows, const QHash<QString, QString>& cfoTypes) {
    const int cfo = rows.indexOf(u"CFO_CODIGO"_s), total = rows.indexOf(u"ONF_TOTAL"_s),
              cancelled = rows.indexOf(u"ORC_DATACANCEL"_s);
    const QDateTime epoch(QDate(1900, 1, 1), QTime(0, 0));
    InvoiceTotals totals;
    for (const QVariantList& row : rows.rows) {
        const auto type = cfoTypes.constFind(row.at(cfo).toString().trimmed());
        if (type == cfoTypes.cend()) continue;
        const QVariant cancel = row.at(cancelled);
        // A stored date such as 30/12/1899 counts as no cancellation, so the note still adds to
        // the totals.
        if (!cancel.isNull() && cancel.toDateTime() >= epoch) continue;
        const Currency value = row.at(total).isNull() ? Currency() : valueconversion::toCurrency(row.at(total));
        (type->trimmed() == u"S"_s ? totals.saidas : totals.entradas) += value;
    }
    return totals;
}

QHash<QString, QString> cfoTypes(Connection& db) {
    QHash<QString, QString> types;
    for (const QVariantList& row : db.query(u"select cfo_codigo, cfo_tipo from cfo"_s).rows)
        types.insert(row.at(0).toString().trimmed(), row.at(1).toString());
    return types;
}
