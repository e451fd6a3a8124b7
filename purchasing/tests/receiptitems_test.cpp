/*
 * Runs the rules for goods receipts against a test database: resolving a typed product,
 * committing, deleting and splitting receipt lines, booking and marking payables, and the two
 * schema steps that fill in the applied quantity of stored lines. The usual path is to commit a
 * line, then read back the product, the receipt's lines and its payables with plain SQL. The
 * connection and the receipt key come from the base fixture, whose products start with 10 in
 * stock, at a cost of 5 where a test checks it, and the expected figures rest on those values.
 * Stock follows the quantity a line has applied, which is why edits, deletions and schema steps
 * are checked through it as well as through the rows.
 */
#include "app/receivedmoney.h"
#include "app/schemascripts.h"
#include "platform/clock/shopclock.h"
#include "platform/db/valueconversion.h"
#include "purchasing/productresolution.h"
#include "purchasing/receiptheader.h"
#include "purchasing/receiptpayables.h"
#include "purchasing/tests/receiptfixture.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace valueconversion;

namespace {

// For expected values with decimals, such as 5.1667, written with a point. The parse result is
// dereferenced unchecked, so the text has to be a valid number.
Currency plain(const char* text) { return *Currency::parsePlain(QString::fromLatin1(text)); }

// Several tests set stock by SQL or delete lines behind the rules' back, so stock and receipt
// lines need not add up when a test ends. That is why the constructor turns the books check off
// for the whole class.
class ReceiptLines : public ReceiptFixture {
protected:
    // The rules alone, on rows of the test's own making.
    ReceiptLines() { leaveBooksUnchecked(); }
};

TEST_F(ReceiptLines, NewHeaderHasZeroValues) {
    createReceipt(*db, key);
    EXPECT_TRUE(receiptExists(*db, key));
    // The condition and its parameters belong together: receiptCondition() names the placeholders
    // that key.params() fills.
    const ResultSet row = db->query(
        u"select com_desconto, com_icms, com_ipi, com_frete, com_outras from compra where "_s + receiptCondition(),
        key.params());
    for (const QVariant& value : row.rows.first()) EXPECT_EQ(toCurrency(value), Currency());
}

TEST_F(ReceiptLines, ResolvesTypedCodes) {
    // Gives product 1 a barcode and a reference of its own, so that each can be found apart from
    // its code. The next insert puts a second kind of barcode in BARRAS, which has to lead to
    // product 5 as well.
    db->execute(u"update produtos set pro_codbarras = '7891000100103', referencia = 'REF-9' where pro_codigo = 1"_s);
    db->execute(u"insert into barras (pro_barras, pro_codigo) values ('7890000000017', 5)"_s);
    db->execute(u"insert into produtos (pro_codigo, descricao) values (123456, 'CODIGO LONGO')"_s);
    // Zeros in front of a code are ignored, so "00004" finds product 4, and a six-digit number can
    // still be a product code. The last case shows that a search by reference does not fall back
    // on the code: "1" finds nothing although product 1 exists.
    const struct {
        const char* typed;
        bool byReference;
        int product;  // 0: none
    } cases[] = {{"1", false, Rice},
                 {"00004", false, Kit},
                 {"7891000100103", false, Rice},
                 {"7890000000017", false, Part1},
                 {"123456", false, 123456},
                 {"999999", false, 0},
                 {"ABC", false, 0},
                 {"REF-9", true, Rice},
                 {"1", true, 0}};
    for (const auto& t : cases)
        EXPECT_EQ(resolveReceiptProduct(*db, QString::fromLatin1(t.typed), t.byReference).value_or(0), t.product)
            << t.typed;
    // Longer than the columns (with and without letters), or past the code's range: not found, no database error.
    const QString digits = u"78910001001031234567890123456789012345678901"_s;
    // The eleven digits of 12345678901 exceed a 32-bit integer, so a plain conversion to a product
    // code would overflow or fail.
    QStringList longer{QString(200, u'7'), QString(200, u'X'), u"12345678901"_s};
    // Each size is tried as digits alone and with a leading letter at the same length, because
    // text with a letter cannot be a code and may take another path through the search.
    for (const int size : {21, 25, 44}) longer << digits.left(size) << u"A"_s + digits.left(size - 1);
    for (const QString& typed : longer)
        for (const bool byReference : {false, true})
            EXPECT_FALSE(resolveReceiptProduct(*db, typed, byReference)) << typed.size() << byReference;
}

TEST_F(ReceiptLines, CommittingAppliesCostAverageAndStock) {
    storeHeader();
    // An empty list means the commit had nothing to report. The two units at 6 meet 10 in stock at
    // 5, and the figures below follow from that.
    EXPECT_TRUE(commit(line(Rice, 1, Currency(2), Currency(6))).isEmpty());
    EXPECT_EQ(amountOf(Rice, u"CUSTO"_s), Currency(6));
    // The cost and the average from before the commit are kept beside the new ones, so both of
    // these read 5 once the cost has become 6.
    EXPECT_EQ(amountOf(Rice, u"CUSTOANT"_s), Currency(5));
    EXPECT_EQ(amountOf(Rice, u"CUSTOMANT"_s), Currency(5));
    // Weighted by quantity: (10 x 5 + 2 x 6) / 12 = 62 / 12, rounded to four decimals.
    EXPECT_EQ(amountOf(Rice, u"CUSTOMEDIO"_s), plain("5.1667"));
    EXPECT_EQ(amountOf(Rice, u"QTDATUAL"_s), Currency(12));
    EXPECT_EQ(amountOf(Rice, u"PR_ANTERIOR"_s), Currency(8));
    EXPECT_EQ(amountOf(Rice, u"ULTCUSTO"_s), Currency(6));
    EXPECT_EQ(toDate(product(Rice, u"ULTIMACOMPRA"_s)), QDate(2026, 12, 10));
    EXPECT_EQ(product(Rice, u"PRO_ENVIAR"_s).toInt(), 1);
    // Committing also links the product to the supplier, here supplier 7. The link is made once
    // per pair, as the second commit below shows.
    EXPECT_EQ(count(u"select count(*) from prodfor where produto = 1 and fornecedor = 7"_s), 1);

    // Editing the line from 2 to 3 adds only 1; a second commit adds no PRODFOR row.
    commit(line(Rice, 1, Currency(3), Currency(6)));
    // The line had applied 2 and now asks for 3, so only the difference enters: 12 + 1 = 13.
    // Adding the full quantity again would give 15.
    EXPECT_EQ(amountOf(Rice, u"QTDATUAL"_s), Currency(13));
    EXPECT_EQ(count(u"select count(*) from itenscompra"_s), 1);
    EXPECT_EQ(count(u"select count(*) from prodfor where produto = 1 and fornecedor = 7"_s), 1);
}

// A line's CFOP is the receipt's (an entry one, the supplier's sale, or
// none): the product keeps the sale CFOP its sale lines fall back on.
TEST_F(ReceiptLines, ALinesCfopNeverBecomesItsProducts) {
    storeHeader();
    // 5405 is set before any line is committed, so any line that wrote its own CFOP to the product
    // would show up in the loop.
    db->execute(u"update produtos set cfop = '5405' where pro_codigo = 1"_s);
    int item = 0;
    for (const char* cfop : {"1102", "", "5102", "6102"}) {
        // The item number goes up each round, so every CFOP arrives on a new line instead of
        // editing the one before.
        ReceiptLine received = line(Rice, ++item, Currency(1), Currency(6));
        received.insert(u"CFO_CODIGO"_s, QString::fromLatin1(cfop));
        EXPECT_TRUE(commit(received).isEmpty()) << cfop;
        EXPECT_EQ(product(Rice, u"CFOP"_s).toString().trimmed(), u"5405"_s) << cfop;
    }
    // The line itself does keep the CFOP it came with; only the product is left alone.
    EXPECT_EQ(db->value(u"select cfo_codigo from itenscompra where ico_item = 1"_s).toString(), u"1102"_s);
}

TEST_F(ReceiptLines, StockWithoutAnAverageIsWorthItsCurrentCost) {
    // An average of null and one of zero both mean that none is known, so the stock on hand is
    // valued at the current cost of 18.
    for (const char* none : {"null", "0"}) {
        db->execute(u"update produtos set customedio = %1, custo = 18, qtdatual = 10 where pro_codigo = 1"_s.arg(
            QLatin1String(none)));
        // The line of the round before has to go. Committing item 1 again with the same quantity
        // would count as an edit with a difference of 0, and no stock would enter.
        db->execute(u"delete from itenscompra"_s);
        commit(line(Rice, 1, Currency(2), Currency(6)));
        EXPECT_EQ(amountOf(Rice, u"CUSTOMEDIO"_s), Currency(16)) << none;  // (10 x 18 + 2 x 6) / 12
    }
}

TEST_F(ReceiptLines, NoStockBeforeTakesTheNewCost) {
    // With nothing in stock the old cost has no weight: (0 x 5 + 2 x 6) / 2 = 6.
    db->execute(u"update produtos set qtdatual = 0 where pro_codigo = 1"_s);
    commit(line(Rice, 1, Currency(2), Currency(6)));
    EXPECT_EQ(amountOf(Rice, u"CUSTOMEDIO"_s), Currency(6));
    EXPECT_EQ(amountOf(Rice, u"QTDATUAL"_s), Currency(2));
}

TEST_F(ReceiptLines, GroupWithoutStockGetsCostButNoStock) {
    // The cost is updated whatever the group, but stock, average and last purchase date move only
    // for groups that keep stock. The average therefore stays at 5 while the cost becomes 6.
    commit(line(NoStockGroup, 1, Currency(2), Currency(6)));
    EXPECT_EQ(amountOf(NoStockGroup, u"CUSTO"_s), Currency(6));
    EXPECT_EQ(amountOf(NoStockGroup, u"QTDATUAL"_s), Currency(10));
    EXPECT_EQ(amountOf(NoStockGroup, u"CUSTOMEDIO"_s), Currency(5));
    EXPECT_TRUE(product(NoStockGroup, u"ULTIMACOMPRA"_s).isNull());
}

TEST_F(ReceiptLines, ProducedProductMovesItsComponents) {
    // Receiving a produced product uses up its components. Four kits take 4 x 2 of the first part,
    // 10 - 8 = 2, and 4 x 3 of the second, 10 - 12 = -2, so a component's stock may fall below
    // zero instead of blocking the receipt.
    commit(line(Kit, 1, Currency(4), Currency(6)));
    EXPECT_EQ(amountOf(Kit, u"QTDATUAL"_s), Currency(14));
    // The line's cost of 6 is not taken over: a produced product keeps the cost it had.
    EXPECT_EQ(amountOf(Kit, u"CUSTO"_s), Currency(5));
    EXPECT_EQ(amountOf(Part1, u"QTDATUAL"_s), Currency(2));
    EXPECT_EQ(amountOf(Part2, u"QTDATUAL"_s), Currency(-2));
    // The parts count as gone out, so it is their last sale date that moves, and to the shop
    // clock's day.
    EXPECT_EQ(toDate(product(Part1, u"ULTIMAVENDA"_s)), shopToday());
    // Deleting the line gives everything back.
    ASSERT_TRUE(deleteReceiptLine(*db, key, Kit, 1));
    EXPECT_EQ(amountOf(Kit, u"QTDATUAL"_s), Currency(10));
    EXPECT_EQ(amountOf(Part1, u"QTDATUAL"_s), Currency(10));
    EXPECT_EQ(amountOf(Part2, u"QTDATUAL"_s), Currency(10));
}

TEST_F(ReceiptLines, BarcodeAndTaxFieldsFillOnlyBlanks) {
    // The product has an NCM already, so the 99999999 on the line below must not replace it.
    db->execute(u"update produtos set ncm = '10063021' where pro_codigo = 1"_s);
    ReceiptLine typed = line(Rice, 1, Currency(1), Currency(6));
    // The fourteen digits begin with a zero that is dropped before the barcode reaches the
    // product, leaving the thirteen-digit form.
    typed.insert(u"ICO_CODBARRAS"_s, u"07891000100103"_s);
    typed.insert(u"ICO_NCM"_s, u"99999999"_s);
    typed.insert(u"ICO_CSOSN"_s, u"102"_s);
    commit(typed);
    EXPECT_EQ(product(Rice, u"PRO_CODBARRAS"_s).toString(), u"7891000100103"_s);
    EXPECT_EQ(product(Rice, u"NCM"_s).toString(), u"10063021"_s);
    EXPECT_EQ(product(Rice, u"CSOSN"_s).toString(), u"102"_s);
    ReceiptLine noGtin = line(Part1, 2, Currency(1), Currency(6));
    // Text that is not a number is passed on as it stands, with no digits stripped or rejected.
    noGtin.insert(u"ICO_CODBARRAS"_s, u"SEM GTIN"_s);
    commit(noGtin);
    EXPECT_EQ(product(Part1, u"PRO_CODBARRAS"_s).toString(), u"SEM GTIN"_s);
}

TEST_F(ReceiptLines, ZeroQuantityIsReportedAndKeepsTheCost) {
    ReceiptLine zero = line(Rice, 1, Currency(), Currency(6));
    // With no cost on the line, it would have to come from total over quantity, here 10 / 0. The
    // commit hands that back as a message instead of throwing, the line is stored all the same,
    // and the product's cost stays at 5.
    zero.insert(u"ICO_CUSTO"_s, 0);
    zero.insert(u"ICO_TOTAL"_s, 10);
    const QStringList errors = commit(zero);
    ASSERT_EQ(errors.size(), 1);
    EXPECT_EQ(errors.first(), u"divisão por zero"_s);
    EXPECT_EQ(amountOf(Rice, u"CUSTO"_s), Currency(5));
    EXPECT_EQ(count(u"select count(*) from itenscompra"_s), 1);
}

TEST_F(ReceiptLines, DeletingAReceiptGivesStockBackUnderTheSameRule) {
    storeHeader();
    commit(line(Rice, 1, Currency(2), Currency(6)));
    // A group whose stock flag is empty counts as keeping stock: 10 + 3 = 13 before the deletion,
    // and back to 10 after it.
    commit(line(EmptyFlagGroup, 2, Currency(3), Currency(6)));
    commit(line(NoStockGroup, 3, Currency(4), Currency(6)));
    // Booked as owed, with nothing paid, so the payable does not hold the receipt back and is
    // deleted along with it.
    addReceiptPayables(*db, key, {QDateTime(QDate(2026, 12, 10), QTime()), u"MERC"_s, Settlement::Owed},
                       {{QDate(2027, 1, 10), Currency(30), u"123"_s}});
    EXPECT_EQ(amountOf(EmptyFlagGroup, u"QTDATUAL"_s), Currency(13));
    deleteReceipt(*db, key);
    EXPECT_EQ(amountOf(Rice, u"QTDATUAL"_s), Currency(10));
    EXPECT_EQ(amountOf(EmptyFlagGroup, u"QTDATUAL"_s), Currency(10));
    // This product's 4 units never entered stock, so nothing may be taken out. Subtracting the
    // line's quantity regardless would leave 6.
    EXPECT_EQ(amountOf(NoStockGroup, u"QTDATUAL"_s), Currency(10));
    EXPECT_FALSE(receiptExists(*db, key));
    EXPECT_EQ(count(u"select count(*) from itenscompra"_s), 0);
    EXPECT_EQ(count(u"select count(*) from pagar"_s), 0);
}

// Lines stored before their applied quantity was kept.
TEST_F(ReceiptLines, AnOlderDatabaseCountsItsCommittedLinesApplied) {
    const ReceiptKey fromOrder{1, Supplier, u"9"_s, u"PED"_s};
    storeHeader();
    createReceipt(*db, fromOrder);
    db->execute(u"update compra set com_dtpedido = '2026-12-01' where com_serie = 'PED'"_s);
    // Writes the line straight to the table without naming ico_applied, so it stays null and no
    // stock moves, as with a line from before that column was filled.
    const auto legacyLine = [&](const ReceiptKey& receipt, int product, int item) {
        Params params = receipt.params();
        params.insert(u"pro"_s, product);
        params.insert(u"item"_s, item);
        db->execute(
            u"insert into itenscompra (emp_codigo, for_codigo, com_nota, com_serie, pro_codigo, ico_item, "
            "ico_quantidade) values (:emp, :forn, :nota, :serie, :pro, :item, 4)"_s,
            params);
    };
    legacyLine(key, Rice, 1);
    legacyLine(key, 999991, 2);  // a placeholder of an import
    legacyLine(fromOrder, Rice, 1);  // an order's receipt not saved yet
    const QString script = u":/schema/purchasing/080_receipt_lines_applied_before.sql"_s;
    // Forgetting that the script has run makes applySchemaScripts run it again, this time over the
    // rows just inserted.
    db->execute(u"delete from script_aplicado where nome = :nome"_s, {{u"nome"_s, schemaScriptName(script)}});
    applySchemaScripts(*db, {}, {script});
    // Series "1" sorts before "PED", so the rows come back as the committed line, the placeholder
    // and the order's line. Only the first gets its quantity of 4 as applied; the others stay
    // null.
    const ResultSet applied = db->query(
        u"select com_serie, pro_codigo, ico_applied from itenscompra order by com_serie, ico_item"_s);
    ASSERT_EQ(applied.rows.size(), 3);
    EXPECT_EQ(toCurrency(applied.rows[0][2]), Currency(4));
    EXPECT_TRUE(applied.rows[1][2].isNull());
    EXPECT_TRUE(applied.rows[2][2].isNull());
    // Deleting the committed line takes its 4 back; the order's line gives nothing.
    db->execute(u"update produtos set qtdatual = 14 where pro_codigo = 1"_s);
    EXPECT_TRUE(deleteReceiptLine(*db, key, Rice, 1));
    EXPECT_TRUE(deleteReceiptLine(*db, fromOrder, Rice, 1));
    EXPECT_EQ(amountOf(Rice, u"QTDATUAL"_s), Currency(10));
}

// Order lines an older version saved never entered stock: the later step
// counts them as having applied nothing. Lines committed on a receipt screen
// (a first unit cost), receipts not saved yet and receipts this version saved
// after the earlier step keep what they applied.
TEST_F(ReceiptLines, AnOlderVersionsSavedOrderLinesAppliedNothing) {
    const QString earlier = u"purchasing/080_receipt_lines_applied_before.sql"_s;
    // Dates the earlier step to yesterday, so that a receipt saved three days ago falls before it
    // and one saved today falls after it. That difference decides between the first case and the
    // last.
    db->execute(u"update script_aplicado set data = cast(shop_now() as date) - 1 where nome = :nome"_s, {{u"nome"_s, earlier}});
    struct Row {
        const char* number;
        const char* savedOn;  // COM_DATALCTO: none when never saved
        int product;
        const char* firstUnitCost;  // ICO_OUTRAS1
        const char* appliedBefore;
        const char* appliedAfter;
    } rows[] = {
        {"1", "cast(shop_now() as date) - 3", Rice, nullptr, "4", "0"},  // the order's line
        {"1", "cast(shop_now() as date) - 3", Kit, "5", "4", "4"},  // typed on that receipt
        {"2", nullptr, Rice, nullptr, nullptr, nullptr},  // waits for its save
        {"3", "cast(shop_now() as date)", Rice, nullptr, "4", "4"},  // saved by this version
    };
    for (const Row& row : rows) {
        const ReceiptKey order{1, Supplier, QString::fromLatin1(row.number), u"PED"_s};
        // Two of the cases share receipt 1, so its header is made only for the first of them.
        if (!receiptExists(*db, order)) {
            createReceipt(*db, order);
            // The dates are SQL expressions and have to be pasted into the statement; bound as
            // parameters they would arrive as plain text. A receipt that was never saved gets null
            // for both its state and its date.
            db->execute(
                u"update compra set com_dtpedido = cast(shop_now() as date) - 5, com_lancado = %1, com_datalcto = %2 "
                "where com_nota = :nota"_s.arg(row.savedOn ? u"'N'"_s : u"null"_s,
                                               row.savedOn ? QString::fromLatin1(row.savedOn) : u"null"_s),
                {{u"nota"_s, order.number}});
        }
        Params params = order.params();
        params.insert(u"pro"_s, row.product);
        // An empty QVariant binds null, which is how a line without a first unit cost is told from
        // one typed on a receipt screen.
        params.insert(u"outras1"_s, row.firstUnitCost ? QVariant(QString::fromLatin1(row.firstUnitCost)) : QVariant());
        params.insert(u"applied"_s, row.appliedBefore ? QVariant(QString::fromLatin1(row.appliedBefore)) : QVariant());
        // The product code doubles as the item number, which keeps the two lines of receipt 1
        // apart.
        db->execute(
            u"insert into itenscompra (emp_codigo, for_codigo, com_nota, com_serie, pro_codigo, ico_item, "
            "ico_quantidade, ico_outras1, ico_applied) values (:emp, :forn, :nota, :serie, :pro, :pro, 4, :outras1, "
            ":applied)"_s,
            params);
    }
    const QString script = u":/schema/purchasing/090_order_lines_never_applied.sql"_s;
    db->execute(u"delete from script_aplicado where nome = :nome"_s, {{u"nome"_s, schemaScriptName(script)}});
    applySchemaScripts(*db, {}, {script});
    for (const Row& row : rows) {
        const QVariant applied =
            db->value(u"select ico_applied from itenscompra where com_nota = :nota and pro_codigo = :pro"_s,
                      {{u"nota"_s, QString::fromLatin1(row.number)}, {u"pro"_s, row.product}});
        if (!row.appliedAfter) EXPECT_TRUE(applied.isNull()) << row.number;
        else EXPECT_EQ(toCurrency(applied), *Currency::parse(QString::fromLatin1(row.appliedAfter))) << row.number;
    }
}

// The supplier was paid part of the instalment, then all of it: the receipt
// is not deleted, its stock and payables stay.
TEST_F(ReceiptLines, APaidPayableKeepsTheReceipt) {
    storeHeader();
    commit(line(Rice, 1, Currency(2), Currency(6)));
    addReceiptPayables(*db, key, {QDateTime(QDate(2026, 12, 10), QTime()), u"MERC"_s, Settlement::Owed},
                       {{QDate(2027, 1, 10), Currency(30), u"123"_s}});
    // Paying 10 of the 30 and then all of it must both be refused: any payment is enough to keep
    // the receipt, not just a settled instalment.
    for (const int paid : {10, 30}) {
        db->execute(u"update pagar set ctp_credito = :c, ctp_dtpg = cast(shop_now() as date)"_s,
                    {{u"c"_s, currencyValue(Currency(paid))}});
        // ADD_FAILURE only records the failure and does not throw by default, so if the deletion
        // goes through, the checks after the catch still run and show what was lost.
        try {
            deleteReceipt(*db, key);
            ADD_FAILURE() << "not refused";
        } catch (const PaidReceivablesRefusal& refused) {
            // The text is compared only up to "Lcto " because the entry's number comes next. The
            // instalment's dates and amounts are looked for separately.
            EXPECT_TRUE(refused.message().startsWith(
                u"Esta nota tem parcelas já pagas ao fornecedor, que não podem ser apagadas:\nLcto "_s));
            EXPECT_TRUE(refused.message().contains(u"venc. 10/01/2027, valor 30,00, pago %1,00"_s.arg(paid)));
        }
        EXPECT_TRUE(receiptExists(*db, key));
        EXPECT_EQ(amountOf(Rice, u"QTDATUAL"_s), Currency(12));
        EXPECT_EQ(count(u"select count(*) from pagar"_s), 1);
    }
}

TEST_F(ReceiptLines, SplittingMovesTheReplacedAndTheNewProducts) {
    commit(line(Rice, 1, Currency(6), Currency(6)));
    commit(line(Part2, 2, Currency(1), Currency(6)));
    // The parts come in with item number 0 and are numbered after the highest one in the receipt,
    // so they become 3 and 4. The replaced line's number 1 is not used again.
    splitReceiptLine(*db, key, Rice, 1,
                     {line(Part1, 0, Currency(4), Currency(3)), line(Kit, 0, Currency(2), Currency(3))}, {});
    // The replaced line gives its 6 units back, 16 - 6 = 10, before or along with the parts
    // entering as receipts of their own.
    EXPECT_EQ(amountOf(Rice, u"QTDATUAL"_s), Currency(10));
    EXPECT_EQ(amountOf(Part1, u"QTDATUAL"_s), Currency(14 - 4));  // 4 received, 2 x 2 used by the kits
    EXPECT_EQ(amountOf(Kit, u"QTDATUAL"_s), Currency(12));
    const ResultSet items = db->query(u"select pro_codigo, ico_item from itenscompra order by ico_item"_s);
    ASSERT_EQ(items.rows.size(), 3);
    EXPECT_EQ(items.rows.at(1), (QVariantList{Part1, 3}));
    EXPECT_EQ(items.rows.at(2), (QVariantList{Kit, 4}));
}

TEST_F(ReceiptLines, PlaceholderLinesGetAProduct) {
    ReceiptLine imported = line(999991, 1, Currency(2), Currency(6));
    imported.insert(u"PRO_DESCRICAO"_s, u"PRODUTO NOVO"_s);
    imported.insert(u"ICO_DESCOMPRA"_s, u"F-77"_s);
    db->execute(
        u"insert into itenscompra (emp_codigo, for_codigo, com_nota, com_serie, pro_codigo, ico_item, "
        "pro_descricao, ico_quantidade, ico_unitario, ico_total, ico_custo, ico_descompra) values "
        "(1, 7, '123', '1', 999991, 1, 'PRODUTO NOVO', 2, 6, 12, 6, 'F-77')"_s);
    db->execute(u"update itenscompra set cfo_codigo = '1102' where pro_codigo = 999991"_s);
    // A fixed clock makes the barcode generated below predictable.
    const QDateTime clock(QDate(2026, 12, 13), QTime(14, 7, 35));
    // The placeholder's 999991 is not kept: the product is registered under a new code, 7, and the
    // line's 2 units enter its stock.
    const int code = registerPlaceholderProduct(*db, key, 999991, 1, {}, clock, true, 1);
    EXPECT_EQ(code, 7);
    // An entry CFOP is no sale CFOP for the new product.
    EXPECT_TRUE(product(code, u"CFOP"_s).isNull());
    // The line has no barcode, so one is made from the clock: 261213 is the date, 07 the minute
    // and 3 the tens of the seconds. The last digit agrees with EAN-13: 20 from the odd places
    // plus 3 x 8 from the even ones is 44, and 6 more makes 50.
    EXPECT_EQ(product(code, u"PRO_CODBARRAS"_s).toString(), u"1112612130736"_s);
    // The supplier's own code for the goods becomes the product's reference, and it is also stored
    // on the supplier link checked below.
    EXPECT_EQ(product(code, u"REFERENCIA"_s).toString(), u"F-77"_s);
    EXPECT_EQ(product(code, u"CSOSN"_s).toString(), u"102"_s);
    EXPECT_EQ(amountOf(code, u"QTDATUAL"_s), Currency(2));
    EXPECT_EQ(db->value(u"select for_produto from prodfor where produto = 7"_s).toString(), u"F-77"_s);

    // Series "888": the line's own code is the product's.
    const ReceiptKey own{1, Supplier, u"9"_s, u"888"_s};
    db->execute(
        u"insert into itenscompra (emp_codigo, for_codigo, com_nota, com_serie, pro_codigo, ico_item, "
        "ico_quantidade, ico_codbarras) values (1, 7, '9', '888', 999992, 1, 1, '7891000100103')"_s);
    db->execute(u"update itenscompra set cfo_codigo = '5102' where pro_codigo = 999992"_s);
    EXPECT_EQ(registerPlaceholderProduct(*db, own, 999992, 1, {}, clock, false, 1), 999992);
    EXPECT_EQ(product(999992, u"PRO_CODBARRAS"_s).toString(), u"7891000100103"_s);
    // Unlike the entry CFOP 1102 above, 5102 is a sale CFOP and is copied to the new product.
    EXPECT_EQ(product(999992, u"CFOP"_s).toString(), u"5102"_s);

    // F5: an existing product replaces the placeholder with its prices.
    db->execute(
        u"insert into itenscompra (emp_codigo, for_codigo, com_nota, com_serie, pro_codigo, ico_item, "
        "ico_quantidade, ico_custo) values (1, 7, '123', '1', 999993, 2, 5, 6)"_s);
    // The line's 5 units enter the existing product, 10 + 5 = 15. The line was inserted without a
    // sale price and takes over the product's price of 8.
    replacePlaceholderProduct(*db, key, 999993, 2, Part1, {});
    EXPECT_EQ(amountOf(Part1, u"QTDATUAL"_s), Currency(15));
    EXPECT_EQ(toCurrency(db->value(u"select ico_venda from itenscompra where pro_codigo = 5"_s)), Currency(8));
}

TEST_F(ReceiptLines, FailuresHalfWayLeaveEverythingAsBefore) {
    storeHeader();
    commit(line(Rice, 1, Currency(2), Currency(6)));
    // The exception has to exist before the triggers that raise it can be created.
    db->executeDirect(u"create exception NO_WAY 'falha injetada'"_s);
    // A commit failing at its PRODFOR row.
    db->executeDirect(u"create trigger FAIL_PRODFOR for PRODFOR before insert as begin exception NO_WAY; end"_s);
    // It takes a product not yet linked to the supplier to reach the trigger, because Rice has its
    // PRODFOR row from the first commit. Stock, cost and the line itself must all be undone with
    // the failed insert.
    EXPECT_ANY_THROW(commit(line(Part1, 2, Currency(3), Currency(6))));
    EXPECT_EQ(amountOf(Part1, u"QTDATUAL"_s), Currency(10));
    EXPECT_EQ(amountOf(Part1, u"CUSTO"_s), Currency(5));
    EXPECT_EQ(count(u"select count(*) from itenscompra"_s), 1);
    // A deletion failing at its header.
    db->executeDirect(u"create trigger FAIL_COMPRA for COMPRA before delete as begin exception NO_WAY; end"_s);
    // The line and its 2 units must still be there, so giving stock back and deleting the header
    // succeed or fail as one.
    EXPECT_ANY_THROW(deleteReceipt(*db, key));
    EXPECT_EQ(amountOf(Rice, u"QTDATUAL"_s), Currency(12));
    EXPECT_EQ(count(u"select count(*) from itenscompra"_s), 1);
    // A save failing at its second payable.
    db->executeDirect(
        u"create trigger FAIL_PAGAR for PAGAR before insert as begin "
        "if (new.ctp_debito = 2) then exception NO_WAY; end"_s);
    // The first payable of 1 passes the trigger and the second of 2 fails. Both the row already
    // inserted and the company's payable counter must go back, hence no rows and a counter of 0.
    EXPECT_ANY_THROW(
        addReceiptPayables(*db, key, {{}, {}, Settlement::Owed},
                           {{QDate(2027, 1, 1), Currency(1), u"1"_s}, {QDate(2027, 2, 1), Currency(2), u"2"_s}}));
    EXPECT_EQ(count(u"select count(*) from pagar"_s), 0);
    EXPECT_EQ(db->value(u"select emp_pagar from empresa where emp_empresa = 1"_s).toInt(), 0);
}

TEST_F(ReceiptLines, TwoTerminalsSavingReceiptsOfOneCompany) {
    auto other = database.connect();
    const ReceiptKey theirs{1, Supplier, u"456"_s, u"1"_s};
    commit(line(Rice, 1, Currency(2), Currency(6)));
    // Goes through the second connection on a receipt of its own. Its 3 units must add to the 2
    // already committed, 10 + 2 + 3 = 15, and not overwrite them from an older reading.
    commitReceiptLine(*other, theirs, line(Rice, 1, Currency(3), Currency(6)), {});
    EXPECT_EQ(amountOf(Rice, u"QTDATUAL"_s), Currency(15));
    const QList<int> ours =
        addReceiptPayables(*db, key, {{}, {}, Settlement::Owed}, {{QDate(2027, 1, 1), Currency(1), {}}});
    const QList<int> them =
        addReceiptPayables(*other, theirs, {{}, {}, Settlement::Owed}, {{QDate(2027, 1, 1), Currency(1), {}}});
    EXPECT_NE(ours.first(), them.first());
    EXPECT_EQ(count(u"select count(distinct ctp_lcto) from pagar"_s), 2);
    // Both connections draw entry numbers from the company's one counter, so two payables leave it
    // at 2 and their numbers differ.
    EXPECT_EQ(db->value(u"select emp_pagar from empresa where emp_empresa = 1"_s).toInt(), 2);
}

TEST_F(ReceiptLines, PayablesBySettlement) {
    storeHeader();
    commit(line(Rice, 1, Currency(2), Currency(6)));
    const QDateTime invoiceDate(QDate(2026, 12, 10), QTime());
    const struct {
        Settlement settlement;
        int rows;
        Currency credit;
        bool datePaid;
    } cases[] = {{Settlement::Paid, 1, Currency(100), true},
                 {Settlement::Owed, 1, Currency(), false},
                 {Settlement::NoCash, 0, Currency(), false}};
    for (const auto& t : cases) {
        db->execute(u"delete from pagar"_s);
        addReceiptPayables(*db, key, {invoiceDate, u"MERC"_s, t.settlement},
                           {{QDate(2027, 1, 10), Currency(100), u"123"_s}});
        ASSERT_EQ(receiptPayableCount(*db, key), t.rows);
        // Without a payable the query below returns no row, and first() needs a list that is not
        // empty.
        if (!t.rows) continue;
        const ResultSet row =
            db->query(u"select ctp_credito, ctp_dtpg, ctp_banco, ctp_conta, ctp_data, ctp_cheque from pagar"_s);
        EXPECT_EQ(toCurrency(row.rows.first().at(0)), t.credit);
        EXPECT_EQ(toDateTime(row.rows.first().at(1)).isValid(), t.datePaid);
        EXPECT_EQ(row.rows.first().at(2).toString(), u"COMPRA"_s);
        EXPECT_EQ(row.rows.first().at(3).toString(), u"MERC"_s);
        EXPECT_EQ(toDate(row.rows.first().at(4)), QDate(2026, 12, 10));
        EXPECT_EQ(row.rows.first().at(5).toString(), u"123"_s);
    }
    // Marking an owed payable paid adds no row.
    addReceiptPayables(*db, key, {invoiceDate, {}, Settlement::Owed}, {{QDate(2027, 1, 10), Currency(100), {}}});
    markReceiptPayables(*db, key, {invoiceDate, {}, Settlement::Paid});
    EXPECT_EQ(receiptPayableCount(*db, key), 1);
    EXPECT_EQ(toCurrency(db->value(u"select ctp_credito from pagar"_s)), Currency(100));
    // The supplier's balance is recomputed.
    EXPECT_EQ(toCurrency(db->value(u"select ctp_saldo from pagar"_s)), Currency());
    // A payable paid in part keeps its payment whichever way it is marked.
    db->execute(u"update pagar set ctp_credito = 30, ctp_dtpg = '2026-12-20'"_s);
    // Marking as owed must not clear the 30, and marking as paid must not raise it to 100 or move
    // its date.
    for (const Settlement settlement : {Settlement::Owed, Settlement::Paid}) {
        markReceiptPayables(*db, key, {invoiceDate, {}, settlement});
        EXPECT_EQ(toCurrency(db->value(u"select ctp_credito from pagar"_s)), Currency(30));
        EXPECT_EQ(toDate(db->value(u"select ctp_dtpg from pagar"_s)), QDate(2026, 12, 20));
    }
}

TEST_F(ReceiptLines, PricesCopiedIntoProducts) {
    commit(line(Rice, 1, Currency(2), Currency(6)));
    // Copying sale prices to the products is a step apart from committing the line. The margin
    // follows from price and cost: (12 - 6) / 6 = 100 percent.
    applyReceiptPrices(*db, key);
    EXPECT_EQ(amountOf(Rice, u"PRECO"_s), Currency(12));
    EXPECT_EQ(amountOf(Rice, u"MARGEM"_s), Currency(100));
    EXPECT_EQ(amountOf(Rice, u"PRPRAZO"_s), Currency(13));
    EXPECT_EQ(amountOf(Rice, u"CUSTO"_s), Currency(6));
}

}  // namespace
