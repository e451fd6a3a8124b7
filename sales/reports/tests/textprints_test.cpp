/*
 * Compares the printed lists of products sold, Sintetico and Extrato, with stored golden texts.
 * Each test selects rows for one day, prints them under a fixed heading and joins the preview
 * pages into one text. Extra checks name what must change with the privilege, with the order by
 * quantity and with the page length.
 */
#include "platform/testing/golden.h"
#include "platform/db/firebirdconnection.h"
#include "platform/textprint/textreport.h"
#include "sales/reports/productssoldprint.h"
#include "sales/reports/productssoldselection.h"
#include "salesfixture.h"

using namespace Qt::StringLiterals;

namespace {

class TextPrints : public SalesFixture {
protected:
    ProductsSoldHeading heading() const {
        ProductsSoldHeading h;
        h.company = u"LOJA UM COMÉRCIO LTDA - Todas"_s;
        h.fantasia = u"LOJA UM"_s;
        h.from = h.to = day;
        // A fixed print time keeps the golden texts the same from run to run.
        h.now = QDateTime(day.addDays(1), QTime(8, 30, 15));
        return h;
    }
    ResultSet select(ProductsSoldKind kind, bool byQuantity = false, const QDate& date = {}) {
        ProductsSoldFilter f;
        // Without a valid date the selection falls back to `day`; otherwise it covers that one
        // date alone.
        f.from = f.to = date.isValid() ? date : day;
        f.byQuantity = byQuantity;
        const Statement s = productsSoldSelection(kind, f);
        return db->query(s.sql, s.params);
    }
    static QByteArray pagesOf(const TextReport& report) { return report.previewPages().join(u"\n\f\n"_s).toUtf8(); }
};

TEST_F(TextPrints, SinteticoWithAndWithoutThePrivilege) {
    // The same rows serve both passes, so any difference in the text comes from the privilege and
    // not from the selection.
    const ResultSet rows = select(ProductsSoldKind::Sintetico);
    for (const bool privileged : {true, false}) {
        TextReport report = productsSoldTextReport();
        printSintetico(report, heading(), rows, privileged);
        const QByteArray text = pagesOf(report);
        EXPECT_EQ(goldenMismatch(privileged ? u"sintetico.txt"_s : u"sintetico_sem_privilegio.txt"_s, text), QString());
        EXPECT_EQ(text.contains("Total Geral"), privileged);
        EXPECT_EQ(text.contains("Unitario"), privileged);
    }
}

TEST_F(TextPrints, SinteticoOfAClientAndASalespersonAndTheEmptySelection) {
    ProductsSoldHeading h = heading();
    h.salesperson = u"JOÃO"_s;
    h.brand = u"ACME"_s;
    h.clientTyped = true;
    h.clientName = u"ANA PAULA"_s;
    TextReport report = productsSoldTextReport();
    // Nothing is sold thirty days later, so this golden text shows what is printed around an empty
    // list, with the salesperson, brand and client in the heading.
    printSintetico(report, h, select(ProductsSoldKind::Sintetico, false, day.addDays(30)), true);
    EXPECT_EQ(goldenMismatch(u"sintetico_vazio.txt"_s, pagesOf(report)), QString());
}

TEST_F(TextPrints, ExtratoByQuantityHasNoDateColumn) {
    TextReport byQuantity = productsSoldTextReport();
    printExtrato(byQuantity, heading(), select(ProductsSoldKind::Extrato, true), true);
    EXPECT_EQ(goldenMismatch(u"extrato_quantidade.txt"_s, pagesOf(byQuantity)), QString());
    EXPECT_FALSE(pagesOf(byQuantity).contains("Data"));
    TextReport byDate = productsSoldTextReport();
    printExtrato(byDate, heading(), select(ProductsSoldKind::Extrato), false);
    EXPECT_EQ(goldenMismatch(u"extrato.txt"_s, pagesOf(byDate)), QString());
}

TEST_F(TextPrints, ALongListBreaksPagesAboveLineSixtyFour) {
    // Seventy documents of one item each are more than one page holds but fewer than two. They are
    // dated a day later than `day`, so the select below must ask for that date.
    for (int i = 0; i < 70; ++i) {
        addDocument(100 + i, day.addDays(1), "S", "5102", 10, "10", 1);
        addItem(100 + i, 1, 100, "1", "10", "10", "6");
    }
    TextReport report = productsSoldTextReport();
    printExtrato(report, heading(), select(ProductsSoldKind::Extrato, false, day.addDays(1)), false);
    // The page count is asserted because the next line reads the second page by index.
    ASSERT_EQ(report.pageCount(), 2);
    EXPECT_TRUE(report.previewPages().at(1).split(u'\n').at(1).contains(u"Pag: 02"_s));
}

}  // namespace
