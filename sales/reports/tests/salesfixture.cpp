/*
 * Fills a started database with the smallest set of sales that exercises the report filters, and
 * offers helpers to add more. SetUp lays down the master rows first (company, operation codes,
 * payment forms, groups, products, clients), because the documents refer to them by code. Each
 * document is then built from addDocument, addItem and addPayment, and an update sets any column
 * the helpers leave alone. Receipts follow, and last the data module's open lists are reopened.
 * Totals are stored as given, so a caller must keep items, payments and document in agreement.
 */
#include "salesfixture.h"

#include "platform/db/dataset.h"

#include <QDateTime>

void SalesFixture::SetUp() {
    StartedDataModule::SetUp();
    // Cleared first so that company 1 is the only company the reports find.
    db->execute("delete from empresa");
    db->execute(
        "insert into empresa (emp_empresa, emp_descricao, emp_fantasia, emp_endereco, emp_lotes) "
        "values (1, 'LOJA UM COMERCIO LTDA', 'LOJA UM', 'RUA DAS FLORES 10', 'O')");
    // The two operation codes differ in cfo_tipo, which is what sets document 6 apart from the
    // sales.
    db->execute("insert into cfo (cfo_codigo, cfo_tipo) values ('5102', 'S')");
    db->execute("insert into cfo (cfo_codigo, cfo_tipo) values ('5949', 'N')");
    db->execute("delete from formapg");
    db->execute(
        "insert into formapg (fpg_codigo, fpg_descricao, fpg_credito, fpg_somarel) values "
        "(1, 'DINHEIRO', 'S', 'S')");
    db->execute(
        "insert into formapg (fpg_codigo, fpg_descricao, fpg_credito, fpg_somarel) values (2, 'CARTAO', 'N', 'S')");
    db->execute(
        "insert into formapg (fpg_codigo, fpg_descricao, fpg_credito, fpg_somarel) values (3, 'SEM CAIXA', 'C', 'N')");
    db->execute(
        "insert into formapg (fpg_codigo, fpg_descricao, fpg_credito, fpg_somarel) values (4, 'PRAZO', 'N', 'N')");
    db->execute("insert into ccusto (codigo, descricao) values ('CC1', 'BALCAO')");
    db->execute("insert into grupo (codigo, nome, proprio, ccusto) values (10, 'FERRAGENS', 'S', 'CC1')");
    db->execute("insert into grupo (codigo, nome, proprio) values (20, 'TINTAS', 'N')");
    db->execute(
        "insert into produtos (pro_codigo, descricao, gru_codigo, marca, qtdatual) "
        "values (100, 'PARAFUSO', 10, 'ACME', 50)");
    // The two products differ in group, brand and stock, so a filter on one of these can tell them
    // apart.
    db->execute(
        "insert into produtos (pro_codigo, descricao, gru_codigo, marca, qtdatual) "
        "values (200, 'TINTA BRANCA', 20, 'COR', 0)");
    // Client 1 may already be there, so the row is matched on its code and updated instead of
    // inserted twice.
    db->execute("update or insert into cliente (cli_codigo, cli_nome) values (1, 'CONSUMIDOR') matching (cli_codigo)");
    db->execute("insert into cliente (cli_codigo, cli_nome) values (10, 'ANA PAULA')");

    // 1: one payment line; a fiscal coupon.
    addDocument(1, day, "S", "5102", 10, "20", 1);
    // addDocument sets neither a coupon number nor a shift date, so both are written afterwards.
    db->execute("update orcamento set onf_cupom = 33, cax_data = :d where orc_numero = 1", {{"d", QDateTime(day, {})}});
    addItem(1, 1, 100, "2", "10", "20", "12");
    addPayment(1, 1, 1, "20");
    // 2: two payment lines, one item.
    addDocument(2, day, "O", "5102", 10, "100", 2, "5");
    addItem(2, 1, 200, "1", "100", "100", "60");
    addPayment(2, 1, 1, "30");
    // The two payments, 30 in form 1 and 70 in form 2, add up to the document's 100; a join on
    // payments gives two rows for this one sale.
    addPayment(2, 2, 2, "70");
    // 3: cancelled; 4: not an order; 5: loose invoice; 6: not a sale.
    addDocument(3, day, "S", "5102", 10, "10", 1);
    db->execute("update orcamento set orc_datacancel = :d where orc_numero = 3", {{"d", QDateTime(day, {})}});
    addItem(3, 1, 100, "1", "10", "10", "6");
    addPayment(3, 1, 1, "10");
    addDocument(4, day, "S", "5102", 10, "10", 1);
    // addDocument stores the document's number as orc_pedido too, so the zero has to be written
    // after it.
    db->execute("update orcamento set orc_pedido = 0 where orc_numero = 4");
    addItem(4, 1, 100, "1", "10", "10", "6");
    addPayment(4, 1, 1, "10");
    addDocument(5, day, "A", "5102", 10, "30", 1);
    addItem(5, 1, 100, "3", "10", "30", "18");
    addPayment(5, 1, 1, "30");
    addDocument(6, day, "S", "5949", 10, "10", 1);
    addItem(6, 1, 100, "1", "10", "10", "6");
    addPayment(6, 1, 1, "10");
    // 7: a service-order sale in two instalments.
    addDocument(7, day, "O", "5102", 10, "90", 4);
    db->execute("update orcamento set ord_numero = 77 where orc_numero = 7");
    addItem(7, 1, 200, "1", "90", "90", "30");
    // Both lines use form 4 and differ in opg_ordem alone: 40 and 50 make up the 90.
    addPayment(7, 4, 1, "40");
    addPayment(7, 4, 2, "50");
    // 8: sold the day before, in the shift of this day.
    addDocument(8, day.addDays(-1), "S", "5102", 10, "10", 1);
    // orc_data stays on the day before while cax_data falls on this day, so selecting by one or by
    // the other gives different answers.
    db->execute("update orcamento set cax_data = :d where orc_numero = 8", {{"d", QDateTime(day, {})}});
    addItem(8, 1, 100, "1", "10", "10", "6");
    addPayment(8, 1, 1, "10");
    // 9: paid "Sem Caixa"; 10: invoiced.
    addDocument(9, day, "S", "5102", 1, "50", 3);
    addItem(9, 1, 100, "5", "10", "50", "30");
    addPayment(9, 3, 1, "50");
    addDocument(10, day, "S", "5102", 10, "10", 1);
    db->execute("update orcamento set onf_nota = 555 where orc_numero = 10");
    addItem(10, 1, 100, "1", "10", "10", "6");
    addPayment(10, 1, 1, "10");

    // Receipts of the day: the walk-in client's, an entry paid in cash, an instalment on account.
    db->execute(
        "insert into pagamento (emp_numero, orc_numero, pag_ordem, pag_valor, fpg_codigo) values (1, 2, 0, 25, 1)");
    // These rows pair with receipts below: document 2 with order 0 and 25 matches receipt 2, and
    // document 7 with order 1 and 35 matches receipt 3, whose ctr_titular is "1".
    db->execute(
        "insert into pagamento (emp_numero, orc_numero, pag_ordem, pag_valor, fpg_codigo) values (1, 7, 1, 35, 4)");
    addReceipt(1, 1, 0, "", "15");
    // The blanks around "entrada" are deliberate data: the text is stored with them.
    addReceipt(2, 10, 2, " entrada ", "25");
    addReceipt(3, 10, 7, "1", "35");
    db->execute("insert into funcionario (emp_codigo, fun_codigo, fun_nome) values (1, 1, 'JOAO')");
    // The lists are closed and opened again so that they read the rows inserted above.
    for (Dataset* list : {dmvend->tblempresa, dmvend->tblformas, dmvend->tblvendedor}) {
        list->close();
        list->open();
    }
}

// The number serves as both orc_numero and orc_pedido, and the client's name is looked up from its
// code, so the client must be inserted first. Company 1, salesperson 1 and the hour 10:00 are
// fixed. The amounts must be texts Currency can parse, since money() dereferences the result
// unchecked.
void SalesFixture::addDocument(int number, const QDate& date, const char* type, const char* cfo, int client,
                               const char* total, int form, const char* discount) {
    db->execute(
        "insert into orcamento (emp_codigo, orc_numero, orc_pedido, orc_data, orc_hora, orc_tipo, cfo_codigo, "
        "cli_codigo, orc_nome, onf_total, orc_formapg, orc_desconto, fun_codigo) values (1, :n, :n, :d, '10:00', "
        ":t, :cfo, :cli, (select cli_nome from cliente where cli_codigo = :cli), :total, :form, :desc, 1)",
        {{"n", number},
         {"d", QDateTime(date, {})},
         {"t", type},
         {"cfo", cfo},
         {"cli", client},
         {"total", currencyValue(money(total))},
         {"form", form},
         {"desc", currencyValue(money(discount))}});
}

// The description is copied from the product, which must therefore exist already. The total is not
// worked out from quantity and unit price, and the discount is always 0.
void SalesFixture::addItem(int document, int item, int product, const char* quantity, const char* unit,
                           const char* total, const char* cost) {
    db->execute(
        "insert into itensorca (emp_codigo, orc_numero, ite_item, pro_codigo, pro_descricao, ite_quantidade, "
        "ite_unitario, ite_total, ite_totcusto, ite_desconto) values (1, :n, :i, :p, (select descricao from "
        "produtos where pro_codigo = :p), :q, :u, :t, :c, 0)",
        {{"n", document},
         {"i", item},
         {"p", product},
         {"q", currencyValue(money(quantity))},
         {"u", currencyValue(money(unit))},
         {"t", currencyValue(money(total))},
         {"c", currencyValue(money(cost))}});
}

// The value goes into both opg_valor and opg_real; order tells apart several lines in the same
// form.
void SalesFixture::addPayment(int document, int form, int order, const char* value) {
    db->execute(
        "insert into orcapg (emp_codigo, orc_numero, fpg_codigo, opg_ordem, opg_valor, opg_real) "
        "values (1, :n, :f, :o, :v, :v)",
        {{"n", document}, {"f", form}, {"o", order}, {"v", currencyValue(money(value))}});
}

// The payment date is always the fixture's day. The entry number doubles as the minute of
// ctr_hora, entry 3 giving 15:03, so it has to stay between 0 and 59.
void SalesFixture::addReceipt(int entry, int client, int document, const char* titular, const char* credit) {
    db->execute(
        "insert into receber (emp_codigo, ctr_lcto, cli_codigo, orc_numero, ctr_titular, ctr_credito, ctr_pgto, "
        "ctr_hora) values (1, :l, :cli, :orc, :tit, :c, :d, :h)",
        {{"l", entry},
         {"cli", client},
         {"orc", document},
         {"tit", titular},
         {"c", currencyValue(money(credit))},
         {"d", QDateTime(day, QTime(15, 0))},
         {"h", QTime(15, entry)}});
}
