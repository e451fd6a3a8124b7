/*
 * Prints the sales receipt rolls into memory from the fixture's database and checks their bytes. A
 * test selects the day's rows, fills the writer's input, runs writeProductsSoldRoll or
 * writeSalesRoll on a ReceiptRoll and reads the result with bytes(). Whole rolls are compared with
 * golden files; printer start sequences and the layout of an empty selection are checked directly.
 * The dates and the clock are fixed, because both end up in the printed bytes.
 */
#include "platform/testing/golden.h"
#include "platform/db/firebirdconnection.h"
#include "platform/device/portmap.h"
#include "sales/reports/productssoldprint.h"
#include "sales/reports/productssoldselection.h"
#include "reportkit/receiptroll.h"
#include "sales/reports/salesreportdata.h"
#include "sales/reports/salesroll.h"
#include "salesfixture.h"

#include <QFile>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace {

class Rolls : public SalesFixture {
protected:
    QDateTime now() const { return QDateTime(day.addDays(1), QTime(8, 30, 15)); }

    // The result refers to data through two pointers and a lambda that captures it by reference,
    // so data must outlive the returned input.
    SalesRollInput salesRoll(const SalesReportData& data) const {
        SalesRollInput in;
        in.company = u"LOJA UM COMERCIO LTDA"_s;
        in.now = now();
        in.from = in.to = day;
        in.documents = &data.query1();
        in.receipts = &data.tblreceber();
        // The list index is the payment form's code, hence the empty text at 0; a code outside 0
        // to 4 gives an empty name.
        in.formName = [](int form) {
            return QStringList{u""_s, u"DINHEIRO"_s, u"CARTAO"_s, u"SEM CAIXA"_s, u"PRAZO"_s}.value(form);
        };
        in.items = [&data](int company, int document) { return data.items(company, document); };
        return in;
    }
    SalesFilter salesOfTheDay() const {
        SalesFilter f;
        f.from = f.to = day;
        f.skipWalkInReceipts = true;
        f.output = SalesOutput::Roll;
        return f;
    }
};

TEST_F(Rolls, ProductsSoldStartsAsCompactaSaysAndEndsEachLineWithCrLf) {
    ProductsSoldFilter f;
    f.from = f.to = day;
    const Statement s = productsSoldSelection(ProductsSoldKind::Bobina, f);
    const ResultSet rows = db->query(s.sql, s.params);
    ProductsSoldHeading h;
    h.fantasia = u"LOJA UM"_s;
    h.from = h.to = day;
    h.now = now();
    // Brand, salesperson and client are heading text only: the filter above holds just the dates,
    // so these do not narrow the rows.
    h.brand = u"ACME"_s;
    h.salesperson = u"JOÃO DA SILVA SAURO DE ALMEIDA"_s;
    h.clientTyped = true;
    h.clientName = u"ANA PAULA"_s;
    ReceiptRoll body({});
    writeProductsSoldRoll(body, h, rows);
    EXPECT_EQ(goldenMismatch(u"bobina_produtos.bin"_s, body.bytes()), QString());

    // The literal for 1 is split before "F" because F is a hex digit and would otherwise be read
    // as part of the \x1b escape.
    const std::pair<int, QByteArray> starts[] = {
        {0, ""},
        {1, QByteArray("\x12\r\n\x1bP\r\n\x1b"
                       "F\r\n\x1bx0\r\n\x1bM\x0f\r\n")},
        {2, "\x0f\r\n"},
        {3, "\x1b!\x09\r\n"},
        {4, "\x1b!\x04\r\n"},
        {5, "\x1b!\x01\r\n"},
        {6, "\x12\x1bM\x0f\r\n"},
        {7, "\x12\x1bM\x0f\r\n"},
    };
    // The start is the sole difference between the rolls, so each must equal its start followed by
    // the body printed without one.
    for (const auto& [compacta, start] : starts) {
        ReceiptRoll roll(rollStartByCompacta(compacta));
        writeProductsSoldRoll(roll, h, rows);
        EXPECT_EQ(roll.bytes(), start + body.bytes()) << compacta;
    }
}

TEST_F(Rolls, SalesByFormWithSubtotalsAndReceipts) {
    const SalesReportData data(*db, salesOfTheDay());
    ReceiptRoll roll(rollStartByModel(u"X"_s));
    writeSalesRoll(roll, salesRoll(data));
    const QByteArray bytes = roll.bytes();
    EXPECT_TRUE(bytes.startsWith("\x12\x1bM\x0f\r\n"));
    EXPECT_EQ(goldenMismatch(u"bobina_vendas.bin"_s, bytes), QString());
    EXPECT_TRUE(bytes.endsWith(QByteArray(" \r\n").repeated(8)));
}

TEST_F(Rolls, SalesWithProductsOnABematechAsBudgets) {
    const SalesReportData data(*db, salesOfTheDay());
    SalesRollInput in = salesRoll(data);
    in.listProducts = true;
    in.orcamentos = true;
    for (const QString model : {u"bema"_s, u"B_EMA"_s}) {
        ReceiptRoll roll(rollStartByModel(model));
        writeSalesRoll(roll, in);
        EXPECT_TRUE(roll.bytes().startsWith("\x1b!\x09\r\n")) << model.toStdString();
        EXPECT_EQ(goldenMismatch(u"bobina_vendas_produtos.bin"_s, roll.bytes()), QString());
    }
}

TEST_F(Rolls, AnEmptySelectionStillPrintsItsHeaderAndZeroTotals) {
    SalesFilter f = salesOfTheDay();
    // Thirty days on there is neither a document nor a receipt in the fixture.
    f.from = f.to = day.addDays(30);
    const SalesReportData data(*db, f);
    SalesRollInput in = salesRoll(data);
    in.company = QString(41, u'X');  // too long to centre: an empty line
    ReceiptRoll roll({});
    writeSalesRoll(roll, in);
    // Splitting at the line feed leaves the carriage return at the end of each piece.
    const QList<QByteArray> lines = roll.bytes().split('\n');
    EXPECT_EQ(lines.at(0), "\r");
    EXPECT_EQ(lines.at(3), QByteArray(40, '-') + '\r');
    EXPECT_EQ(lines.at(4), "Subtotal ......        0,00 ********************\r");
    in.listProducts = true;
    ReceiptRoll withProducts({});
    writeSalesRoll(withProducts, in);
    EXPECT_EQ(withProducts.bytes().split('\n').at(4), "               Total .........      0,00\r");
}

}  // namespace
