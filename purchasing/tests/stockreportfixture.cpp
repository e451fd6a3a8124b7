/*
 * Fills the test database with one fixed history of stock movements, so reports can be checked
 * against known figures. SetUp runs the base set-up first, clears balances and log, then writes
 * receipts, sales, counts and balances inside one transaction. The helpers insert rows directly
 * and calculate no running stock, so the caller must pass figures that agree with each other.
 * Derived tests can add rows afterwards with the same helpers and search printed pages with
 * lineWith.
 */
#include "purchasing/tests/stockreportfixture.h"

using namespace Qt::StringLiterals;

void StockReportFixture::SetUp() {
    ReceiptFixture::SetUp();
    db->beginTransaction();
    // This update has no where clause, so the single 'S' below has to come after it.
    db->execute(u"update produtos set ativo = 'N'"_s);
    db->execute(u"update produtos set ativo = 'S' where pro_codigo = :pro"_s, {{u"pro"_s, NoStockGroup}});
    // Both deletes empty whole tables and must therefore run before the first balance call; a
    // derived fixture adds its log rows after this SetUp.
    db->execute(u"delete from saldo_estoque"_s);
    db->execute(u"delete from logprod"_s);
    db->execute(u"insert into cfo (cfo_codigo, cfo_descricao) values ('5102', 'VENDA DE MERCADORIA ADQUIRIDA')"_s);
    db->execute(u"insert into cfo (cfo_codigo, cfo_descricao) values ('5929', 'LANCAMENTO EFETUADO EM DECORRENCIA')"_s);
    db->execute(u"insert into cfo (cfo_codigo, cfo_descricao) values ('1102', 'COMPRA PARA COMERCIALIZACAO')"_s);
    // sale writes client 5 into its documents. The accented name also shows that the extract
    // prints it without accents.
    db->execute(u"insert into cliente (cli_codigo, cli_nome) values (5, 'JOÃO DA SILVA')"_s);

    // The two February rows differ on purpose of use: the conference opens on the balance of 8,
    // the extract on the count of 9.
    balance(Rice, QDate(2026, 2, 20), 8);
    count(Rice, QDate(2026, 2, 25), 9, 0);
    receipt(u"100"_s, march(2), Rice, 20);
    sale({1, march(2), u"O"_s, u"5102"_s, 501}, Rice, {3});
    // Each `before` continues the chain: 9 + 20 - 3 = 26, counted 30; then 30, counted 25; 25 - 4
    // = 21, counted 20; 20 - 1 = 19, counted 15. Changing one quantity means recalculating the
    // later figures.
    count(Rice, march(4), 30, 26);
    count(Rice, march(5), 25, 30);
    sale({2, march(6), u"O"_s, u"5102"_s, {}, u"M-77"_s}, Rice, {2, 2});
    count(Rice, march(8), 20, 21);
    sale({3, march(8), u"O"_s, u"5102"_s, {}, {}, 42}, Rice, {1});
    sale({4, march(9), u"P"_s, u"5102"_s, {}, {}, {}, false}, Rice, {1});
    sale({5, march(9), u"O"_s, u"5929"_s, {}, {}, {}, false}, Rice, {1});
    sale({6, march(9), u"O"_s, {}, {}, {}, {}, false}, Rice, {1});
    count(Rice, march(20), 15, 19);
    balance(Rice, march(2), 26);
    balance(Rice, march(9), 19);

    balance(Part1, QDate(2026, 2, 10), 4);
    sale({7, QDate(2026, 1, 5)}, Part1, {1});
    sale({8, march(9)}, Part1, {1});
    balance(Part2, march(15), 6);
    sale({9, QDate(2026, 1, 5)}, EmptyFlagGroup, {2});
    sale({10, march(10)}, Kit, {1});
    sale({11, QDate(2026, 1, 5)}, NoStockGroup, {1});
    db->commit();
}

void StockReportFixture::balance(int product, const QDate& date, int stock) {
    // A null QTime beside a valid date gives midnight, so the row is dated at the start of the
    // day.
    db->execute(u"insert into saldo_estoque (data, produto, saldoa) values (:data, :pro, :saldo)"_s,
                {{u"data"_s, QDateTime(date, QTime())}, {u"pro"_s, product}, {u"saldo"_s, stock}});
}

void StockReportFixture::count(int product, const QDate& date, int counted, int before) {
    // The adjustment is signed: 30 counted from 26 stores 4, and 25 counted from 30 stores -5.
    db->execute(
        u"insert into inventario (data, produto, contados, anterior, justif, inv_ajuste, inv_gravado) values "
        "(:data, :pro, :qtd, :ant, 'CONTAGEM', :ajuste, :data)"_s,
        {{u"data"_s, QDateTime(date, QTime())},
         {u"pro"_s, product},
         {u"qtd"_s, counted},
         {u"ant"_s, before},
         {u"ajuste"_s, counted - before}});
}

void StockReportFixture::sale(const Sale& document, int product, QList<int> quantities) {
    // The order number has three cases: null for a document not closed, the document's own number
    // when closed without an order, otherwise the given order. Sale 4 stores null, sale 1 stores 1
    // and sale 3 stores 42.
    db->execute(
        u"insert into orcamento (emp_codigo, orc_numero, orc_data, orc_tipo, cfo_codigo, cli_codigo, onf_nota, "
        "orc_manuped, orc_pedido) values (1, :num, :data, :tipo, :cfo, 5, :nota, :manu, :ped)"_s,
        {{u"num"_s, document.number},
         {u"data"_s, QDateTime(document.date, QTime())},
         {u"tipo"_s, document.kind},
         {u"cfo"_s, document.cfop},
         {u"nota"_s, document.invoice},
         {u"manu"_s, document.manualOrder},
         {u"ped"_s, !document.closed             ? QVariant()
                    : document.order.isNull() ? QVariant(document.number)
                                              : document.order}});
    // Numbering items from 1 keeps equal quantities apart: {2, 2} becomes items 1 and 2 of one
    // document.
    int item = 0;
    for (int quantity : quantities)
        db->execute(
            u"insert into itensorca (emp_codigo, orc_numero, pro_codigo, ite_item, ite_quantidade, ite_unitario) "
            "values (1, :num, :pro, :item, :qtd, 8)"_s,
            {{u"num"_s, document.number}, {u"pro"_s, product}, {u"item"_s, ++item}, {u"qtd"_s, quantity}});
}

void StockReportFixture::receipt(const QString& number, const QDate& date, int product, int quantity) {
    db->execute(
        u"insert into compra (emp_codigo, for_codigo, com_nota, com_serie, com_data, cfo_codigo) values (1, 7, "
        ":nota, '1', :data, '1102')"_s,
        {{u"nota"_s, number}, {u"data"_s, QDateTime(date, QTime())}});
    // The quantity is bound to both the received and the applied column, so the line counts as
    // fully brought into stock on its own date.
    db->execute(
        u"insert into itenscompra (emp_codigo, for_codigo, com_nota, com_serie, pro_codigo, ico_item, "
        "pro_descricao, ico_quantidade, ico_unitario, ico_applied, ico_dtaplicado) values (1, 7, :nota, '1', :pro, "
        "1, 'ITEM', :qtd, 5, :qtd, :data)"_s,
        {{u"nota"_s, number}, {u"pro"_s, product}, {u"qtd"_s, quantity}, {u"data"_s, QDateTime(date, QTime())}});
}

void StockReportFixture::logRow(int product, const QDateTime& at, const QVariant& before, const QVariant& after) {
    // The change is before minus after, so stock coming in is negative: 10 to 30 gives -20. If
    // either side is null, the change stays null instead of being taken from zero.
    const QVariant out = before.isNull() || after.isNull() ? QVariant() : QVariant(before.toInt() - after.toInt());
    db->execute(
        u"insert into logprod (data, pro_codigo, saldoant, venda, saldoatu, altprc) values (:data, :pro, :ant, "
        ":venda, :atu, 'N')"_s,
        {{u"data"_s, at}, {u"pro"_s, product}, {u"ant"_s, before}, {u"venda"_s, out}, {u"atu"_s, after}});
}

QString StockReportFixture::lineWith(const QString& pages, const QString& text) {
    for (const QString& line : pages.split(u'\n')) {
        if (!line.contains(text)) continue;
        // Leading blanks stay; trimming the end lets callers test the last figure of a line with
        // endsWith.
        qsizetype end = line.size();
        while (end > 0 && line.at(end - 1).isSpace()) --end;
        return line.left(end);
    }
    // With no match the result is a null string, so a caller's endsWith on a figure fails as an
    // ordinary expectation.
    return {};
}
