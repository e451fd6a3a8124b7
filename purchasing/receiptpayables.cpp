/*
 * Copies a receipt's costs and prices into its products and maintains its rows in PAGAR.
 * Instalments of an imported invoice first wait in COMPRA_PAGTO; raising them reads them back,
 * passes them through the same insert path as typed payables and removes them. The functions that
 * open a JoinedTransaction commit as their last database step, so an error on the way leaves none
 * of their writes behind.
 */
#include "purchasing/receiptpayables.h"

#include "app/receivedmoney.h"
#include "platform/db/connection.h"
#include "platform/db/valueconversion.h"
#include "purchasing/joinedtransaction.h"
#include "purchasing/receiptkey.h"

using namespace Qt::StringLiterals;
using namespace valueconversion;

namespace {

// Called after the writes to PAGAR and before the commit, so the procedure sees the new rows and
// its result is rolled back with them.
void recomputeSupplierBalance(Connection& db, int supplier) {
    db.execute(u"execute procedure prc_gravapag(:forn, null, 0, 0, 0, 0, 0)"_s, {{u"forn"_s, supplier}});
}

}  // namespace

// The match is exact: an empty text or a lower-case "s" counts as owed.
Settlement settlementOf(const QString& credit) {
    if (credit == u"S") return Settlement::Paid;
    if (credit == u"C") return Settlement::NoCash;
    return Settlement::Owed;
}

// PAGAR has its own column names for number and series, so receiptCondition() does not fit it; the
// placeholders are the same, so key.params() serves both.
QString payablesCondition() {
    return u"emp_codigo = :emp and for_codigo = :forn and ctp_nota = :nota and ctp_serie = :serie"_s;
}

// Lines run in item order, so when a product is on several lines the last one wins. With an old
// cost of 9 and lines costing 10 and 12, the product ends with custo 12 and custoant 10.
void applyReceiptPrices(Connection& db, const ReceiptKey& key, SavedPrices which) {
    if (which == SavedPrices::None) return;
    const bool unitCost = which == SavedPrices::UnitCostAndPrices;
    JoinedTransaction transaction(db);
    const ResultSet lines = db.query(u"select pro_codigo, "_s + (unitCost ? u"ico_unitario"_s : u"ico_custo"_s) +
                                         u", ico_venda, ico_margem, ico_prprazo from itenscompra where "_s +
                                         receiptCondition() + u" order by ico_item"_s,
                                     key.params());
    for (const QVariantList& line : lines.rows) {
        // In unit cost mode a zero or null cost is written too, null as 0; a landed cost must be
        // above zero, or the product keeps both its costs.
        if (unitCost || toCurrency(line.at(1)) > Currency(0))
            db.execute(
                u"update produtos set custoant = custo, custo = :custo, pro_enviar = 1 "
                "where pro_codigo = :pro"_s,
                {{u"pro"_s, line.at(0)}, {u"custo"_s, line.at(1).isNull() ? QVariant(0) : line.at(1)}});
        // Without a positive sale price the line's margin and term price are not copied either. A
        // term price replaces only one already above zero.
        if (toCurrency(line.at(2)) > Currency(0))
            db.execute(
                u"update produtos set preco = :preco, margem = :margem, prprazo = case when prprazo > 0 "
                "then :prazo else prprazo end, pro_enviar = 1 where pro_codigo = :pro"_s,
                {{u"pro"_s, line.at(0)},
                 {u"preco"_s, line.at(2)},
                 {u"margem"_s, line.at(3)},
                 {u"prazo"_s, line.at(4)}});
    }
    transaction.commit();
}

// The refusal has to come before the delete. The supplier's balance is not recomputed here, so
// that is left to the caller.
void deleteReceiptPayables(Connection& db, const ReceiptKey& key) {
    refusePaidPayables(db, payablesCondition(), key.params());
    db.execute(u"delete from pagar where "_s + payablesCondition(), key.params());
}

// Generator values are not returned by a rollback, so entry numbers are unique but may have gaps.
int nextPayableNumber(Connection& db) { return int(db.nextGeneratorValue(u"PAGLCTO"_s)); }

QList<int> addReceiptPayables(Connection& db, const ReceiptKey& key, const PayableHeader& header,
                              const QList<ReceiptPayable>& payables) {
    QList<int> numbers;
    // Leaves before the transaction opens: no number is drawn and the balance is not recomputed.
    if (header.settlement == Settlement::NoCash || payables.isEmpty()) return numbers;
    const bool paid = header.settlement == Settlement::Paid;
    JoinedTransaction transaction(db);
    for (const ReceiptPayable& payable : payables) {
        // Advances once per payable, and a null counter starts at 1; the entry number does not
        // come from it.
        db.execute(u"update empresa set emp_pagar = coalesce(emp_pagar, 0) + 1 where emp_empresa = :emp"_s,
                   {{u"emp"_s, key.company}});
        const int number = nextPayableNumber(db);
        // For 150.00, a paid receipt stores debit 150.00 and credit 150.00, an owed one credit 0.
        // A paid row gets a null payment date when the invoice date is invalid.
        db.execute(
            u"insert into pagar (emp_codigo, ctp_lcto, for_codigo, ctp_nota, ctp_serie, ctp_data, ctp_vencto, "
            "ctp_conta, ctp_debito, ctp_credito, ctp_dtpg, ctp_cheque, ctp_banco) values (:emp, :lcto, :forn, "
            ":nota, :serie, :data, :vencto, :conta, :debito, :credito, :dtpg, :cheque, 'COMPRA')"_s,
            {{u"emp"_s, key.company},
             {u"lcto"_s, number},
             {u"forn"_s, key.supplier},
             {u"nota"_s, key.number},
             {u"serie"_s, key.series},
             {u"data"_s, header.invoiceDate.isValid() ? QVariant(header.invoiceDate) : QVariant()},
             {u"vencto"_s, QDateTime(payable.due.isValid() ? payable.due : header.dueWhenNone(), QTime())},
             {u"conta"_s, header.account},
             {u"debito"_s, currencyValue(payable.amount)},
             {u"credito"_s, currencyValue(paid ? payable.amount : Currency())},
             {u"dtpg"_s, paid && header.invoiceDate.isValid() ? QVariant(header.invoiceDate) : QVariant()},
             {u"cheque"_s, payable.document.left(10)}});
        numbers << number;
    }
    // Once after the loop is enough, as every row belongs to the same supplier.
    recomputeSupplierBalance(db, key.supplier);
    transaction.commit();
    return numbers;
}

void forgetImportedInstalments(Connection& db, const ReceiptKey& key) {
    db.execute(u"delete from compra_pagto where "_s + receiptCondition(), key.params());
}

// Old rows go first, so importing again replaces them and an empty list just clears them.
// Positions count from 1 and keep the list's order for raising.
void keepImportedInstalments(Connection& db, const ReceiptKey& key, const QList<ReceiptPayable>& instalments) {
    JoinedTransaction transaction(db);
    forgetImportedInstalments(db, key);
    int position = 0;
    for (const ReceiptPayable& instalment : instalments) {
        Params params = key.params();
        params.insert(u"posicao"_s, ++position);
        params.insert(u"ndup"_s, instalment.document);
        // A missing due date stays null here; the fallback day needs the header, which is only
        // given when the instalments are raised.
        params.insert(u"vencto"_s, instalment.due.isValid() ? QVariant(instalment.due) : QVariant());
        params.insert(u"valor"_s, currencyValue(instalment.amount));
        db.execute(
            u"insert into compra_pagto (emp_codigo, for_codigo, com_nota, com_serie, posicao, ndup, vencto, "
            "valor) values (:emp, :forn, :nota, :serie, :posicao, :ndup, :vencto, :valor)"_s,
            params);
    }
    transaction.commit();
}

void raiseImportedInstalments(Connection& db, const ReceiptKey& key, const PayableHeader& header) {
    JoinedTransaction transaction(db);
    const ResultSet kept =
        db.query(u"select vencto, valor, ndup from compra_pagto where "_s + receiptCondition() + u" order by posicao"_s,
                 key.params());
    QList<ReceiptPayable> instalments;
    for (const QVariantList& row : kept.rows)
        instalments.append({toDate(row.at(0)), toCurrency(row.at(1)), toText(row.at(2))});
    // Both steps share one transaction: a failure keeps the instalments waiting, and a later call
    // finds none left to raise twice.
    addReceiptPayables(db, key, header, instalments);
    forgetImportedInstalments(db, key);
    transaction.commit();
}

// Only rows with a null or zero credit change, so one with debit 100 and credit 40 is left alone,
// and repeating the call does not touch rows already marked paid. Any settlement other than paid
// writes credit 0 and clears the payment date on those open rows.
void markReceiptPayables(Connection& db, const ReceiptKey& key, const PayableHeader& header) {
    const bool paid = header.settlement == Settlement::Paid;
    Params params = key.params();
    params.insert(u"dtpg"_s, paid && header.invoiceDate.isValid() ? QVariant(header.invoiceDate) : QVariant());
    JoinedTransaction transaction(db);
    // A payment already recorded stays: it is undone in the payables, never by
    // saving the receipt again.
    db.execute(u"update pagar set ctp_credito = "_s + (paid ? u"ctp_debito"_s : u"0"_s) +
                   u", ctp_dtpg = :dtpg where "_s + payablesCondition() + u" and coalesce(ctp_credito, 0) = 0"_s,
               params);
    recomputeSupplierBalance(db, key.supplier);
    transaction.commit();
}

// Counts paid and open payables alike.
int receiptPayableCount(Connection& db, const ReceiptKey& key) {
    return db.value(u"select count(*) from pagar where "_s + payablesCondition(), key.params()).toInt();
}

// SQL's sum over no rows is null rather than zero; receiptPayableCount tells a receipt without
// payables from one whose total is zero.
Currency receiptPayablesTotal(Connection& db, const ReceiptKey& key) {
    return toCurrency(db.value(u"select sum(ctp_debito) from pagar where "_s + payablesCondition(), key.params()));
}
