/*
 * Builds receipts from fixed data and compares the result with golden files or literal sentences.
 * Text receipts start as lines from a layout function, pass through writeReceiptText to a port
 * name, and land in a temporary file that PortMap puts behind that name, where written() reads
 * them back. The A4 receipt is checked through the sentence of body() and, in one test, through
 * the text taken out of the PDF made from pages().
 */
#include "finance/receipts/frmrecibo.h"
#include "finance/receipts/receiptlayouts.h"
#include "finance/receipts/receiptoutput.h"
#include "platform/device/mp2032.h"
#include "platform/device/portmap.h"
#include "platform/report/pdfexport.h"
#include "platform/testing/amounts.h"
#include "platform/testing/golden.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace {

const ReceiptCompany company{
    u"LOJA SOL"_s,           u"SOL"_s,    u"RUA DAS FLORES"_s, u"12"_s,       u"CENTRO"_s, u" 3333-4444 "_s,
    u"12.345.678/0001-90"_s, u"ISENTO"_s, u"VOLTE SEMPRE"_s,   u"CURITIBA"_s, u"PR"_s};

class ReceiptOutput : public ::testing::Test {
protected:
    // The three members depend on each other in this order: path is made inside dir, and ports
    // maps LPT1 to path.
    QTemporaryDir dir;
    QString path = dir.filePath(u"bobina.txt"_s);
    PortMap ports{{{u"LPT1"_s, u"file:"_s + path}}};
    QByteArray written() {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

// The last amount is the running balance, credits less debits: 100 - 100 = 0, then 60 - 100 = -40,
// then -40 - 1.100 = -1.140. The entry with nothing credited has a null first date.
const QList<AccountLine> account{
    {u"1/3"_s, {2026, 1, 10}, {2026, 1, 10}, money("100,00"), money("100,00"), money("0")},
    {u"2/3"_s, {2026, 2, 11}, {2026, 2, 10}, money("100,00"), money("60,00"), money("-40,00")},
    {u"3/3"_s, {}, {2026, 3, 10}, money("1.100,00"), money("0"), money("-1.140,00")},
};

// Ten letters are left after trimming, so (40 - 10) / 2 = 15 blanks go on each side. A text longer
// than 40 is neither cut nor padded.
TEST(ReceiptLayoutsTest, CentresIn40) {
    EXPECT_EQ(centredIn40(u" ABCDEFGHIJ "_s), QString(15, u' ') + u"ABCDEFGHIJ"_s + QString(15, u' '));
    EXPECT_EQ(centredIn40(QString(50, u'X')), QString(50, u'X'));
}

TEST_F(ReceiptOutput, TheNarrowReceiptIsWrittenOncePerCopyEachWithThePaperCut) {
    const QStringList lines =
        narrowReceipt(company, u"10 - MARIA DA SILVA"_s, money("150,00"), {2026, 3, 20}, money("-1.140,00"), 2);
    writeReceiptText(ports, u" LPT1 "_s, lines, 2, true);
    EXPECT_EQ(goldenMismatch(u"narrowreceipt.txt"_s, written()), QString());
}

TEST_F(ReceiptOutput, TheWideReceiptCarriesTheStatementFromItsEntry) {
    writeReceiptText(ports, u"LPT1"_s, wideReceipt(company, u"10 - MARIA"_s, account, 1, u"epsonx"_s, true, 1), 1,
                     false);
    EXPECT_EQ(goldenMismatch(u"widereceipt.txt"_s, written()), QString());
    const QStringList short_ = wideReceipt(company, u"10 - MARIA"_s, account, 1, u"x"_s, false, 0);
    EXPECT_EQ(short_.front(), u"\x12\x1bM\x0f"_s);
    EXPECT_FALSE(short_.join(u'\n').contains(u"Demonstrativo"_s));
}

TEST_F(ReceiptOutput, TheBalanceReceiptOfASelectionTakesTheAmountAsWhatWasOwed) {
    writeReceiptText(ports, u"LPT1"_s, balanceReceipt(company, u"10 - MARIA"_s, {}, money("300,00"), {2026, 3, 20}), 1,
                     false);
    EXPECT_EQ(goldenMismatch(u"balancereceipt.txt"_s, written()), QString());
}

TEST_F(ReceiptOutput, TheStatementRunsFromTheCurrentEntry) {
    writeReceiptText(ports, u"LPT1"_s, rollStatement(company, u"10 - MARIA"_s, account, 1, 0), 1, true);
    EXPECT_EQ(goldenMismatch(u"rollstatement.txt"_s, written()), QString());
}

TEST_F(ReceiptOutput, TheBematechLibraryGetsEveryLineOrSaysItCannotStart) {
    Mp2032 library(ports);
    EXPECT_TRUE(printThroughBematech(library, u"LPT1"_s, {u"LINHA 1"_s, u"LINHA 2"_s}));
    const QByteArray bytes = written();
    EXPECT_TRUE(bytes.startsWith("\x1b@"));
    EXPECT_LT(bytes.indexOf("LINHA 1\n"), bytes.indexOf("LINHA 2\n"));
    // The order check alone would pass with LINHA 1 absent, since indexOf gives -1 then; this one
    // demands that it is there, after the opening bytes.
    EXPECT_GT(bytes.indexOf("LINHA 1\n"), 0);

    Mp2032 unreachable(PortMap({{u"USB"_s, u"/nonexistent/folder/port"_s}}));
    EXPECT_FALSE(printThroughBematech(unreachable, u"USB"_s, {u"LINHA 1"_s}));
}

}  // namespace

namespace {

// Needs pdftotext on the PATH; the argument - sends its text to standard output. simplified()
// turns line breaks into single blanks, so a sentence wrapped on the page is still found by
// contains().
QString pdfText(const PageModel& pages, const QTemporaryDir& dir) {
    const QString pdf = dir.filePath(u"recibo.pdf"_s);
    EXPECT_TRUE(writePdf(pages, pdf));
    // Kept beside the screenshots, to be looked at.
    if (const QString shots = qEnvironmentVariable("SCREENSHOT_DIR"); !shots.isEmpty())
        QFile::copy(pdf, shots + u"/recibo.pdf"_s);
    QProcess pdftotext;
    pdftotext.start(u"pdftotext"_s, {pdf, u"-"_s});
    pdftotext.waitForFinished();
    return QString::fromUtf8(pdftotext.readAllStandardOutput()).simplified();
}

TEST(A4ReceiptTest, TheDownPaymentSentenceNamesTheOrderWhateverItsNumber) {
    A4Receipt receipt{company, u" MARIA DA SILVA "_s, money("300,00"), u"Entrada"_s, money("150,50"), {2026, 3, 20},
                      0,       {2026, 3, 25}};
    // Two amounts are in play: the title prints the 300,00, the sentence words the credit of
    // 150,50. For a down payment, order 0 is not dropped but printed as 00000.
    const Tfrmrecibo form(receipt);
    EXPECT_EQ(form.body(),
              u"     Recebemos de MARIA DA SILVA a quantia de CENTO E CINQUENTA REAIS E CINQUENTA "
              "CENTAVOS em 20/03/2026 referente a entrada do pedido 00000."_s);
    QTemporaryDir dir;
    const QString text = pdfText(form.pages(), dir);
    EXPECT_TRUE(text.contains(u"RECIBO - R$ 300,00"_s)) << text.toStdString();
    EXPECT_TRUE(text.contains(u"referente a entrada do pedido 00000."_s)) << text.toStdString();
    EXPECT_TRUE(text.contains(u"CNPJ: 12.345.678/0001-90 - Inscrição Estadual: ISENTO"_s)) << text.toStdString();
    EXPECT_TRUE(text.contains(u"CURITIBA, 25 de Março de 2026"_s)) << text.toStdString();
}

TEST(A4ReceiptTest, AnInstalmentOrAnAmountWithoutDocument) {
    A4Receipt receipt{company, u"ANA"_s, money("80,00"), u"2/3"_s, money("100,00"), {2026, 3, 20}, 42};
    EXPECT_EQ(Tfrmrecibo(receipt).body(),
              u"     Recebemos de ANA a quantia de CEM REAIS em 20/03/2026 referente a "
              "parcela 2/3 do pedido 00042."_s);
    // Without an order the document 2/3 is ignored: the sentence words the amount, 80,00, instead
    // of the credit, 100,00, and is dated with today.
    receipt.order = 0;
    receipt.today = {2026, 3, 21};
    EXPECT_EQ(Tfrmrecibo(receipt).body(), u"     Recebemos de ANA a quantia de OITENTA REAIS em 21/03/2026."_s);
}

TEST(A4ReceiptTest, AReceiptWordingANegativeAmountIsRefused) {
    struct Case {
        const char* amount;
        const char* credit;
        int order;
        bool refused;
    };
    const Case cases[] = {
        {"-20,00", "0", 0, true},  // money given back
        {"80,00", "-100,00", 42, true},  // the entry's credit is worded
        {"80,00", "-100,00", 0, false},  // the amount is
        {"80,00", "100,00", 42, false},
    };
    for (const Case& c : cases) {
        // hasNegativeAmount() has to judge the figure that body() words: here the credit when
        // there is an order, the amount when there is none. So a credit of -100,00 is refused with
        // order 42 and passes with order 0.
        const A4Receipt receipt{company, u"ANA"_s, money(c.amount), u"2/3"_s, money(c.credit), {2026, 3, 20}, c.order};
        EXPECT_EQ(Tfrmrecibo(receipt).hasNegativeAmount(), c.refused) << c.amount << " " << c.credit;
    }
}

}  // namespace
