/*
 * Keeps the unsettled card transactions in CARTAOPENDENTE. A row is added, may receive its
 * authorisation, and is removed once settled; ofForm lists what remains for one payment form at
 * this terminal.
 */
#include "sales/counter/solucard/cardpending.h"

#include "platform/db/connection.h"

using namespace Qt::StringLiterals;

namespace {

// The NSU and the kind together identify a row, so a sale and a cancellation may carry the same
// NSU. The terminal is not part of this key.
Params keyOf(const PendingCardTransaction& transaction) {
    return {{u"nsu"_s, transaction.nsu}, {u"tipo"_s, int(transaction.kind)}};
}

}  // namespace

// The row takes its terminal from this object, as the transaction itself carries none.
void PendingCardTransactions::add(const PendingCardTransaction& transaction) {
    Params params = keyOf(transaction);
    params.insert(u"fpg"_s, transaction.formCode);
    params.insert(u"terminal"_s, terminal_);
    params.insert(u"cartao"_s, transaction.cartao);
    params.insert(u"valor"_s, QVariant::fromValue(transaction.valor));
    params.insert(u"autoriza"_s, transaction.autorizacao);
    db_.execute(u"insert into CARTAOPENDENTE (CPE_NSU, CPE_TIPO, FPG_CODIGO, CPE_TERMINAL, CPE_CARTAO, CPE_VALOR, "
                "CPE_AUTORIZA) values (:nsu, :tipo, :fpg, :terminal, :cartao, :valor, :autoriza)"_s,
                params);
}

// Stores the `autorizacao` argument; the field of the same name in `transaction` is neither read
// nor changed.
void PendingCardTransactions::setAuthorisation(const PendingCardTransaction& transaction, const QString& autorizacao) {
    Params params = keyOf(transaction);
    params.insert(u"autoriza"_s, autorizacao);
    db_.execute(u"update CARTAOPENDENTE set CPE_AUTORIZA = :autoriza where CPE_NSU = :nsu and CPE_TIPO = :tipo"_s,
                params);
}

void PendingCardTransactions::remove(const PendingCardTransaction& transaction) {
    db_.execute(u"delete from CARTAOPENDENTE where CPE_NSU = :nsu and CPE_TIPO = :tipo"_s, keyOf(transaction));
}

// Each row is built by position, so the select list must follow the order of
// PendingCardTransaction's fields.
std::vector<PendingCardTransaction> PendingCardTransactions::ofForm(int formCode) const {
    const ResultSet rows = db_.query(
        u"select CPE_NSU, CPE_TIPO, FPG_CODIGO, CPE_CARTAO, CPE_VALOR, CPE_AUTORIZA from CARTAOPENDENTE "
        "where FPG_CODIGO = :fpg and CPE_TERMINAL = :terminal order by CPE_NSU, CPE_TIPO"_s,
        {{u"fpg"_s, formCode}, {u"terminal"_s, terminal_}});
    std::vector<PendingCardTransaction> found;
    for (const QVariantList& row : rows.rows)
        found.push_back({row[0].toString(), CardTransactionKind(row[1].toInt()), row[2].toInt(), row[3].toString(),
                         row[4].value<Currency>(), row[5].toString()});
    return found;
}
