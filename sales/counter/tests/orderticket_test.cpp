/*
 * Checks the printed sale documents line by line: which print a company gets, the narrow ticket,
 * and the wide text order with its two-copy variant. Tests start from one sample sale, change the
 * fields their case needs, print into a text report and compare the preview text at fixed lines
 * and columns. Lines taken from the split page count from 0, while columns count from 1. Positions
 * depend on what was printed above them, so a line added or dropped in a layout shifts the
 * expectations after it.
 */
#include "sales/counter/orderticket.h"

#include "platform/testing/amounts.h"
#include "platform/textprint/textreport.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

TEST(CounterPrintRoute, ByTheCompanysKindAndThePrinterModel) {
    // Both arguments decide: kind 3 prints a ticket on the LX but a receipt on the EPSON.
    EXPECT_EQ(counterPrintFor(2, u"LX"_s), CounterPrint::A4);
    EXPECT_EQ(counterPrintFor(3, u"LX"_s), CounterPrint::Ticket);
    EXPECT_EQ(counterPrintFor(1, u"LX"_s), CounterPrint::Ticket);
    EXPECT_EQ(counterPrintFor(3, u"EPSON"_s), CounterPrint::Receipt);
    EXPECT_EQ(counterPrintFor(0, u"EPSON"_s), CounterPrint::TextOrder);
}

// Products come to 30 + 20 = 50 and the discount of 5 leaves 45. No order number is set, so it
// prints as a quote until a test fills in pedido.
OrderPrintData sample() {
    OrderPrintData t;
    t.fantasia = u"MERCADO BOM"_s;
    t.telefone = u"(11) 5555-0000"_s;
    t.numero = 42;
    t.data = QDate(2027, 3, 5);
    t.cliente = 1;
    t.nome = u"CONSUMIDOR"_s;
    t.items = {{10, u"ARROZ"_s, Currency(2), cents(1500), cents(3000)},
               {11, u"FEIJAO"_s, Currency(1), cents(2000), cents(2000)}};
    t.desconto = cents(500);
    return t;
}

// A printed line: each text from its column (from 1).
QString at(std::initializer_list<std::pair<int, QString>> texts) {
    QString line;
    // Padding does not cut: a text that runs past the next column pushes the following one to the
    // right.
    for (const auto& [column, text] : texts) line = line.leftJustified(column - 1, u' ') + text;
    return line;
}

QStringList lines(const OrderPrintData& ticket) {
    // The whole ticket comes back as one page despite the page length of 1, so a test can index
    // all its lines from page 0.
    TextReport report({.pageLines = 1, .columns = 60});
    umavia(report, ticket);
    return report.previewPages().value(0).split(u'\n');
}

TEST(CounterTicket, AQuoteWithADiscount) {
    const QStringList text = lines(sample());
    EXPECT_EQ(text.value(2).trimmed(), u"Orcamento:000042 05/03/2027"_s);
    EXPECT_EQ(text.value(3), u"     "_s + QString(48, u'-'));
    EXPECT_EQ(text.value(4).trimmed(), u"Cliente 000001  CONSUMIDOR"_s);
    EXPECT_EQ(text.value(10), u"     000010  ARROZ"_s);
    EXPECT_EQ(text.value(11), at({{18, u"   2,000"_s}, {27, u"  15,0000"_s}, {37, u"   30,00"_s}}));
    EXPECT_EQ(text.value(15), at({{10, u"Tot. Produtos"_s}, {37, u"   50,00"_s}}));
    // The discount line shows a percentage, not money: 5 of 50 is 10,00.
    EXPECT_EQ(text.value(16), at({{10, u"     Desconto"_s}, {37, u"   10,00"_s}}));
    EXPECT_EQ(text.value(17), at({{10, u"Tot. da Venda"_s}, {37, u"   45,00"_s}}));
    EXPECT_EQ(text.size(), 18 + 1 + 13);  // one empty line, then the paper feed
}

TEST(CounterTicket, AnOrderWithChangeAndASignature) {
    OrderPrintData t = sample();
    t.pedido = 7;
    t.desconto = {};
    t.recebido = cents(6000);
    t.troco = cents(1000);
    t.mensagem = u"VOLTE SEMPRE E OBRIGADO PELA PREFERENCIA"_s;
    t.onAccount = true;
    const QStringList text = lines(t);
    EXPECT_EQ(text.value(2).trimmed(), u"Pedido:000007 05/03/2027"_s);
    EXPECT_EQ(text.value(16), at({{10, u"     Recebido"_s}, {37, u"   60,00"_s}}));
    EXPECT_EQ(text.value(17), at({{10, u"        Troco"_s}, {37, u"   10,00"_s}}));
    // The message is wider than the ticket and breaks after PELA; the space before the break stays
    // in the line, hence no trimming here.
    EXPECT_EQ(text.value(19), at({{6, u"VOLTE SEMPRE E OBRIGADO PELA "_s}}));
    EXPECT_EQ(text.value(24).trimmed(), u"Assinatura do Cliente"_s);
}

TEST(CounterTextOrder, FiveInstalmentsInTwoColumnsAndTheClientBlock) {
    OrderPrintData order = sample();
    order.pedido = 7;
    order.descricao = u"MERCADO BOM LTDA"_s;
    order.cpf = u"...-/"_s;  // nothing but punctuation: no CPF line
    // Due on the 5th of April through August, 10,00 each.
    for (int i = 1; i <= 5; ++i) order.instalments.push_back({QDate(2027, 3 + i, 5), cents(1000)});
    order.observacoes = u"ENTREGAR A TARDE\nPORTAO AZUL"_s;
    TextReport report({.pageLines = 1, .columns = 132});
    impedido1(report, order);
    const QStringList text = report.previewPages().value(0).split(u'\n');
    EXPECT_EQ(text.value(0), at({{3, u"MERCADO BOM LTDA"_s}, {115, u"Data: 05/03/2027"_s}}));
    EXPECT_EQ(text.value(1).mid(112), u"Solicitacao:000007"_s);
    EXPECT_EQ(text.value(4), at({{3, u"Cliente :000001-CONSUMIDOR"_s}}));
    EXPECT_TRUE(text.value(5).startsWith(u"  Endereco:"_s));
    // The title shares the line of the net total.
    const int title = int(
        text.indexOf(at({{3, u"P A G A M E N T O S"_s}, {87, u"Total da Solicitação:"_s}, {117, u"      45,00"_s}})));
    // The lines below are found relative to the title, so a missing title (-1) must stop the test
    // here.
    ASSERT_GT(title, 0);
    EXPECT_EQ(text.value(title - 2), at({{87, u"Total dos Produtos:"_s}, {117, u"      50,00"_s}}));
    // The left heading has one more space before Valor than the right one.
    EXPECT_EQ(text.value(title + 1), at({{3, u"Vencimento       Valor"_s}, {49, u"Vencimento      Valor"_s}}));
    EXPECT_EQ(text.value(title + 2),
              at({{3, u"05/04/2027"_s}, {23, u"     10,00"_s}, {49, u"05/05/2027"_s}, {69, u"     10,00"_s}}));
    // Instalments fill row by row, left then right: 1 and 2, 3 and 4, and the fifth alone on the
    // third row.
    EXPECT_EQ(text.value(title + 4), at({{3, u"05/08/2027"_s}, {23, u"     10,00"_s}}));
    EXPECT_EQ(text.value(title + 6), at({{3, u"Assinatura:___________________________"_s}}));
    EXPECT_EQ(text.value(title + 8), at({{3, u"Observacoes:"_s}, {26, u"ENTREGAR A TARDE"_s}}));
    EXPECT_EQ(text.value(title + 9), at({{26, u"PORTAO AZUL"_s}}));

    order.twoColumns = false;
    TextReport single({.pageLines = 1, .columns = 132});
    impedido1(single, order);
    const QStringList one = single.previewPages().value(0).split(u'\n');
    // In a single column the fifth instalment is on the fifth row, two lines further down than
    // before.
    EXPECT_EQ(one.value(title + 6), at({{3, u"05/08/2027"_s}, {23, u"     10,00"_s}}));
}

TEST(CounterTextOrder, SixteenItemsFillAHalfSheetAndTheTotalsGoOnUnderANewHeader) {
    OrderPrintData order = sample();
    order.items.clear();
    for (int i = 1; i <= 16; ++i) order.items.push_back({i, u"ITEM"_s, Currency(1), cents(100), cents(100), {}});
    order.formaPagamento = u"DINHEIRO"_s;
    TextReport report({.pageLines = 46, .columns = 132});
    impedido3(report, order);
    ASSERT_EQ(report.pageCount(), 2);  // the second copy on a sheet of its own
    const QStringList first = report.previewPages().value(0).split(u'\n');
    QList<int> headers, totals;
    for (int i = 0; i < first.size(); ++i) {
        if (first[i].contains(u"Cond.Pag:DINHEIRO"_s)) headers << i + 1;
        if (first[i].contains(u"Total dos Produtos:"_s)) totals << i + 1;
    }
    // Counted from 1: the header comes back 25 lines later, at the start of the second half of the
    // sheet.
    EXPECT_EQ(headers, (QList<int>{6, 31}));
    ASSERT_EQ(totals.size(), 1);
    EXPECT_GT(totals.front(), 31);
    // The totals were noted counting from 1, the list counts from 0. 16 items at 1,00 make 16,00.
    EXPECT_TRUE(first.value(totals.front() - 1).contains(u"    16,00"_s));
    EXPECT_EQ(first.value(0), at({{1, u"+"_s + QString(99, u'-') + u"+"_s}}));
}

TEST(CounterTicket, TheDiscountAsAShareOfTheProductsAndNoneOfNothing) {
    OrderPrintData t = sample();
    t.items = {{10, u"ARROZ"_s, Currency(1), cents(20000), cents(20000), {}, {}}};
    t.desconto = cents(1000);
    QStringList text = lines(t);
    // 10 off 200 is 5,00 %. With one item fewer than in the sample the line moves up two, as an
    // item prints on two lines.
    EXPECT_EQ(text.value(14), at({{10, u"     Desconto"_s}, {37, u"    5,00"_s}}));
    EXPECT_EQ(text.value(15), at({{10, u"Tot. da Venda"_s}, {37, u"  190,00"_s}}));
    // The discount of 10 is still set, but a share of zero products cannot be worked out: the
    // discount and net total lines are both left out.
    t.items = {{10, u"BRINDE"_s, Currency(1), {}, {}, {}, {}}};
    text = lines(t);
    EXPECT_EQ(text.value(13), at({{10, u"Tot. Produtos"_s}, {37, u"    0,00"_s}}));
    EXPECT_FALSE(text.join(u'\n').contains(u"Desconto"_s));
    EXPECT_FALSE(text.join(u'\n').contains(u"Tot. da Venda"_s));
}

TEST(CounterTicket, TheDefaultCounterSignsFiveLinesBelow) {
    OrderPrintData t = sample();
    t.desconto = {};
    t.onAccount = true;
    TextReport report({.pageLines = 1, .columns = 60});
    umavia(report, t, defaultCounterLayout);
    const QStringList text = report.previewPages().value(0).split(u'\n');
    const int signature = int(text.indexOf(at({{5, u"Assinatura do Cliente"_s}})));
    ASSERT_GT(signature, 0);
    // The empty line after the totals, then five.
    EXPECT_EQ(text.value(signature - 7), at({{10, u"Tot. Produtos"_s}, {37, u"   50,00"_s}}));
    for (int i = signature - 6; i < signature; ++i) EXPECT_EQ(text.value(i), QString());
}

TEST(CounterTextOrder, ObservationsAreHeadedEvenWithoutAny) {
    OrderPrintData order = sample();
    TextReport report({.pageLines = 1, .columns = 132});
    impedido1(report, order);
    const QStringList text = report.previewPages().value(0).split(u'\n');
    // The heading is the very last line, so this print adds no paper feed after it.
    EXPECT_EQ(text.last(), at({{3, u"Observacoes:"_s}}));
}

TEST(CounterTextOrder, TwentyItemsGoOnInTheSecondHalfAndTheSecondCopyOnANewSheet) {
    OrderPrintData order = sample();
    order.items.clear();
    // The numbers are padded to two digits so that a search for ITEM 01 cannot match ITEM 10 to
    // 19.
    for (int i = 1; i <= 20; ++i)
        order.items.push_back(
            {i, u"ITEM %1"_s.arg(i, 2, 10, QChar(u'0')), Currency(1), cents(100), cents(100), {}, {}});
    order.formaPagamento = u"DINHEIRO"_s;
    TextReport report({.pageLines = 46, .columns = 132, .defaultStyle = TextStyle::Cpi20});
    impedido3(report, order, defaultCounterLayout);
    ASSERT_EQ(report.pageCount(), 2);
    const QStringList first = report.previewPages().value(0).split(u'\n');
    // Gives the line counted from 1, or 0 when the text is not on the page.
    const auto lineOf = [&](const QString& text) {
        for (int i = 0; i < first.size(); ++i)
            if (first[i].contains(text)) return i + 1;
        return 0;
    };
    EXPECT_EQ(lineOf(u"ITEM 01"_s), 9);
    EXPECT_EQ(lineOf(u"ITEM 16"_s), 24);  // the last of the first half
    EXPECT_EQ(lineOf(u"ITEM 17"_s), 34);  // under the second half's header
    EXPECT_TRUE(first.value(30).contains(u"Cond.Pag:DINHEIRO"_s));
    EXPECT_TRUE(report.previewPages().value(1).split(u'\n').value(8).contains(u"ITEM 01"_s));
    // The default counter prints the descriptions bold at the report's pitch.
    for (const TextLine& line : report.pageLines(0))
        for (const TextRun& run : line.runs)
            if (run.text.startsWith(u"ITEM 01"_s)) {
                EXPECT_EQ(run.style, TextStyle::Bold | TextStyle::Cpi20);
            }
}

}  // namespace
