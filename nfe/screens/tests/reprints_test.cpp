/*
 * Checks how a stored order is printed again, both as receipt bytes and as a paged text order.
 * order() supplies one complete sale that the tests alter; reprintReceipt turns it, with settings
 * and a fixed date, into a receipt and perhaps a coupon. printed() then builds the bytes expected
 * for these, which are compared with golden files or with what arrives on a pseudo-terminal. The
 * last test leaves the receipt aside and lays the same sale out on the pages of a TextReport.
 */
#include "nfe/screens/reprints.h"

#include "platform/device/tests/pseudoterminal.h"
#include "sales/counter/orderticket.h"
#include "sales/counter/receipttext.h"
#include "platform/testing/golden.h"
#include "platform/textprint/textreport.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <termios.h>

using namespace Qt::StringLiterals;

namespace {

// A Currency counts ten-thousandths, so a cent is 100 units: cents(2000) is 200000 units and
// prints as 20,00.
Currency cents(std::int64_t n) { return Currency::fromUnits(n * 100); }

// Fixed, so that which instalments are still due does not depend on the day the tests run: those
// of order() fall one and two months later.
const QDate today(2027, 3, 5);

// An order of a named customer: a discount, two payments, two instalments.
OrderPrintData order() {
    OrderPrintData s;
    s.fantasia = u"MERCADO BOM"_s;
    s.mensagem = u"Obrigado pela preferência"_s;
    s.descricao = u"MERCADO BOM COMERCIO LTDA"_s;
    s.cgc = u"12.345.678/0001-95"_s;
    s.ie = u"123.456.789.110"_s;
    s.endereco = u"RUA DAS FLORES, 10"_s;
    s.bairro = u"CENTRO"_s;
    s.telefone = u"(11) 5555-0000"_s;
    s.pedido = 123;
    s.numero = 42;
    s.data = QDate(2027, 3, 5);
    s.hora = u"14:30:15"_s;
    s.cliente = 20;
    s.nome = u"JOÃO DA SILVA"_s;
    s.cpf = u"123.456.789-09"_s;
    s.clienteEndereco = u"AV. BRASIL, 500"_s;
    s.clienteTelefone = u"(11) 99999-1234"_s;
    s.vendedor = u"ANA MARIA"_s;
    // The amounts agree with each other: 2 × 25.00 plus 3 × 10.00 is 80.00, less the discount of
    // 10.00 leaves 70.00, paid as 30.00 in cash and 40.00 on credit, which the two instalments of
    // 20.00 split. Keep that balance when changing one of them.
    s.items = {{10, u"ARROZ AGULHINHA 5KG"_s, Currency(2), cents(2500), cents(5000), {}, u"A1"_s},
               {12, u"SABÃO EM PÓ MULTIUSO 1KG LIMÃO"_s, Currency(3), cents(1000), cents(3000), {}, {}}};
    s.desconto = cents(1000);
    s.payments = {{u"DINHEIRO"_s, cents(3000)}, {u"CREDIARIO"_s, cents(4000)}};
    s.instalments = {{QDate(2027, 4, 5), cents(2000), true}, {QDate(2027, 5, 5), cents(2000), true}};
    s.observacoes = u"ENTREGAR A TARDE"_s;
    return s;
}

// The expected stream: the receipt and its cut, then the coupon and a cut of its own. An empty
// coupon adds nothing, not even a second cut.
QByteArray printed(const ReprintReceipt& r, const QString& model) {
    QByteArray bytes = receiptBytes(r.receipt) + paperCut(model);
    if (!r.coupon.isEmpty()) bytes += receiptBytes(r.coupon) + paperCut(model);
    return bytes;
}

TEST(Reprint, ReceiptsMatchTheirGoldenBytes) {
    OrderPrintData quote = order();
    quote.pedido = 0;
    quote.cliente = 1;
    quote.twoColumns = false;
    struct Case {
        const char* file;
        OrderPrintData document;
        ReprintSettings settings;
        QString model;
    };
    const Case cases[] = {
        {"order_compacta0_troca7_elgin.bin", order(), {.compacta = 0, .troca = 7}, u"ELGIN"_s},
        {"quote_compacta2_epson.bin", quote, {.compacta = 2, .troca = 7}, u"EPSON"_s},
    };
    for (const Case& c : cases) {
        const ReprintReceipt r = reprintReceipt(c.document, c.settings, today);
        // goldenMismatch gives an empty text when the bytes agree, so comparing with one makes a
        // failure print what it returned.
        EXPECT_EQ(goldenMismatch(QString::fromLatin1(c.file), printed(r, c.model)), QString());
    }
}

TEST(Reprint, ALoneInstalmentDueYesterdayPrintsNoBlock) {
    OrderPrintData document = order();
    // Captures the document by reference, so the second call sees the instalments replaced in
    // between.
    const auto block = [&] {
        return reprintReceipt(document, {}, today).receipt.contains(u"Vencimento    Valor  Vencimento    Valor"_s);
    };
    // The two future instalments must print the heading first; otherwise a changed heading text
    // would let the check for its absence pass.
    EXPECT_TRUE(block());
    document.instalments = {{today.addDays(-1), cents(2000), true}};
    EXPECT_FALSE(block());
}

TEST(Reprint, TiraAcentosTouchesOnlyItsTwentyEightLetters) {
    EXPECT_EQ(TiraAcentos(u"àâêôûãõáéíóúçüÀÂÊÔÛÃÕÁÉÍÓÚÇÜ"_s), u"aaeouaoaeioucuAAEOUAOAEIOUCU"_s);
    // Accented letters and signs outside the set come back unchanged rather than being dropped or
    // replaced.
    EXPECT_EQ(TiraAcentos(u"è Ñ º"_s), u"è Ñ º"_s);
}

// A receipt printer on a pseudo-terminal keeps each opening of the port; a
// port that fails stops the print.
TEST(Reprint, TheCouponFollowsTheReceiptEachWithItsCut) {
    PseudoTerminal printer;
    {
        const int fd = ::open(printer.slaveName().toLocal8Bit().constData(), O_RDWR | O_NOCTTY);
        termios mode{};
        tcgetattr(fd, &mode);
        // Raw mode turns off the terminal's output processing, which could otherwise put a
        // carriage return before a line feed and spoil the comparison byte by byte.
        cfmakeraw(&mode);
        tcsetattr(fd, TCSANOW, &mode);
        ::close(fd);
    }
    const ReprintReceipt r = reprintReceipt(order(), {.troca = 7}, today);
    ASSERT_FALSE(r.coupon.isEmpty());
    QTemporaryDir folder;
    writeReprint(r, printer.slaveName(), u"BEMATECH"_s);
    EXPECT_EQ(printer.readAvailable(), printed(r, u"BEMATECH"_s));
    // The folder has no "nao" inside it, so the port cannot be opened, and the error has to reach
    // the caller.
    EXPECT_THROW(writeReprint(r, folder.filePath(u"nao/existe"_s), u"BEMATECH"_s), std::runtime_error);
}

TEST(Reprint, TheTextOrderRunsOnPagesOf33LinesForOrderKind1) {
    EXPECT_EQ(reprintReportSettings(1).pageLines, 33);
    EXPECT_EQ(reprintReportSettings(0).pageLines, 66);
    OrderPrintData document = order();
    document.items.clear();
    // Thirty items overflow one page of 33 lines: the items start at index 12 of the first page
    // and end at index 31, which makes 20, and item 21 opens the second page's list.
    for (int i = 1; i <= 30; ++i)
        document.items.push_back(
            {i, u"ITEM %1"_s.arg(i, 2, 10, QChar(u'0')), Currency(1), cents(100), cents(100), {}, {}});
    const ReprintCustomer customer{u"ZEZINHO"_s, u"12"_s,       u"01001-000"_s, u"12.345.678/0001-95"_s,
                                   u"VAREJO"_s,  u"CREDIARIO"_s};
    TextReport report(reprintReportSettings(1));
    CorpoPedido(report, document, customer);
    ASSERT_EQ(report.pageCount(), 2);
    // value() gives an empty text past the end of a list, so a page that comes out short fails an
    // expectation instead of stopping the test program.
    const QStringList first = report.previewPages().value(0).split(u'\n');
    const QStringList second = report.previewPages().value(1).split(u'\n');
    EXPECT_EQ(first.value(1).mid(112), u"Pedido ....:000123"_s);
    // The customer number is padded to six digits and the name loses its tilde on this report.
    EXPECT_EQ(first.value(4), u"  Cliente.:000020-JOAO DA SILVA - ZEZINHO"_s);
    EXPECT_EQ(first.value(5), u"  Endereco:AV. BRASIL, 500  12 CEP:01001-000  VAREJO"_s);
    EXPECT_EQ(first.value(8), u"  CNPJ....:12.345.678/0001-95"_s);
    EXPECT_TRUE(first.value(12).startsWith(u"  1       ITEM 01"_s));
    EXPECT_EQ(first.size(), 32);  // items up to line 32: the page is full at 33
    EXPECT_TRUE(first.value(31).startsWith(u"  20      ITEM 20"_s));
    EXPECT_FALSE(second.join(u'\n').contains(u"Cliente.:"_s));  // the customer on the first page only
    EXPECT_TRUE(second.value(5).startsWith(u"  Codigo  Descricao"_s));
    EXPECT_TRUE(second.value(7).startsWith(u"  21      ITEM 21"_s));
    // The payments follow the last item, so their title is searched for and the lines after it are
    // read relative to it. A title not found gives -1, which the assertion stops before it is used
    // as an offset.
    const int title = int(second.indexOf(QRegularExpression(u"^  P A G A M E N T O S.*"_s)));
    ASSERT_GT(title, 0);
    EXPECT_TRUE(second.value(title).contains(u"Total da Solicitacao:"_s));
    EXPECT_TRUE(second.value(title + 2).startsWith(u"  05/04/2027               20,00"_s));
    EXPECT_EQ(second.value(title + 4), u"  Assinatura:___________________________"_s);
    EXPECT_EQ(second.value(title + 6).mid(2), u"Observacoes:"_s + QString(11, u' ') + u"ENTREGAR A TARDE"_s);
}

}  // namespace
