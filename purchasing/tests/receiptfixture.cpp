/*
 * Builds the small stock of rows that the receipt tests share, and gives them short ways to store
 * a receipt and read the outcome. SetUp fills suppliers, groups, products, the kit and payment
 * forms; a test then calls storeHeader and commit, both of which work under the fixture's one key.
 * The read helpers go to the database each time, so they show what was stored rather than what was
 * passed in.
 */
#include "purchasing/tests/receiptfixture.h"

#include "platform/db/valueconversion.h"
#include "purchasing/receiptheader.h"

using namespace Qt::StringLiterals;
using namespace valueconversion;

// The base class comes first, as it provides the connection used by everything below.
void ReceiptFixture::SetUp() {
    StartedDataModule::SetUp();
    db->execute(u"insert into fornecedor (for_codigo, for_nome) values (7, 'DISTRIBUIDORA')"_s);
    db->execute(u"insert into grupo (codigo, nome, estoque) values (1, 'MERCEARIA', 'S')"_s);
    db->execute(u"insert into grupo (codigo, nome, estoque) values (2, 'SERVICOS', 'N')"_s);
    db->execute(u"insert into grupo (codigo, nome, estoque) values (3, 'DIVERSOS', null)"_s);
    const struct {
        int code;
        const char* name;
        int group;
        const char* kind;
    } products[] = {{Rice, "ARROZ", 1, "S"}, {NoStockGroup, "FRETE", 2, "S"}, {EmptyFlagGroup, "VELA", 3, "S"},
                    {Kit, "CESTA", 1, "P"},  {Part1, "FEIJAO", 1, "S"},       {Part2, "OLEO", 1, "S"}};
    for (const auto& p : products)
        db->execute(
            u"insert into produtos (pro_codigo, descricao, gru_codigo, materiaprima, qtdatual, custo, "
            "customedio, preco, prprazo, unidade) values (:pro, :descr, :gru, :kind, 10, 5, 5, 8, 9, 'UN')"_s,
            {{u"pro"_s, p.code},
             {u"descr"_s, QString::fromLatin1(p.name)},
             {u"gru"_s, p.group},
             {u"kind"_s, QString::fromLatin1(p.kind)}});
    // The numbers are Kit, Part1 and Part2 written out; changing those constants means changing
    // these rows too.
    db->execute(u"insert into composicao (pro_codigo, com_produto, com_qtde) values (4, 5, 2)"_s);
    db->execute(u"insert into composicao (pro_codigo, com_produto, com_qtde) values (4, 6, 3)"_s);
    db->execute(u"insert into formapg (fpg_codigo, fpg_descricao, fpg_credito) values (2, 'PRAZO', 'N')"_s);
    db->execute(u"insert into formapg (fpg_codigo, fpg_descricao, fpg_credito) values (3, 'BONIFICACAO', 'C')"_s);
}

// The sale prices of 12 and 13 differ from the stored 8 and 9, so a price taken over from the line
// can be told apart. The margin is a fixed 100 and does not follow from `cost`.
ReceiptLine ReceiptFixture::line(int product, int item, Currency quantity, Currency cost) {
    return {{u"PRO_CODIGO"_s, product},
            {u"ICO_ITEM"_s, item},
            {u"PRO_DESCRICAO"_s, u"ITEM"_s},
            {u"ICO_QUANTIDADE"_s, currencyValue(quantity)},
            {u"ICO_UNITARIO"_s, currencyValue(cost)},
            {u"ICO_TOTAL"_s, currencyValue(cost * quantity)},
            {u"ICO_CUSTO"_s, currencyValue(cost)},
            {u"ICO_VENDA"_s, currencyValue(Currency(12))},
            {u"ICO_MARGEM"_s, currencyValue(Currency(100))},
            {u"ICO_PRPRAZO"_s, currencyValue(Currency(13))},
            {u"CFO_CODIGO"_s, u"5102"_s}};
}

QStringList ReceiptFixture::commit(const ReceiptLine& entered) {
    return commitReceiptLine(*db, key, entered, {Currency(), Currency(), QDateTime(QDate(2026, 12, 10), QTime())});
}

// The row is created first and then filled, since the update only finds a receipt that exists.
void ReceiptFixture::storeHeader(Currency total) {
    createReceipt(*db, key);
    db->execute(
        u"update compra set com_data = '2026-12-10', com_vencto = '2027-01-10', com_totnf = :tot, "
        "com_subcateg = 'MERC' where "_s +
            receiptCondition(),
        [&] {
            // One statement holds both the key's placeholders and :tot, so the amount joins the
            // key's own parameters.
            Params params = key.params();
            params.insert(u"tot"_s, currencyValue(total));
            return params;
        }());
}

QVariant ReceiptFixture::product(int code, const QString& column) {
    // A column name cannot be bound as a parameter and goes into the SQL text, hence the check
    // before it.
    requireIdentifier(column);
    return db->value(u"select %1 from produtos where pro_codigo = :pro"_s.arg(column), {{u"pro"_s, code}});
}

Currency ReceiptFixture::amountOf(int code, const QString& column) { return toCurrency(product(code, column)); }

// The query should yield one number; a null reads as 0.
int ReceiptFixture::count(const QString& sql) { return db->value(sql).toInt(); }
