/*
 * Checks the commission report at two levels. The first group of tests runs the selections on the
 * fixture's sales, turns the rows into summaries, and compares those summaries, the printed pages
 * and the receipt roll bytes with expected values. The second group opens the form and presses its
 * print button, with the receipt printer pointed at a file and dialogs answered by script. The
 * amounts expected follow from the documents and payments the fixture inserts, so a change there
 * changes them here.
 */
#include "app/globals.h"
#include "app/settings.h"
#include "app/testing/menuentries.h"
#include "commissionfixture.h"
#include "platform/testing/golden.h"
#include "platform/testing/screenshot.h"
#include "platform/testing/scripteddialogs.h"
#include "platform/ui/screens.h"
#include "reportkit/filterboxes.h"
#include "sales/reports/frmcomiss.h"
#include "sales/reports/registration.h"
#include "platform/textprint/textreport.h"
#include "sales/reports/commission.h"
#include "sales/reports/commissionselection.h"
#include "reportkit/receiptroll.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>

using namespace Qt::StringLiterals;

namespace {

// The result is used unchecked, so each text has to be a valid amount, with a comma before the
// decimals.
Currency money(const char* text) { return *Currency::parse(QString::fromLatin1(text)); }

// A null participation or a negative items value means that the field is not compared, as for the
// received basis.
struct Expected {
    const char* name;
    const char* sales;
    const char* commission;
    const char* participation;
    int items;
};

class Commission : public CommissionFixture {
protected:
    // A filter without a start date is set to the one April day, so a test can name just the field
    // it is about; one that gives `from` has to give `to` as well.
    CommissionSummary sales(CommissionFilter filter) {
        if (!filter.from.isValid()) filter.from = filter.to = april;
        const Statement s = salesSummarySelection(filter);
        return salesBasisSummary(db->query(s.sql, s.params));
    }
    CommissionSummary received(const QDate& from, const QDate& to) {
        const Statement s = receivedSelection(from, to);
        return receivedBasisSummary(db->query(s.sql, s.params));
    }
    CommissionHeading heading(bool withCost = false) const {
        return {.company = u"LOJA UM COMÉRCIO LTDA"_s,
                .from = april,
                .to = april,
                .today = {2024, 4, 11},
                .withCost = withCost};
    }
    static void expectLines(const CommissionSummary& summary, std::initializer_list<Expected> expected) {
        // Stops this helper before it indexes past the lines, but not the test that called it. The
        // lines are compared in order.
        ASSERT_EQ(summary.lines.size(), qsizetype(expected.size()));
        qsizetype i = 0;
        for (const Expected& e : expected) {
            const CommissionLine& line = summary.lines[i++];
            EXPECT_EQ(line.name, QString::fromLatin1(e.name));
            EXPECT_EQ(line.sales, money(e.sales)) << e.name;
            EXPECT_EQ(line.commission, money(e.commission)) << e.name;
            if (e.participation) {
                EXPECT_EQ(line.participation, money(e.participation)) << e.name;
            }
            if (e.items >= 0) {
                EXPECT_EQ(line.items, Currency(e.items)) << e.name;
            }
        }
    }
    // The form feed between pages makes a moved page break show up as a difference in the golden
    // file.
    static QByteArray pagesOf(const TextReport& report) { return report.previewPages().join(u"\n\f\n"_s).toUtf8(); }
};

// The gross total is 100 + 50 + 40 = 190, so Joao's 140 is 73,6842 % and Maria's 40 is 21,0526 %.
// Joao's 5 % of 140 gives 7 and Maria's 10 % of 40 gives 4. Joao's quantities 2 + 1,4 + 1 + 1 are
// expected as 5 items.
TEST_F(Commission, SalesBasisSpreadsTheDiscountAndTakesParticipationOfTheGrossTotal) {
    // Joao: 100 less 10 of discount, and 50; Maria: 50 with a return of 10.
    const CommissionSummary all = sales({});
    expectLines(all, {{"JOAO", "140", "7", "73,6842", 5}, {"MARIA", "40", "4", "21,0526", 4}});
    EXPECT_EQ(all.sales, Currency(180));
    EXPECT_EQ(all.commission, Currency(11));
    EXPECT_EQ(all.lines[0].cost, Currency(75));
    EXPECT_EQ(all.lines[1].cost, Currency(19));
    // With one salesperson chosen, the gross total is hers alone, so her share becomes 100.
    expectLines(sales({.salesperson = 2}), {{"MARIA", "40", "4", "100", 4}});
}

// Maria's item of 30 in Joao's document moves to her: 140 - 30 = 110 and 40 + 30 = 70, with the
// gross total still 190.
TEST_F(Commission, ByTheItemsSalespersonADocumentOfTwoCreditsEach) {
    expectLines(sales({.itemSalesperson = true}),
                {{"JOAO", "110", "5,5", "57,8947", 4}, {"MARIA", "70", "7", "36,8421", 5}});
}

// The three documents that count are brought to a gross total of zero. Both lines have to stay,
// with a participation of zero instead of a division by zero.
TEST_F(Commission, ZeroGrossTotalGivesNoParticipation) {
    db->execute("update itensorca set ite_total = 0 where orc_numero in (20, 21, 22)");
    const CommissionSummary all = sales({});
    ASSERT_EQ(all.lines.size(), 2);
    EXPECT_TRUE(all.lines[0].participation.isZero());
}

// Sales are the amounts received: 45 + 20 + 5 = 70 for Joao, 48 for Maria. Joao's commission is 5
// % of 20, 8 % of 30 and 5 % of 20, or 1 + 2,4 + 1 = 4,4; the document of total 0 adds none.
// Maria's stays at 10 % of her item of 50, though 120 % of the document was paid. The payments
// carry the time 9:00, so the last day has to count whole.
TEST_F(Commission, ReceivedBasisCountsEachEntryOnceAndCapsOverpaidDocuments) {
    // Joao: half of 20 (items 40 at 5 %, 60 at the product's 8 %), all of
    // 26 (two equal items), something of 27 of total 0; Maria: 120 % of 21.
    const CommissionSummary summary = received(april.addDays(-30), april);
    expectLines(summary, {{"JOAO", "70", "4,4", nullptr, -1}, {"MARIA", "48", "5", nullptr, -1}});
    EXPECT_EQ(summary.lines[0].code, 1);
    EXPECT_EQ(summary.sales, Currency(118));
    EXPECT_EQ(summary.commission, money("9,4"));
}

TEST_F(Commission, GoldenPagesOfBothBasesAndOfAnEmptyPeriod) {
    TextReport withCost = commissionTextReport();
    printSalesBasis(withCost, heading(true), sales({}));
    EXPECT_EQ(goldenMismatch(u"comissao_vendas_custo.txt"_s, pagesOf(withCost)), QString());

    TextReport receivedPages = commissionTextReport();
    printReceivedBasis(receivedPages, heading(true), received(april.addDays(-30), april));
    const QByteArray text = pagesOf(receivedPages);
    EXPECT_EQ(goldenMismatch(u"comissao_recebidas.txt"_s, text), QString());
    EXPECT_TRUE(text.contains("Lucro Bruto"));
    EXPECT_FALSE(text.contains("Itens"));

    TextReport empty = commissionTextReport();
    // The day after the April sales has no documents, so this is the report without lines.
    printSalesBasis(empty, heading(), sales({.from = april.addDays(1), .to = april.addDays(1)}));
    EXPECT_EQ(goldenMismatch(u"comissao_vazio.txt"_s, pagesOf(empty)), QString());
}

TEST_F(Commission, TheLastLineRuleAndTotalMoveTogetherToANewPage) {
    CommissionSummary summary;
    for (int i = 0; i < 58; ++i) summary.lines.append({.code = i, .name = u"VENDEDOR %1"_s.arg(i)});
    TextReport report = commissionTextReport();
    printSalesBasis(report, heading(), summary);  // lines 6 to 63, rule 64, total 65
    ASSERT_EQ(report.pageCount(), 2);
    const QStringList second = report.previewPages().at(1).split(u'\n');
    EXPECT_TRUE(second.at(5).contains(u"VENDEDOR 57"_s));
    EXPECT_TRUE(second.at(7).contains(u"Total ......."_s));
}

TEST_F(Commission, RollSummaryBytes) {
    db->execute("update funcionario set fun_nome = 'JOAO DA SILVA SAURO JUNIOR' where fun_codigo = 1");
    const CommissionSummary summary = sales({});
    // The start of the roll depends on this setting, so each value has a golden file of its own.
    for (const int compacta : {0, 1}) {
        ReceiptRoll roll(rollStartByCompacta(compacta));
        writeCommissionRoll(roll, heading(), summary);
        EXPECT_EQ(goldenMismatch(u"bobina_comissao_%1.bin"_s.arg(compacta), roll.bytes()), QString());
    }
    ReceiptRoll roll(rollStartByCompacta(0));
    writeCommissionRoll(roll, heading(), summary);
    // The long name pushes the rest of its line to the right.
    EXPECT_TRUE(
        roll.bytes().contains("01 JOAO DA SILVA SAURO JUNIOR     140,00   73,684%      005\r\n"
                              "02 MARIA                     40,00   21,053%      004\r\n"));
}

class CommissionScreen : public CommissionFixture {
protected:
    void SetUp() override {
        CommissionFixture::SetUp();
        registerSalesReports();
        // Sends the roll to a file in the test database's folder, where rollWritten() reads it
        // back.
        gBobina = QDir(database.folder()).filePath(u"bobina.txt"_s);
    }
    // A file never written reads as empty, which the test of the cancelled dialog relies on.
    QByteArray rollWritten() const {
        QFile file(gBobina);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

TEST_F(CommissionScreen, TheMenuOpensItAndTheRollSummaryGoesToTheReceiptPrinter) {
    const MenuEntry* entry = menuEntry(u"Comissões dos Vendedores"_s);
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->screen(), u"Tfrmcomiss"_s);
    EXPECT_TRUE(isScreenRegistered(entry->screen()));
    FormHandle<Tfrmcomiss> form = openScreen<Tfrmcomiss>();
    setTypedDate(form->JvDateEdit1, april);
    setTypedDate(form->JvDateEdit2, april);
    form->CheckBox1->setChecked(true);
    saveScreenshot(*form, u"tfrmcomiss"_s);
    // Set before the click, since the expected first bytes of the roll belong to this setting.
    gCompacta = 2;
    form->btnimprimirClick();
    const QByteArray roll = rollWritten();
    EXPECT_TRUE(roll.startsWith("\x0f\r\nLOJA UM"));
    EXPECT_TRUE(roll.contains("02 MARIA"));
}

// CheckBox1 is ticked as in the roll test, but with CheckBox3 the printer dialog comes up instead.
// It is cancelled, and the roll file has to stay empty.
TEST_F(CommissionScreen, TheReceivedBasisIgnoresTheRollAndACancelledDialogPrintsNothing) {
    FormHandle<Tfrmcomiss> form = openScreen<Tfrmcomiss>();
    setTypedDate(form->JvDateEdit1, april);
    setTypedDate(form->JvDateEdit2, april);
    form->dblvendedor->setCurrentIndex(0);
    form->CheckBox1->setChecked(true);
    form->CheckBox3->setChecked(true);
    // Has to exist before the click, which would otherwise meet the dialog without an answer.
    ScriptedDialogs answers{Answer::Cancel};
    form->btnimprimirClick();
    ASSERT_EQ(answers.shown().size(), 1u);
    EXPECT_EQ(answers.shown()[0].kind, DialogKind::Printer);
    EXPECT_TRUE(rollWritten().isEmpty());
}

}  // namespace
