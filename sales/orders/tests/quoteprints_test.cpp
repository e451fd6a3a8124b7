/*
 * Checks what the quote and order printing functions produce, through golden files and through
 * single lines that matter. The roll and report tests start from sample(), a document built in
 * memory, and change their own copy of it when they need another case. printedText() and pages()
 * turn the resulting lines or TextReport into the bytes goldenMismatch() compares, an empty answer
 * meaning a match. The Bematech tests pass a CallLog where the printer library would go and
 * compare the recorded calls, so there the order of calls is itself the expected result.
 */
#include "platform/textprint/textreport.h"
#include "sales/orders/quotebematech.h"
#include "sales/orders/quoteprintdata.h"
#include "sales/orders/quoterdprint.h"
#include "sales/orders/quoterolls.h"
#include "platform/testing/golden.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// An order of three items: one of 45 characters, one with an application.
QuotePrintData sample(bool order) {
    // The flag changes only the order number, 87 or 0, and the receivables; a pedido of 0 is what
    // makes the header read as a quote.
    QuotePrintData d;
    d.descricao = u"COMERCIO DE MATERIAIS SOL LTDA"_s;
    d.fantasia = u"MATERIAIS SOL"_s;
    d.empEndereco = u"RUA DAS FLORES 100"_s;
    d.empBairro = u"CENTRO HISTORICO DA CIDADE"_s;
    d.empTelefone = u"(11) 4444-5555"_s;
    d.empFax = u"(11) 4444-5556"_s;
    d.empNumero = u"100"_s;
    d.mensagem = u"OBRIGADO PELA PREFERENCIA"_s;
    d.loja = u"LOJA 1"_s;
    d.numero = 1234;
    d.pedido = order ? 87 : 0;
    // Fixed dates: output compared with stored files must not depend on the day of the run.
    d.data = QDate(2026, 3, 10);
    d.cliente = 5;
    d.nome = u"MARIA DA SILVA"_s;
    d.endereco = u"AV BRASIL "_s;
    d.endNumero = u"250 "_s;
    d.clienteEndNumero = u"250"_s;
    d.bairro = u"JARDIM"_s;
    d.telefone = u"(11) 9999-0000"_s;
    d.cidade = u"CAMPINAS"_s;
    d.cgc = u"123.456.789-01"_s;
    d.cpf = u"123.456.789-01"_s;
    d.vendedor = u"JOSE VENDEDOR"_s;
    d.formaPagamento = u"PRAZO 30/60/90"_s;
    d.credito = u"N"_s;
    d.desconto = Currency(5);
    d.frete = Currency(10);
    d.observacoes = u"ENTREGAR PELA MANHA\r\nLIGAR ANTES"_s;
    // The amounts agree with each other: 60 + 250 + 18 = 328, less the discount of 5, plus the
    // freight of 10, gives 333. Change one and the instalments and receivables below must follow.
    d.items = {{10, u"CIMENTO CP-II 50KG"_s, {}, Currency(2), Currency(30), Currency(60), {}, {}},
               {11, u"TINTA ACRILICA FOSCA BRANCO NEVE 18 LITROS PRO"_s, u"PAREDES INTERNAS"_s, Currency(1),
                Currency(250), Currency(250), Currency::fromDouble(2.1), Currency(15)},
               {12, u"PREGO 17X21"_s, {}, Currency::fromDouble(1.5), Currency(12), Currency(18), {}, {}}};
    d.instalments = {{1, QDate(2026, 4, 10), Currency(100)},
                     {2, QDate(2026, 5, 10), Currency(100)},
                     {3, QDate(2026, 6, 10), Currency(133)}};
    // The down payment has order 0 and falls due on the document's own date; 33 + 3 x 100 is again
    // 333. A quote leaves the list empty.
    if (order)
        d.receivables = {{0, 501, u"Entrada"_s, d.data, d.data, Currency(33)},
                         {1, 502, u"01/03"_s, d.data, QDate(2026, 4, 10), Currency(100)},
                         {2, 503, u"02/03"_s, d.data, QDate(2026, 5, 10), Currency(100)},
                         {3, 504, u"03/03"_s, d.data, QDate(2026, 6, 10), Currency(100)}};
    return d;
}

QByteArray printedText(const QStringList& lines) { return lines.join(u'\n').toUtf8() + '\n'; }

// The marker between pages makes a line that moves to another page show up as a mismatch.
QByteArray pages(const TextReport& report) {
    return report.previewPages().join(u"\n<nova pagina>\n"_s).toUtf8() + '\n';
}

TEST(QuoteRolls, TheEpsonRollMatchesItsGoldenFile) {
    // Two-line descriptions and two copies in one job.
    EXPECT_EQ(goldenMismatch(u"quote_roll_epson_order.txt"_s,
                             printedText(ImprimeBobinaEpson(sample(true), QuoteVariant::Reseller, {true, 2}))),
              QString());
    EXPECT_EQ(goldenMismatch(u"quote_roll_epson_furniture.txt"_s,
                             printedText(ImprimeBobinaEpson(sample(false), QuoteVariant::Furniture, {false, 1}))),
              QString());
}

TEST(QuoteRolls, TheOtherModelsRollsMatchTheirGoldenFiles) {
    EXPECT_EQ(goldenMismatch(u"quote_roll_other_order.txt"_s, printedText(ImprimeBobina(sample(true), u"X"_s))),
              QString());
    EXPECT_EQ(goldenMismatch(u"quote_roll_other_quote.txt"_s, printedText(ImprimeBobina(sample(false), u"X"_s))),
              QString());
    // Two copies come back as two lists, one for each write, and the golden file holds both with a
    // marker between. The size is asserted first because both entries are indexed.
    const std::vector<QStringList> writes = ImprimeBobinaMoveis(sample(true), {false, 2});
    ASSERT_EQ(writes.size(), 2u);
    EXPECT_EQ(goldenMismatch(u"quote_roll_other_furniture.txt"_s,
                             printedText(writes[0]) + "<segunda gravacao>\n" + printedText(writes[1])),
              QString());
    EXPECT_EQ(ImprimeBobinaMoveis(sample(true), {false, 1}).size(), 1u);
}

TEST(QuoteRolls, DescriptionsSplitOnlyWhenAsked) {
    // left(45) drops the last of the text's 46 characters, which leaves 30 for the first line and
    // 15 for the second.
    const QString long45 = u"TINTA ACRILICA FOSCA BRANCO NEVE 18 LITROS PRO"_s.left(45);
    QuotePrintData d = sample(false);
    d.items = {{11, long45, {}, Currency(1), Currency(1), Currency(1), {}, {}}};
    const QStringList two = ImprimeBobinaEpson(d, QuoteVariant::Reseller, {true, 1});
    // contains() wants a whole line equal to this, so nothing may follow the 30 characters;
    // filter() below only looks for a part of a line.
    EXPECT_TRUE(two.contains(u"            "_s + long45.left(30)));
    EXPECT_TRUE(two.filter(long45.mid(30, 15).leftJustified(30) + u"   "_s).size() == 1);
    const QStringList one = ImprimeBobinaEpson(d, QuoteVariant::Reseller, {false, 1});
    // Unsplit, the characters after the 30th are lost from the roll, and the first 30 share their
    // line with what follows the description.
    EXPECT_TRUE(one.filter(long45.mid(30)).isEmpty());
    EXPECT_EQ(one.filter(long45.left(30) + u"   "_s).size(), 1);
}

TEST(QuoteRolls, ACashOnDeliveryFormHasNoPaymentsOnTheResellersRolls) {
    QuotePrintData d = sample(true);
    // The receivables of the order stay filled in, so it is the C in credito, not an empty list,
    // that removes the payments. The furniture variant prints them all the same.
    d.credito = u"C"_s;
    for (const QStringList& lines : {ImprimeBobinaEpson(d, QuoteVariant::Reseller, {}), ImprimeBobina(d, u"EPSON"_s)})
        EXPECT_TRUE(lines.filter(u"*** Pagamentos ***"_s).isEmpty());
    EXPECT_EQ(ImprimeBobinaEpson(d, QuoteVariant::Furniture, {}).filter(u"*** Pagamentos ***"_s).size(), 1);
}

TEST(QuoteRolls, TheHeaderNamesTheQuoteOrTheOrder) {
    EXPECT_EQ(ImprimeBobina(sample(false), u"X"_s).filter(u"Orcamento:001234"_s).size(), 1);
    EXPECT_EQ(ImprimeBobina(sample(true), u"X"_s).filter(u"Solicitacao:000087"_s).size(), 1);
}

// The case of the letters makes no difference, but the name must match whole: BEMAX gets other
// bytes than BEMA. A failure prints the length, as the bytes are control characters.
TEST(QuoteRolls, TheStartBytesFollowTheModelInUpperCase) {
    const struct {
        const char16_t* model;
        QString start;
    } cases[] = {{u"BEMAX", u"\x1b\t"_s},
                 {u"BEMA", u"\x1b!\t"_s},
                 {u"bema", u"\x1b!\t"_s},
                 {u"B_EMA", u"\x0f"_s},
                 {u"EPSON", u"\x12\x1bM\x0f"_s}};
    for (const auto& c : cases) EXPECT_EQ(rollStartFor(QString::fromUtf16(c.model)), c.start) << c.start.size();
}

TEST(QuoteRdPrint, AnOrderOf17ItemsOnPagesOf33Lines) {
    QuotePrintData d = sample(true);
    d.items.clear();
    for (int i = 1; i <= 17; ++i)
        d.items.push_back({i, u"PRODUTO %1"_s.arg(i), {}, Currency(1), Currency(i), Currency(i), {}, {}});
    TextReport report(quoteReportSettings(33));
    ImprimeRDPedido(report, d, QuoteVariant::Reseller, false);
    ASSERT_EQ(report.pageCount(), 2);
    // Items start at index 12 and 16 of them fit, so the last is at 12 + 15 = 27 and the 17th
    // opens the second page below a repeated header. The blank after PRODUTO 1 keeps it from
    // matching PRODUTO 16.
    const QStringList first = report.previewPages()[0].split(u'\n');
    EXPECT_TRUE(first[12].contains(u"PRODUTO 1 "_s));
    EXPECT_TRUE(first[27].contains(u"PRODUTO 16"_s));
    const QStringList second = report.previewPages()[1].split(u'\n');
    EXPECT_TRUE(second[1].contains(u"Solicitacao:000087"_s));
    EXPECT_TRUE(second[12].contains(u"PRODUTO 17"_s));
    EXPECT_EQ(goldenMismatch(u"quote_rd_order_33.txt"_s, pages(report)), QString());
}

TEST(QuoteRdPrint, TheQuoteAndTheFurnitureOrderMatchTheirGoldenFiles) {
    TextReport quote(quoteReportSettings(66));
    ImprimeRDOrcamento(quote, sample(false), false);
    EXPECT_TRUE(quote.previewPages()[0].contains(u"Orcamento:001234"_s));
    EXPECT_EQ(goldenMismatch(u"quote_rd_quote.txt"_s, pages(quote)), QString());
    TextReport furniture(quoteReportSettings(66));
    ImprimeRDPedido(furniture, sample(true), QuoteVariant::Furniture, true);
    EXPECT_EQ(goldenMismatch(u"quote_rd_furniture_order.txt"_s, pages(furniture)), QString());
}

// The calls of the Bematech library, as made.
struct CallLog {
    QStringList calls;
    int failOpeningFrom = 0;  // the opening from which IniciaPorta fails; 0: none
    int openings = 0;
    int ConfiguraModeloImpressora(int model) { return log(u"modelo %1"_s.arg(model)); }
    int FechaPorta() { return log(u"fecha"_s); }
    int IniciaPorta(const QString& port) {
        log(u"inicia "_s + port);
        ++openings;
        // With 2, the first opening succeeds and the second and later ones return 0; with 0 the
        // test stops at its first operand and the port opens.
        return failOpeningFrom && openings >= failOpeningFrom ? 0 : 1;
    }
    int FormataTX(const QString& t, int a, int b, int c, int d, int e) {
        // The pair is replaced before the lone line feed, or it would be logged as a carriage
        // return and <lf>. The five numbers follow without separators: 3, 0, 0, 0, 0 reads 30000.
        return log(u"tx %1 %2%3%4%5%6"_s.arg(QString(t).replace(u"\r\n"_s, u"<crlf>"_s).replace(u'\n', u"<lf>"_s))
                       .arg(a)
                       .arg(b)
                       .arg(c)
                       .arg(d)
                       .arg(e));
    }
    int ImprimeCodigoBarrasEAN13(const QString& code) { return log(u"ean13 "_s + code); }
    int AcionaGuilhotina(int mode) { return log(u"corta %1"_s.arg(mode)); }
    int log(const QString& call) {
        calls << call;
        return 1;
    }
};

// The end of each printed copy or sheet: five feeds, the cut, and the port closed.
const QStringList feedAndCut{u"tx  <crlf> 30000"_s,
                             u"tx  <crlf> 30000"_s,
                             u"tx  <crlf> 30000"_s,
                             u"tx  <crlf> 30000"_s,
                             u"tx  <crlf> 30000"_s,
                             u"corta 0"_s,
                             u"fecha"_s};

TEST(QuoteBematech, TheBookletSheetsCallsInOrder) {
    const QStringList sheet{u"a"_s, u"b"_s, u"c"_s, u"d"_s, u"e"_s};
    for (const QString& barcode : {u"000005000502"_s, QString()}) {
        CallLog library;
        QStringList failures;
        EXPECT_TRUE(
            bematech::printBookletSheet(library, u"USB"_s, sheet, barcode, [&](const QString& m) { failures << m; }));
        QStringList expected{u"modelo 0"_s, u"fecha"_s, u"inicia USB"_s};
        for (const QString& l : sheet) expected << u"tx "_s + l + u"<lf> 10000"_s;
        // The first two lines are expected a second time, below the whole sheet.
        for (const QString& l : sheet.mid(0, 2)) expected << u"tx "_s + l + u"<lf> 10000"_s;
        // This feed comes before the bar code and is not one of the five in feedAndCut; without a
        // bar code six feeds follow each other.
        expected << u"tx  <crlf> 30000"_s;
        if (!barcode.isEmpty()) expected << u"ean13 "_s + barcode;
        expected << feedAndCut;
        EXPECT_EQ(library.calls, expected);
        EXPECT_TRUE(failures.isEmpty());
    }
}

TEST(QuoteBematech, ThePortThatDoesNotOpen) {
    CallLog closed;
    closed.failOpeningFrom = 1;
    QStringList failures;
    EXPECT_FALSE(bematech::printRoll(closed, u"USB"_s, {u"x"_s}, 2, [&](const QString& m) { failures << m; }));
    EXPECT_EQ(failures, QStringList{u"Problemas para acionar a impressora"_s});
    // After a failed opening nothing more is called, not even the closing of the port.
    EXPECT_EQ(closed.calls, (QStringList{u"modelo 0"_s, u"fecha"_s, u"inicia USB"_s}));
    // The same log serves again: its count of openings goes on to 2, still at or past 1, so this
    // opening fails too, with another message.
    EXPECT_FALSE(bematech::printBookletSheet(closed, u"USB"_s, {u"x"_s}, {}, [&](const QString& m) { failures << m; }));
    EXPECT_EQ(failures.last(), u"Problemas para inicializar a impressora"_s);

    // The second copy's opening is not looked at: its calls are made.
    CallLog secondFails;
    secondFails.failOpeningFrom = 2;
    EXPECT_TRUE(bematech::printRoll(secondFails, u"USB"_s, {u"x"_s}, 2, [](const QString&) {}));
    QStringList expected{u"modelo 0"_s, u"fecha"_s, u"inicia USB"_s, u"tx x<lf> 10000"_s};
    // The model is set once for the job, and the second copy opens the port straight after the
    // first copy's tail has closed it.
    expected << feedAndCut << u"inicia USB"_s << u"tx x<lf> 10000"_s << feedAndCut;
    EXPECT_EQ(secondFails.calls, expected);
}

}  // namespace
