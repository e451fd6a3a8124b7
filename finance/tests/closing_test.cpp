/*
 * Checks the closing of a cashier's shift from stored rows to its figures, its roll, its A4 pages
 * and the screen that prints them. SetUp writes sales, payment lines, receipts, supplier payments
 * and cash movements, mixing rows that count with rows that must stay out. load() turns them into
 * a CashClosing, which the roll and page tests pass to closingRollLines and closingPages. The
 * screen tests go through Tfrmrelcaixa instead, listing the day's shifts before choosing one. Most
 * expected amounts are sums over the SetUp rows, so a changed row there reaches several tests.
 */
#include "app/datamodule.h"
#include "app/settings.h"
#include "app/testing/reportsheet.h"
#include "finance/cashclosing.h"
#include "finance/frmrelcaixa.h"
#include "finance/tests/financefixture.h"
#include "platform/db/dataset.h"
#include "platform/db/firebirdconnection.h"
#include "platform/report/pagemodel.h"
#include "platform/report/reportpreview.h"
#include "platform/testing/screenshot.h"
#include "platform/testing/scripteddialogs.h"
#include "platform/testing/scriptedmodals.h"
#include "platform/testing/shopclockat.h"
#include "platform/ui/maskedit.h"
#include "reportkit/filterboxes.h"
#include "reportkit/receiptroll.h"
#include "platform/testing/golden.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// One shift (cashier 7, number 2) on two terminals, with hand-computed totals.
class Closing : public FinanceFixture {
protected:
    // The closing's rules on rows of the test's own making.
    Closing() { leaveBooksUnchecked(); }
    // Rows that must be left out carry large amounts such as 500, 888 or 999, so one counted by
    // mistake shows at once in a total. Form 1, DINHEIRO in the expected lists, is not added here.
    void SetUp() override {
        start(3);
        addForm(2, u"CARTAO"_s, u"S"_s, u"N"_s);
        addForm(3, u"CONDICIONAL"_s, u"C"_s, u"N"_s);
        addForm(4, u"CREDIARIO"_s, u"N"_s, u"S"_s);
        addForm(5, u"CHEQUE"_s, u"N"_s, u"N"_s);
        addClient(20, u"ANA"_s);
        addClient(21, u"BRUNO"_s);
        addSupplier(8, u"PAPELARIA"_s);
        addShift(today, 3, 2, 7, 100);
        addShift(today, 4, 2, 7, 30);
        // Another shift of the same cashier and day. The screen lists it, making three rows, but
        // the closing of shift 2 must not take it in.
        addShift(today, 3, 1, 7, 0);

        sale(10, 1, 100);  // cash 60 + card 40
        line(10, 1, 1, 60);
        line(10, 2, 2, 40);
        sale(11, 3, 75);  // conditional: listed by its total, out of the totals
        // Cancelled, so its 500 must not reach the sales.
        sale(12, 1, 500, today, 2, u"O"_s, true);
        line(12, 1, 1, 500);
        // Belongs to shift 1, so it stays out of the closing of shift 2.
        sale(13, 1, 999, today, 1);
        line(13, 1, 1, 999);
        // Another kind of sale that still counts: cash sales are 60 + 20 = 80.
        sale(14, 1, 20, today, 2, u"S"_s);
        line(14, 1, 1, 20);

        // Earlier sales whose receivables the shift received.
        sale(20, 4, 200, today.addDays(-10));
        line(20, 4, 1, 100);
        line(20, 4, 2, 100);  // two payment lines: the receipt still counts once
        sale(21, 4, 25, today.addDays(-3));
        line(21, 4, 1, 25);
        sale(22, 1, 888, today.addDays(-2));
        line(22, 1, 1, 888);  // settled at once: not a receipt
        receipt(20, 20, 50, 1, today.addDays(-10));
        receipt(0, 21, 30, 1, today.addDays(-5));  // a payment row with no document
        receipt(21, 20, 25, 5, today.addDays(-3));  // a cheque: only in the totals by form
        // Same document, client and day as the 50 received above, but with the holder Entrada,
        // which keeps its 999 out of the receipts.
        receipt(20, 20, 999, 1, today.addDays(-10), u"Entrada"_s);
        receipt(22, 20, 888, 1, today.addDays(-2));

        // Only the payment marked S came out of the cash, so the payments total is 15 and not 515.
        payable(1, 15, u"S"_s);
        payable(2, 500, u"N"_s);
        // The two movements sit on different terminals of the same shift, and the closing gathers
        // both: 10 - 40 = -30.
        movement(3, u"TROCO"_s, 10);
        movement(4, u"SANGRIA"_s, -40);
    }
    // An invalid date means today. The insert leaves cax_data out; the test of the recalled order
    // sets it with its own update.
    void sale(int number, int form, int total, const QDate& date = {}, int shift = 2, const QString& kind = u"O"_s,
              bool cancelled = false) {
        db->execute(
            u"insert into orcamento (emp_codigo, orc_numero, orc_data, orc_pedido, orc_tipo, orc_caixa, cax_turno, "
            "orc_formapg, onf_total, orc_datacancel) values (1, :n, :d, :n, :k, 7, :s, :f, :t, :c)"_s,
            {{u"n"_s, number},
             {u"d"_s, date.isValid() ? date : today},
             {u"k"_s, kind},
             {u"s"_s, shift},
             {u"f"_s, form},
             {u"t"_s, total},
             {u"c"_s, cancelled ? QVariant(today) : QVariant()}});
    }
    // Writes one payment line of a sale, with the same amount in opg_valor and opg_real. A sale
    // split over several forms needs a different order number for each line.
    void line(int number, int form, int order, int real) {
        db->execute(
            u"insert into orcapg (emp_codigo, orc_numero, fpg_codigo, opg_ordem, opg_valor, opg_real) "
            "values (1, :n, :f, :o, :r, :r)"_s,
            {{u"n"_s, number}, {u"f"_s, form}, {u"o"_s, order}, {u"r"_s, real}});
    }
    // Stores an entry fully paid today in shift 2, with debit equal to credit and the due date
    // equal to the issue date. Document 0 is stored as null, meaning no sale behind the entry, and
    // an empty holder is null too.
    void receipt(int document, int client, int credit, int form, const QDate& issued, const QString& holder = {}) {
        db->execute(
            u"insert into receber (emp_codigo, ctr_lcto, orc_numero, cli_codigo, ctr_debito, ctr_credito, ctr_data, "
            "ctr_vencto, ctr_pgto, cax_codigo, cax_turno, fpg_codigo, ctr_titular) "
            "values (1, 99999999, :o, :c, :v, :v, :e, :e, :p, 7, 2, :f, :h)"_s,
            {{u"o"_s, document ? QVariant(document) : QVariant()},
             {u"c"_s, client},
             {u"v"_s, credit},
             {u"e"_s, issued},
             {u"p"_s, today},
             {u"f"_s, form},
             {u"h"_s, holder.isEmpty() ? QVariant() : QVariant(holder)}});
    }
    // Stores a supplier debt paid in full today within shift 2; fromCash tells whether the money
    // left the drawer.
    void payable(int entry, int credit, const QString& fromCash) {
        db->execute(
            u"insert into pagar (emp_codigo, ctp_lcto, for_codigo, ctp_debito, ctp_credito, ctp_dtpg, cax_codigo, "
            "cax_turno, ctp_docaixa, ctp_obsv) values (1, :l, 8, :c, :c, :d, 7, 2, :s, 'LUZ')"_s,
            {{u"l"_s, entry}, {u"c"_s, credit}, {u"d"_s, today}, {u"s"_s, fromCash}});
    }
    void movement(int terminal, const QString& destination, int value) {
        db->execute(
            u"insert into caixamov (cax_data, cax_terminal, cax_turno, cax_codigo, cax_seq, cax_destino, cax_valor) "
            "values (:d, :t, 2, 7, 1, :n, :v)"_s,
            {{u"d"_s, today}, {u"t"_s, terminal}, {u"n"_s, destination}, {u"v"_s, value}});
    }
    // Reads the database afresh on each call, so a test can load before and after adding a row and
    // compare the two.
    CashClosing load() { return loadCashClosing(*dmvend->zcon, today, 7, 2); }
};

TEST_F(Closing, TheShiftsFiguresAgainstHandTotals) {
    const CashClosing c = load();
    // Shift 2 was opened on terminals 3 and 4, hence two rows. The assertion stops the test before
    // at(0) could read an empty list.
    ASSERT_EQ(c.shifts.size(), 2);
    EXPECT_EQ(c.shifts.at(0).opening, Currency(100));
    QStringList sales;
    for (const ClosingFormLine& l : c.sales) sales << l.description + u'=' + QString::number(l.total.toDouble());
    EXPECT_EQ(sales, (QStringList{u"CONDICIONAL=75"_s, u"CARTAO=40"_s, u"DINHEIRO=80"_s}));
    // 40 + 80. The conditional 75 is listed among the sales but not added.
    EXPECT_EQ(c.salesTotal(), Currency(120));
    QStringList receipts;
    for (const ClosingFormLine& l : c.receipts)
        receipts << l.description + u'=' + QString::number(l.total.toDouble()) + u'/' + l.client;
    // Receipts are split by form and client, so ANA's cheque and cash are separate lines. Sale 20
    // has two payment lines, yet its receipt shows 50 and not 100.
    EXPECT_EQ(receipts, (QStringList{u"CHEQUE=25/ANA"_s, u"DINHEIRO=50/ANA"_s, u"DINHEIRO=30/BRUNO"_s}));
    // Only the cash receipts, 50 + 30; the cheque of 25 is listed but not added.
    EXPECT_EQ(c.receiptsTotal(), Currency(80));
    EXPECT_EQ(c.paymentsTotal(), Currency(15));
    ASSERT_EQ(c.movements.size(), 2);
    EXPECT_EQ(c.movements.at(0).destination, u"TROCO"_s);  // highest value first
    // 100 + cash sales 80 + cash receipts 80 - payments 15 + movements (10 - 40)
    EXPECT_EQ(c.cashTotal(Currency(100)), Currency(215));
    QStringList forms;
    for (const auto& [description, value] : c.totalsByForm)
        forms << description + u'=' + QString::number(value.toDouble());
    // Cash joins sales and receipts, 80 + 80 = 160. The conditional sale and the cheque appear
    // here although the totals above leave them out.
    EXPECT_EQ(forms, (QStringList{u"CONDICIONAL=75"_s, u"CARTAO=40"_s, u"DINHEIRO=160"_s, u"CHEQUE=25"_s}));
}

// An entry typed on the client account and paid in part in cash the same
// day: no sale settled it, so it is money the shift took.
TEST_F(Closing, AnEntryOfNoDocumentPaidTheDayItWasTypedIsAReceipt) {
    const Currency before = load().receiptsTotal();
    // No document, and issued and paid on the same day: the absent sale is what sets it apart from
    // a sale settled at once.
    receipt(0, 21, 40, 1, today);
    EXPECT_EQ(load().receiptsTotal(), before + Currency(40));
    // The 215 of the SetUp rows plus the 40 just received.
    EXPECT_EQ(load().cashTotal(Currency(100)), Currency(255));
}

// A recalled order closed again keeps the day it was first closed on: its
// cash is in the drawer of the shift that closed it, and no other closing
// counted it.
TEST_F(Closing, ASaleKeepingAnEarlierDayCountsInTheShiftThatClosedIt) {
    const Currency before = load().salesTotal();
    sale(30, 1, 45, today.addDays(-3));
    line(30, 1, 1, 45);
    // The sale date stays three days back while cax_data names the day of the closing shift.
    db->execute(u"update orcamento set cax_data = :d where orc_numero = 30"_s, {{u"d"_s, today}});
    EXPECT_EQ(load().salesTotal(), before + Currency(45));
    // The earlier day must show nothing, otherwise the 45 would count in two closings.
    EXPECT_EQ(loadCashClosing(*dmvend->zcon, today.addDays(-3), 7, 2).salesTotal(), Currency());
}

TEST_F(Closing, TheRollText) {
    gCompacta = 1;
    ReceiptRoll roll(closingRollStart(gCompacta));
    for (const QString& l : closingRollLines(load(), u"LOJA EXEMPLO"_s, QDateTime(QDate(2026, 3, 14), QTime(18, 0))))
        roll.line(l);
    QByteArray bytes = roll.bytes();
    // The shift's date follows the test's day, so it is replaced before the comparison. The
    // placeholder is as long as a date, which keeps the columns aligned.
    bytes.replace(today.toString(u"dd/MM/yyyy"_s).toLatin1(), "DD/MM/AAAA");
    EXPECT_EQ(goldenMismatch(u"closing_roll.txt"_s, bytes), QString());
    // Values 0 and 9 of the setting yield no start bytes, unlike the 1 used above.
    EXPECT_TRUE(closingRollStart(0).isEmpty());
    EXPECT_TRUE(closingRollStart(9).isEmpty());
}

TEST_F(Closing, TheA4ReportRepeatsItsSectionsPerShiftRow) {
    const PageModel pages = closingPages(load(), u"LOJA EXEMPLO"_s);
    QStringList texts;
    for (const Page& page : pages.pages) texts += page.texts();
    // One set of sections for each of the two terminals of shift 2.
    EXPECT_EQ(texts.count(u"Total das Vendas"_s), 2);
    EXPECT_TRUE(texts.contains(u"Caixa de %1 - Turno: 2 - CAIXA SETE"_s.arg(today.toString(u"dd/MM/yyyy"_s))));
    EXPECT_TRUE(texts.contains(u"215,00"_s));  // opening 100
    // Each terminal's total starts from its own opening: 30 + 80 + 80 - 15 - 30 = 145, against 215
    // with an opening of 100.
    EXPECT_TRUE(texts.contains(u"145,00"_s));  // opening 30
    EXPECT_TRUE(texts.contains(u"Pagamento a Fornecedores"_s));
    EXPECT_TRUE(texts.contains(u"160,00"_s));
    ReportPreview preview(pages);
    saveScreenshot(preview, u"frmcaixafr"_s);
}

TEST_F(Closing, TheScreenPrintsTheChosenShiftToTheRoll) {
    // Sends the roll to a file in the test database's folder, where the test can read it back.
    gBobina = QDir(database.folder()).filePath(u"bobina.txt"_s);
    FormHandle<Tfrmrelcaixa> form(new Tfrmrelcaixa);
    showScreen(*form);
    setTypedDate(form->edtdata, today);
    // The exit handler is called directly; it lists the shifts of the typed day, which the next
    // steps depend on.
    form->edtdataExit();
    ASSERT_EQ(form->tblcaixa->recordCount(), 3);
    // Picks the terminal that opened with 30. The roll is still expected to contain 215,00, the
    // total reckoned from terminal 3's opening of 100.
    form->tblcaixa->locate({u"CAX_TERMINAL"_s, u"CAX_TURNO"_s}, {4, 2});
    form->chkbobina->setChecked(true);
    form->btnimprimir->click();
    QFile roll(gBobina);
    ASSERT_TRUE(roll.open(QIODevice::ReadOnly));
    EXPECT_TRUE(roll.readAll().contains("TOTAL DO CAIXA       215,00"));
    roll.close();
    // Printed in the shop's evening or the first hour of its next day, on a
    // computer kept on UTC or a terminal in Tokyo: the roll says the shop's time.
    onEachShopClock([&](const ShopClockCase& c) {
        // Removing the previous roll ensures that each clock case reads only what it printed
        // itself.
        QFile::remove(gBobina);
        form->btnimprimir->click();
        ASSERT_TRUE(roll.open(QIODevice::ReadOnly));
        const QByteArray printed = roll.readAll();
        roll.close();
        EXPECT_TRUE(printed.contains(c.shopInstant.toString(u"dd/MM/yyyy hh:mm"_s).toLatin1()))
            << printed.left(120).toStdString();
    });
    form->chkbobina->setChecked(false);
    {
        // With the roll box unticked the button opens a modal preview. The scripted step closes
        // it, as the click would otherwise not return.
        ScriptedModals modals{modalStep<ReportPreview>([](ReportPreview& preview) { preview.close(); })};
        form->btnimprimir->click();
    }
    saveScreenshot(*form, u"frmrelcaixa"_s);
}

// A sale of thousands: the A4 closing's form lines carry their thousands
// separators as its totals do, as the PDF saved from its preview reads.
TEST_F(Closing, FormLinesCarryThousandsAsTheTotalsDo) {
    sale(15, 1, 4999);
    line(15, 1, 1, 4999);
    FormHandle<Tfrmrelcaixa> form(new Tfrmrelcaixa);
    showScreen(*form);
    setTypedDate(form->edtdata, today);
    form->edtdataExit();
    form->tblcaixa->locate({u"CAX_TERMINAL"_s, u"CAX_TURNO"_s}, {4, 2});
    QTemporaryDir dir;
    const QString pdf = dir.filePath(u"caixa.pdf"_s);
    {
        // The PDF has to be saved while the modal preview is open, so this happens inside the
        // scripted step; the text is read once the click has returned.
        ScriptedModals modals{modalStep<ReportPreview>([&](ReportPreview& p) { saveFromPreview(p, pdf); })};
        QTest::mouseClick(form->btnimprimir, Qt::LeftButton);
    }
    const QString printed = pdfText(pdf);
    EXPECT_TRUE(printed.contains(u"5.079,00"_s)) << printed.toStdString();  // 60 + 20 + 4 999 in cash
    // Matches four digits in a row before the decimal comma: 4999,00 is caught, while 4.999,00 has
    // only three digits after its point and passes.
    static const QRegularExpression unseparated(u"\\d{4},\\d{2}"_s);
    EXPECT_FALSE(printed.contains(unseparated)) << printed.toStdString();
}

// "Imprimir" before a day's shifts are listed says what is missing.
TEST_F(Closing, PrintingWithNoShiftChosenSaysSo) {
    // No date is typed, so no shift has been listed when the button is clicked.
    FormHandle<Tfrmrelcaixa> form(new Tfrmrelcaixa);
    showScreen(*form);
    ScriptedDialogs answers{Answer::Ok};
    form->btnimprimir->click();
    // Exactly one message is expected, and the assertion protects the front() calls below.
    ASSERT_EQ(answers.texts().size(), 1);
    EXPECT_TRUE(answers.texts().front().startsWith(u"Escolha o turno do caixa"_s))
        << answers.texts().front().toStdString();
}

}  // namespace
