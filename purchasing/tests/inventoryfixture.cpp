/*
 * Fills the database of the started data module with one shop and offers helpers that add single
 * documents to it. SetUp first lets the base class start, then writes groups and suppliers, then
 * the products that refer to them, and last the log rows, sales, receipts and balances. The
 * helpers write through the shared db handle and leave produtos.qtdatual alone, so the current
 * stocks are those in the product table and the movements only explain how they came about. Tests
 * compare exact counts and names, so a changed row here can change their expected values.
 */
#include "purchasing/tests/inventoryfixture.h"

#include "platform/db/dataset.h"

#include <QDateTime>

using namespace Qt::StringLiterals;

namespace {

// Documents fall at 10:00 unless an hour is given, so a period that ended at midnight of its last
// day would miss that day's documents.
QDateTime at(const QDate& date, int hour = 10) { return QDateTime(date, QTime(hour, 0)); }

}  // namespace

// The base class must run first, because db and dmvend are used straight after it.
void InventoryFixture::SetUp() {
    StartedDataModule::SetUp();
    db->execute(u"update empresa set emp_descricao = 'SUPERMERCADO MODELO LTDA' where emp_empresa = 1"_s);
    // The update went past the dataset, which has to read the company again before a report can
    // print the new name.
    dmvend->tblempresa->refresh();
    db->execute(u"insert into grupo (codigo, nome, estoque) values (1, 'BEBIDAS', 'S')"_s);
    db->execute(u"insert into grupo (codigo, nome, estoque) values (2, 'LIMPEZA', 'S')"_s);
    db->execute(u"insert into grupo (codigo, nome, estoque) values (3, 'SERVICOS', 'N')"_s);
    db->execute(u"insert into grupo (codigo, nome, estoque) values (4, 'MERCEARIA', 'S')"_s);
    db->execute(
        u"insert into fornecedor (for_codigo, for_nome, for_representante) values (10, 'ATACADO SUL', 'CARLOS')"_s);
    db->execute(
        u"insert into fornecedor (for_codigo, for_nome, for_representante) values (20, 'DISTRIBUIDORA NORTE', "
        "'MARIA')"_s);
    // Beer (48 of 60), Juice (0 of 5), Soap (12 of 20) and Broom (-2 of 0) are below their
    // minimum; the other products in this table are not. A reference of 0 means no similar
    // product. The inactive field goes into the column ativo, where "S" marks the discontinued
    // product.
    const struct {
        int code;
        const char* description;
        int group;
        double stock, minimum, price, cost, lastCost;
        int supplier, reference;
        const char* inactive;
        const char* brand;
        const char* referencia;
    } products[] = {
        {Water, "AGUA MINERAL 500ML", Drinks, 100, 20, 2.5, 1, 0.95, South, 0, "N", "CRISTAL", "AG500"},
        {Beer, "CERVEJA LATA 350ML", Drinks, 48, 60, 4.2, 2.8, 2.7, South, Beer, "N", "BRAHMA", "CV350"},
        {Soda, "REFRIGERANTE COLA 2L", Drinks, 30, 10, 8.99, 5.5, 5.5, South, Beer, "N", "COLA", "RF2L"},
        {Juice, "SUCO DE UVA 1L", Drinks, 0, 5, 7.5, 4.25, 4.25, North, 0, "N", "VINHEDO", "SU1L"},
        {Detergent, "DETERGENTE NEUTRO 500ML", Cleaning, 30, 10, 2.1, 0, 0, North, 0, "N", "LIMPOL", "DT500"},
        {Soap, "SABAO EM PO 1KG", Cleaning, 12, 20, 9.9, 0, 0, North, 0, "N", "OMO", "SP1KG"},
        {Broom, "VASSOURA PIACAVA", Cleaning, -2, 0, 15, 0, 0, North, 0, "N", "", "VS01"},
        {Setup, "INSTALACAO DE PRATELEIRA", Services, 40, 0, 50, 20, 20, North, 0, "N", "", ""},
        {Inactive, "ENERGETICO DESCONTINUADO", Drinks, 5, 0, 9, 6, 6, South, 0, "S", "TOURO", "EN250"},
        {LongName, "LIMPADOR MULTIUSO PERFUMADO LAVANDA EMBALAGEM ECONOMICA 2 LITROS", Cleaning, 6, 2, 12.5, 0, 0,
         North, 0, "N", "VEJA", "LM2L"},
        {Newcomer, "CHA GELADO LIMAO", Drinks, 24, 0, 5, 3, 3, South, 0, "N", "LEAO", "CH1L"},
    };
    // The texts are read as Latin-1, so keep them plain ASCII: an accent typed in a UTF-8 source
    // would arrive as two wrong characters.
    for (const auto& p : products)
        db->execute(
            u"insert into produtos (pro_codigo, descricao, gru_codigo, qtdatual, minimo, preco, custo, ultcusto, "
            "for_codigo, pro_prodref, ativo, marca, referencia) values (:pro, :descr, :gru, :qtd, :minimo, :preco, "
            ":custo, :ult, :forn, :ref, :ativo, :marca, :referencia)"_s,
            {{u"pro"_s, p.code},
             {u"descr"_s, QString::fromLatin1(p.description)},
             {u"gru"_s, p.group},
             {u"qtd"_s, p.stock},
             {u"minimo"_s, p.minimum},
             {u"preco"_s, p.price},
             {u"custo"_s, p.cost},
             {u"ult"_s, p.lastCost},
             {u"forn"_s, p.supplier},
             {u"ref"_s, p.reference},
             {u"ativo"_s, QString::fromLatin1(p.inactive)},
             {u"marca"_s, QString::fromLatin1(p.brand)},
             {u"referencia"_s, QString::fromLatin1(p.referencia)}});
    // Only %1 is filled in from here; :i is the block's own variable, not a bound parameter. For i
    // = 7 it writes product 107, MERCEARIA 007, with stock 7, minimum 10 and reference M7, so the
    // first nine fillers are below their minimum.
    db->executeDirect(
        u"execute block as declare i integer = 1; begin while (i <= %1) do begin "
        "insert into produtos (pro_codigo, descricao, gru_codigo, qtdatual, minimo, preco, custo, ultcusto, "
        "for_codigo, ativo, marca, referencia) values (100 + :i, 'MERCEARIA ' || lpad(:i, 3, '0'), 4, :i, 10, 2, "
        "1.5, 1.5, 20, 'N', 'GRANEL', 'M' || :i); "
        "insert into logprod (data, pro_codigo) values ('2026-01-02 08:00', 100 + :i); "
        "i = i + 1; end end"_s.arg(Fillers));
    // With this row and the next, a plain join from Water to prodfor gives two rows, one for each
    // supplier.
    db->execute(u"insert into prodfor (produto, fornecedor, for_produto) values (1, 10, 'A1')"_s);
    db->execute(u"insert into prodfor (produto, fornecedor, for_produto) values (1, 20, 'B1')"_s);
    db->execute(u"insert into prodfor (produto, fornecedor, for_produto) values (4, 20, 'B4')"_s);
    db->execute(u"insert into prodfor (produto, fornecedor, for_produto) values (5, 20, 'B5')"_s);

    // Counts through the codes, so Water to LongName must stay consecutive, with Newcomer outside
    // the range.
    for (int code = Water; code <= LongName; ++code) logged(QDate(2026, 1, 2), code);
    logged(InventoryDate.addDays(1), Newcomer);

    // Sales since the inventory date, and one before it.
    sale(1, QDate(2026, 3, 15), u"P"_s, 1, Water, 10, 9);
    // On the last day of the period, at 10:00.
    sale(2, Today, u"P"_s, 2, Water, 2, 2.2);
    sale(3, QDate(2026, 3, 16), u"A"_s, 3, Water, 100, 100);  // kind "A" never counts
    sale(4, QDate(2026, 3, 16), u"O"_s, 0, Water, 3, 3);  // without an order number
    // Five days before the inventory date, so it is no part of the movement since then.
    sale(5, QDate(2026, 3, 5), u"P"_s, 4, Water, 7, 7);
    sale(6, QDate(2026, 3, 12), u"P"_s, 5, Beer, 6, 0);  // sold without cost
    sale(7, QDate(2026, 3, 18), u"P"_s, 6, Setup, 5, 100);  // a service: its group keeps no stock
    // Juice has 0 now and sold 4 since the date, so it had 4 then.
    sale(8, QDate(2026, 3, 11), u"P"_s, 7, Juice, 4, 17);
    // Receipts since the date, and before it.
    receipt(u"100"_s, QDate(2026, 3, 12), Water, 50);
    // Of the 30 in stock now, 10 came in today, which leaves 20 at the inventory date.
    receipt(u"101"_s, Today, Detergent, 10);
    receipt(u"102"_s, QDate(2026, 2, 1), Water, 30);
    receipt(u"103"_s, QDate(2026, 3, 14), Soda, 40);  // more than it has now: 0 at the date
    // Balances around the start of the period.
    balance(QDate(2026, 3, 1), Water, 80);
    // Water has a balance before, on and after the inventory date (80, 90 and 70), so picking the
    // wrong day shows in the figure.
    balance(InventoryDate, Water, 90);
    balance(QDate(2026, 3, 15), Water, 70);
    // Beer's only balance lies one day after the inventory date, Soda's only one well before it.
    balance(QDate(2026, 3, 11), Beer, 40);
    balance(QDate(2026, 2, 1), Soda, 12.5);
}

// Writes a header and its single item, joined by company 1 and the number, so each sale needs a
// number of its own. The cost is for the whole line: 10 of Water for 9 is 0.90 each.
void InventoryFixture::sale(int number, const QDate& date, const QString& kind, int order, int product, double quantity,
                            double totalCost) {
    db->execute(
        u"insert into orcamento (emp_codigo, orc_numero, orc_data, orc_tipo, orc_pedido) values (1, :num, :data, "
        ":tipo, :pedido)"_s,
        {{u"num"_s, number}, {u"data"_s, at(date)}, {u"tipo"_s, kind}, {u"pedido"_s, order}});
    db->execute(
        u"insert into itensorca (emp_codigo, orc_numero, ite_item, pro_codigo, ite_quantidade, ite_totcusto) values "
        "(1, :num, 1, :pro, :qtd, :custo)"_s,
        {{u"num"_s, number}, {u"pro"_s, product}, {u"qtd"_s, quantity}, {u"custo"_s, totalCost}});
}

// Supplier 10 and series 1 are fixed, even for goods whose own supplier is another, so the number
// alone tells receipts apart.
void InventoryFixture::receipt(const QString& number, const QDate& date, int product, double quantity) {
    db->execute(
        u"insert into compra (emp_codigo, for_codigo, com_nota, com_serie, com_data) values (1, 10, :nota, '1', "
        ":data)"_s,
        {{u"nota"_s, number}, {u"data"_s, at(date)}});
    // The same quantity goes in as received and as applied, on the document's date, so the receipt
    // counts as applied in full.
    db->execute(
        u"insert into itenscompra (emp_codigo, for_codigo, com_nota, com_serie, pro_codigo, ico_item, "
        "ico_quantidade, ico_applied, ico_dtaplicado) values (1, 10, :nota, '1', :pro, 1, :qtd, :qtd, :data)"_s,
        {{u"nota"_s, number}, {u"pro"_s, product}, {u"qtd"_s, quantity}, {u"data"_s, at(date)}});
}

// A second call for the same day and product replaces the balance. The time is midnight because
// the match is on the whole timestamp; another hour would add a second row for that day.
void InventoryFixture::balance(const QDate& date, int product, double stock) {
    db->execute(
        u"update or insert into saldo_estoque (data, produto, saldoa) values (:data, :pro, :saldo) matching "
        "(data, produto)"_s,
        {{u"data"_s, QDateTime(date, QTime(0, 0))}, {u"pro"_s, product}, {u"saldo"_s, stock}});
}

// Logged at 08:00, ahead of the documents of the same day.
void InventoryFixture::logged(const QDate& date, int product) {
    db->execute(u"insert into logprod (data, pro_codigo) values (:data, :pro)"_s,
                {{u"data"_s, at(date, 8)}, {u"pro"_s, product}});
}
