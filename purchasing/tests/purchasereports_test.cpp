// The purchases report: the analytic lines' filters and the text summary's
// arithmetic and pages, against golden files.

#include "app/testing/reportsheet.h"
#include "platform/db/valueconversion.h"
#include "platform/report/reportpreview.h"
#include "platform/testing/golden.h"
#include "platform/textprint/textreport.h"
#include "purchasing/frmrelentr.h"
#include "purchasing/purchasereports.h"
#include "purchasing/tests/receiptfixture.h"

#include <QFile>

using namespace Qt::StringLiterals;
using namespace valueconversion;

namespace {

// Writes receipts straight into compra and itenscompra and checks what the purchase reports make
// of them. One PurchaseReportFilter feeds purchaseLines, which returns rows, Tfrmrelentr, which
// lays out pages, and printPurchaseSummary, which fills a text report, so the same receipts can be
// compared in each form. The day of printing is passed in as 2 April 2026, which keeps the output
// the same on whatever day the tests run.
class PurchaseReports : public ReceiptFixture {
protected:
    // The rules alone, on rows of the test's own making.
    PurchaseReports() { leaveBooksUnchecked(); }
    // Supplier 7 and series 1 are fixed, so the number and company must tell receipts apart.
    // Charges are variants so that an empty one is stored as null. Items are numbered from 1 in
    // the order given, each with quantity 1.
    void receipt(int number, const QDate& date, const QVariant& ipi, const QVariant& freight, const QVariant& discount,
                 QList<std::pair<int, double>> lines, int company = 1) {
        db->execute(
            u"insert into compra (emp_codigo, for_codigo, com_nota, com_serie, com_data, com_ipi, "
            "com_frete, com_desconto) values (:emp, 7, :nota, '1', :data, :ipi, :frete, :desc)"_s,
            {{u"emp"_s, company},
             {u"nota"_s, QString::number(number)},
             {u"data"_s, QDateTime(date, QTime())},
             {u"ipi"_s, ipi},
             {u"frete"_s, freight},
             {u"desc"_s, discount}});
        int item = 0;
        for (const auto& [product, total] : lines)
            db->execute(
                u"insert into itenscompra (emp_codigo, for_codigo, com_nota, com_serie, pro_codigo, "
                "ico_item, pro_descricao, ico_quantidade, ico_total) values (:emp, 7, :nota, '1', :pro, "
                ":item, 'ITEM', 1, :total)"_s,
                {{u"emp"_s, company},
                 {u"nota"_s, QString::number(number)},
                 {u"pro"_s, product},
                 {u"item"_s, ++item},
                 {u"total"_s, total}});
    }
    // A form feed between pages keeps the page breaks visible in the text that is compared.
    static QString text(const TextReport& report) { return report.previewPages().join(u"\f\n"_s); }
    // Both end days are set, and company, supplier and product are left open.
    PurchaseReportFilter march() const {
        PurchaseReportFilter filter;
        filter.first = QDate(2026, 3, 1);
        filter.last = QDate(2026, 3, 31);
        return filter;
    }
    // The title follows the filter's company, so the heading and the rows speak of the same one.
    QString summary(const PurchaseReportFilter& filter) {
        TextReport report = purchaseSummaryReport();
        printPurchaseSummary(report, *db, filter, purchaseReportTitle(*db, filter.company), QDate(2026, 4, 2));
        return text(report);
    }
};

// Receipt 10 has two products and charges, 11 has null charges and 12 falls in April. Filtering by
// rice drops the 20 from receipt 10 but not a share of its charges.
TEST_F(PurchaseReports, AProductFilterKeepsItsLinesAndTheReceiptsWholeCharges) {
    receipt(10, QDate(2026, 3, 5), 3.0, 2.0, 1.0, {{Rice, 10}, {Part1, 20}});
    receipt(11, QDate(2026, 3, 6), {}, {}, {}, {{Rice, 5}});  // null charges count as 0
    receipt(12, QDate(2026, 4, 6), {}, {}, {}, {{Rice, 7}});
    PurchaseReportFilter filter = march();
    filter.product = Rice;
    const ResultSet lines = purchaseLines(*db, filter);
    ASSERT_EQ(lines.rows.size(), 2);
    EXPECT_EQ(toText(lines.rows[0][lines.indexOf(u"FOR_NOME"_s)]), u"DISTRIBUIDORA"_s);
    EXPECT_EQ(toCurrency(lines.rows[0][lines.indexOf(u"ICO_TOTAL"_s)]), Currency(10));
    const QString text = summary(filter);
    EXPECT_TRUE(text.contains(u"05/03/2026  10      1      DISTRIBUIDORA"_s)) << text.toStdString();
    EXPECT_TRUE(text.contains(u"14,00"_s));  // 10 + 3 + 2 − 1
    EXPECT_TRUE(text.contains(u"5,00"_s));
    // The sum over both receipts, 14 + 5.
    EXPECT_TRUE(text.contains(u"19,00"_s));
    // Without the product, receipt 10 gives two lines and 11 gives one. The April receipt stays
    // out.
    EXPECT_EQ(purchaseLines(*db, march()).rows.size(), 3);
}

TEST_F(PurchaseReports, TheAnalyticGroupsPerReceiptWithItsTotal) {
    receipt(10, QDate(2026, 3, 5), 3.0, 2.0, 1.0, {{Rice, 10}, {Part1, 20}});
    receipt(11, QDate(2026, 3, 6), {}, {}, {}, {{Rice, 5}});
    PurchaseReportFilter filter = march();
    QStringList texts;
    for (const Page& page : Tfrmrelentr(*db, filter, u"EMPRESA - Todas"_s, QDate(2026, 4, 2)).pages().pages)
        texts << page.texts();
    EXPECT_TRUE(texts.contains(u"Relação das entradas de 01/03/2026 a 31/03/2026"_s));
    // One total for each receipt. The heading with the period is counted apart, as it is checked
    // by its own text.
    EXPECT_EQ(texts.count(u"Total dos Itens"_s), 2);
    EXPECT_TRUE(texts.contains(u"30,00"_s));  // 10 + 20, no charges
    EXPECT_TRUE(texts.contains(u"ARROZ"_s) || texts.contains(u"ITEM"_s));
    ReportPreview preview(Tfrmrelentr(*db, filter, u"EMPRESA - Todas"_s, QDate(2026, 4, 2)).pages());
    expectHeadingsOverFigures(preview);
    // Receipt 11 has no such product, so its whole group goes, and the total of receipt 10 falls
    // from 30 to the 20 of the line that is left.
    filter.product = Part1;
    texts.clear();
    for (const Page& page : Tfrmrelentr(*db, filter, u"EMPRESA"_s, QDate(2026, 4, 2)).pages().pages)
        texts << page.texts();
    EXPECT_EQ(texts.count(u"Total dos Itens"_s), 1);
    EXPECT_TRUE(texts.contains(u"20,00"_s));
    EXPECT_FALSE(texts.contains(u"10,00"_s));
}

// Receipts not saved whole are marked in both forms; one that was never
// saved has no date yet and is listed in any period.
TEST_F(PurchaseReports, IncompleteReceiptsAreMarkedAndAnUndatedOneListed) {
    receipt(10, QDate(2026, 3, 5), {}, {}, {}, {{Rice, 10}});
    receipt(11, QDate(2026, 3, 6), {}, {}, {}, {{Rice, 5}});
    receipt(13, QDate(2026, 5, 1), {}, {}, {}, {{Part1, 7}});
    // The May date would keep this receipt out of March. With no date it must be listed all the
    // same.
    db->execute(u"update compra set com_data = null where com_nota = '13'"_s);
    // Marks one dated and one undated receipt and leaves 11 whole, so 2 marks among 3 groups are
    // expected.
    db->execute(u"update compra set com_incomplete = 1 where com_nota in ('10', '13')"_s);
    QStringList texts;
    for (const Page& page : Tfrmrelentr(*db, march(), u"EMPRESA - Todas"_s, QDate(2026, 4, 2)).pages().pages)
        texts << page.texts();
    EXPECT_EQ(texts.count(u"INCOMPLETA"_s), 2);
    EXPECT_EQ(texts.count(u"Total dos Itens"_s), 3);
    const QString text = summary(march());
    EXPECT_EQ(text.count(u"INCOMPLETA"_s), 2) << text.toStdString();
    // Twelve blanks stand for the ten characters of a date and the two that follow it, so the
    // columns stay in line.
    EXPECT_TRUE(text.contains(u"            13      1      DISTRIBUIDORA"_s)) << text.toStdString();
}

// No company gives the title for all of them, while a given one shows its name alone.
TEST_F(PurchaseReports, TheTitleNamesTheCompanyOrAll) {
    EXPECT_EQ(purchaseReportTitle(*db, std::nullopt), u"EMPRESA - Todas"_s);
    EXPECT_EQ(purchaseReportTitle(*db, 1), u"EMPRESA"_s);
}

TEST_F(PurchaseReports, SummaryGoldenFiles) {
    // i % 28 keeps the days from 1 to 28, so all 60 receipts fall in March: i = 27 gives the 28th
    // and i = 28 goes back to the 1st.
    for (int i = 1; i <= 60; ++i) receipt(100 + i, QDate(2026, 3, 1 + i % 28), {}, 1.5, {}, {{Rice, i * 10.0}});
    const QString full = summary(march()), empty = summary(PurchaseReportFilter{});
    // goldenMismatch returns an empty text when the output equals the file, so a failure shows
    // whatever it returned.
    EXPECT_EQ(goldenMismatch(u"summary60.txt"_s, full.toUtf8()), QString());
    EXPECT_EQ(goldenMismatch(u"summaryempty.txt"_s, empty.toUtf8()), QString());
}

}  // namespace
