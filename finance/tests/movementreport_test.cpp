/*
 * Runs the financial movement report from stored rows to printed pages. The fixture writes paid
 * and unpaid rows around the start of March 2026, and the first test reads them back through the
 * query and through the opening balance on the screen. The two text tests need no database: they
 * print rows built in memory and compare page text with a golden file or with fixed line
 * positions.
 */
#include "app/datamodule.h"
#include "finance/frmprevisao.h"
#include "finance/movementreport.h"
#include "finance/tests/financefixture.h"
#include "platform/db/firebirdconnection.h"
#include "platform/testing/screenshot.h"
#include "platform/textprint/textreport.h"
#include "platform/ui/amountedit.h"
#include "reportkit/filterboxes.h"
#include "platform/testing/golden.h"

using namespace Qt::StringLiterals;

namespace {

// The form feed stands on a line of its own between pages, so a page break that moves shows up in
// the golden comparison.
QByteArray pagesOf(const TextReport& report) { return report.previewPages().join(u"\n\f\n"_s).toUtf8(); }

// Period and print time are fixed so the printed text is the same on every run. The first test
// queries the same period.
const MovementHeading heading{u"LOJA EXEMPLO"_s, QDate(2026, 3, 1), QDate(2026, 3, 31),
                              QDateTime(QDate(2026, 4, 2), QTime(8, 30))};

class MovementReport : public FinanceFixture {
protected:
    // A report's rules, on rows of the test's own making.
    MovementReport() { leaveBooksUnchecked(); }
    void SetUp() override {
        start(3);
        addSupplier(8, u"PAPELARIA"_s);
        addClient(20, u"ANA"_s);
        const QDate day(2026, 3, 10);
        // Paid without a payment date: counts on its due date.
        db->execute(
            u"insert into receber (emp_codigo, ctr_lcto, cli_codigo, ctr_vencto, ctr_debito, ctr_credito) "
            "values (1, 99999999, 20, :d, 100, 100)"_s,
            {{u"d"_s, day}});
        db->execute(
            u"insert into receber (emp_codigo, ctr_lcto, cli_codigo, ctr_vencto, ctr_debito) "
            "values (1, 99999999, 20, :d, 70)"_s,
            {{u"d"_s, day}});  // open: not a movement
        // The payable side of the same rule: 40 paid, no payment date, so it counts on 11 March.
        db->execute(
            u"insert into pagar (emp_codigo, ctp_lcto, for_codigo, ctp_vencto, ctp_debito, ctp_credito) "
            "values (1, 1, 8, :d, 40, 40)"_s,
            {{u"d"_s, day.addDays(1)}});
        // Both February rows fall before the period, so they may reach the opening balance but not
        // the listed movements.
        db->execute(
            u"insert into receber (emp_codigo, ctr_lcto, cli_codigo, ctr_vencto, ctr_pgto, ctr_credito) "
            "values (1, 99999999, 20, :d, :d, 500)"_s,
            {{u"d"_s, QDate(2026, 2, 20)}});
        db->execute(
            u"insert into pagar (emp_codigo, ctp_lcto, for_codigo, ctp_vencto, ctp_dtpg, ctp_credito) "
            "values (1, 2, 8, :d, :d, 120)"_s,
            {{u"d"_s, QDate(2026, 2, 21)}});
    }
};

TEST_F(MovementReport, PaymentsWithoutDateCountOnTheirDueDateAndNothingIsWritten) {
    FormHandle<Tfrmprevisao> form(new Tfrmprevisao);
    showScreen(*form);
    EXPECT_EQ(db->value(u"select count(*) from receber where ctr_pgto is null"_s).toInt(), 2);
    EXPECT_EQ(db->value(u"select count(*) from pagar where ctp_dtpg is null"_s).toInt(), 1);
    const QList<MovementRow> rows = financialMovement(*dmvend->zcon, heading.from, heading.to);
    // Of the five rows only two remain: the open 70 was never paid, and the two February rows lie
    // outside March.
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows.at(0).date, QDate(2026, 3, 10));
    EXPECT_EQ(rows.at(0).received, Currency(100));
    EXPECT_EQ(rows.at(1).paid, Currency(40));
    // The date goes in before the handler runs, because the balance is worked out up to that date.
    setTypedDate(form->edtdata1, heading.from);
    form->edtsaldoEnter();
    EXPECT_EQ(form->edtsaldo->value(), Currency(380));  // 500 received less 120 paid before
    saveScreenshot(*form, u"frmprevisao"_s);
}

TEST(MovementText, ASecondPageStartsAfterLine63) {
    QList<MovementRow> rows;
    // Two rows a day, so i = 59 falls on 30 March, still inside the period. Even rows receive 100
    // + i and odd rows pay 35, which takes 1000 to 1000 + 3870 - 1050 = 3820.
    for (int i = 0; i < 60; ++i)
        rows.append({QDate(2026, 3, 1).addDays(i / 2), u"CLIENTE "_s + QString::number(i).rightJustified(2, u'0'),
                     Currency(i % 2 ? 0 : 100 + i), Currency(i % 2 ? 35 : 0)});
    TextReport report = movementTextReport();
    printFinancialMovement(report, heading, Currency(1000), rows);
    EXPECT_EQ(report.pageCount(), 2);
    EXPECT_EQ(goldenMismatch(u"movement_report.txt"_s, pagesOf(report)), QString());
}

TEST(MovementText, APeriodWithoutPaymentsKeepsTheOpeningBalance) {
    TextReport report = movementTextReport();
    printFinancialMovement(report, heading, Currency(250), {});
    const QStringList lines = report.previewPages().front().split(u'\n');
    EXPECT_TRUE(lines.at(5).contains(u"Saldo Inicial          250,00"_s));
    // The amounts are right-aligned in columns 14, 12 and 16 wide. With no rows both sums are 0,00
    // and the closing balance equals the opening 250,00.
    const QString totals =
        u"Total"_s + QString(10, u' ') + u"0,00"_s + QString(8, u' ') + u"0,00"_s + QString(10, u' ') + u"250,00"_s;
    EXPECT_TRUE(lines.at(8).endsWith(totals)) << lines.at(8).toStdString();
}

}  // namespace
