/*
 * Builds SQL fragments for open ledger entries from a table alias and a column prefix.
 */
#include "finance/openentries.h"

using namespace Qt::StringLiterals;

namespace {

// Alias "p" with prefix "ctp" gives "coalesce(p.ctp_debito, 0)"; an empty alias leaves out the dot
// too.
EntryColumns columnsOf(const QString& alias, const QString& prefix) {
    const QString table = alias.isEmpty() ? QString() : alias + u'.';
    return {u"coalesce(%1%2_debito, 0)"_s.arg(table, prefix), u"coalesce(%1%2_credito, 0)"_s.arg(table, prefix)};
}

}  // namespace

EntryColumns EntryColumns::receivable(const QString& alias) { return columnsOf(alias, u"ctr"_s); }

EntryColumns EntryColumns::payable(const QString& alias) { return columnsOf(alias, u"ctp"_s); }

QString openEntrySql(const EntryColumns& columns) {
    return u"(%2 = 0 or %2 < %1)"_s.arg(columns.debit, columns.credit);
}

QString openAmountSql(const EntryColumns& columns) { return u"(%1 - %2)"_s.arg(columns.debit, columns.credit); }
