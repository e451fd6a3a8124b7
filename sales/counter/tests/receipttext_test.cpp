/*
 * Checks the text and printer bytes of the counter's receipt, its exchange voucher and the paper
 * cut. The sample sales build on one another, the company's data growing into a quote and the
 * quote into an order, so a change to an earlier one reaches the later ones and their golden
 * files. The golden test runs the whole path from sale to lines to bytes with the cut at the end,
 * while the other tests look for single lines by their exact text and columns. The current day is
 * passed in, so results do not hang on the clock.
 */
#include "app/centraliza.h"
#include "platform/testing/amounts.h"
#include "sales/counter/orderticket.h"
#include "sales/counter/receipttext.h"
#include "sales/counter/tests/receiptshop.h"
#include "platform/testing/golden.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// The current day given to receiptLines and voucherLines; the instalment and voucher texts below
// spell it out as 05/03/2027, so the two must change together.
const QDate today(2027, 3, 5);

OrderPrintData company() {
    return receiptShop(u" MERCADO BOM "_s, u"Obrigado pela preferência"_s, u"MERCADO BOM COMERCIO LTDA"_s);
}

// A quote of the walk-in customer: two items paid in cash.
OrderPrintData quote() {
    OrderPrintData s = company();
    s.numero = 42;
    s.data = QDate(2027, 3, 5);
    s.hora = u"14:30:15"_s;
    s.cliente = 1;
    s.nome = u"CONSUMIDOR"_s;
    s.vendedor = u"ANA"_s;
    s.tipoVenda = u"0"_s;
    // 2 x 25,00 + 8,90 = 58,90, the amount of the cash payment below.
    s.items = {{10, u"ARROZ AGULHINHA 5KG"_s, Currency(2), cents(2500), cents(5000), {}, u"A1"_s},
               {11, u"FEIJÃO CARIOCA"_s, Currency(1), cents(890), cents(890), {}, u"PRATELEIRA 22 FUNDOS"_s}};
    s.payments = {{u"DINHEIRO"_s, cents(5890)}};
    return s;
}

// An order of a named customer on account: discount, two payments, three
// on-account instalments, a 30-character description.
OrderPrintData order() {
    OrderPrintData s = quote();
    s.pedido = 123;
    s.cliente = 20;
    s.nome = u"JOÃO DA SILVA"_s;
    s.cpf = u"123.456.789-09"_s;
    s.clienteEndereco = u"AV. BRASIL, 500"_s;
    s.clienteTelefone = u"(11) 99999-1234"_s;
    s.tipoVenda = u"2"_s;
    s.items.push_back({12, u"SABÃO EM PÓ MULTIUSO 1KG LIMÃO"_s, Currency(3), cents(1000), cents(3000), {}, {}});
    // The third item brings the goods to 88,90; less 8,90 that is 80,00, paid as 20,00 in cash and
    // 60,00 on account. The three instalments of 20,00 cover the part on account.
    s.desconto = cents(890);
    s.payments = {{u"DINHEIRO"_s, cents(2000)}, {u"  CREDIARIO DA LOJA DO CENTRO"_s, cents(6000)}};
    s.instalments = {{QDate(2027, 4, 5), cents(2000), true},
                     {QDate(2027, 5, 5), cents(2000), true},
                     {QDate(2027, 6, 5), cents(2000), true}};
    s.onAccount = true;
    s.observacoes = u"ENTREGAR A TARDE\r\nPORTAO AZUL\r\n"_s;
    return s;
}

struct Golden {
    const char* file;
    OrderPrintData sale;
    ReceiptSettings settings;
    // Has a default so that a case may leave the printer model out.
    QString cutModel{};
};

TEST(Receipt, MatchesItsGoldenBytes) {
    OrderPrintData surcharge = order();
    // A negative discount is a surcharge, here 5,10 on goods of 88,90.
    surcharge.desconto = -cents(510);
    surcharge.twoColumns = false;
    surcharge.cnpjCpf = u"12345678000195"_s;
    surcharge.inscrEst = u"ISENTO"_s;
    surcharge.fantasia = u"SUPERMERCADO E PADARIA BOM PRECO DO BAIRRO"_s;  // 42: left out
    surcharge.descricao = u"SUPERMERCADO E PADARIA BOM PRECO DO BAIRRO LTDA"_s;  // an empty line
    surcharge.mensagem = u"VOLTE SEMPRE, TEMOS AS MELHORES OFERTAS DA CIDADE"_s;  // left out
    OrderPrintData pgm = quote();
    // A single instalment due today, which the PGM screen leaves off the receipt; the instalment
    // list test checks the same rule line by line.
    pgm.instalments = {{today, cents(5890), true}};
    OrderPrintData longNames = order();
    // 56 characters is one more than the 55 columns of the wide receipt this case prints.
    longNames.fantasia = QString(56, u'M');
    longNames.descricao = QString(56, u'D');
    longNames.mensagem = QString(56, u'X');
    // Without an order number the sale is a quote, so this case gets no voucher although its
    // settings ask for 7 days.
    longNames.pedido = 0;
    const Golden cases[] = {
        {"quote_compacta0.bin", quote(), {.compacta = 0}},
        {"quote_compacta1.bin", quote(), {.compacta = 1}},
        {"order_compacta7_troca7_bematech.bin", order(), {.compacta = 7, .troca = 7}, u"BEMATECH"_s},
        {"order_surcharge_compacta0_troca7.bin", surcharge, {.compacta = 0, .troca = 7}, u"ELGIN"_s},
        {"quote_pgm_compacta2.bin", pgm, {.compacta = 2, .tela = u"PGM"_s}},
        {"quote_long_names_compacta3_troca7.bin", longNames, {.compacta = 3, .troca = 7}, u"EPSON"_s},
    };
    for (const Golden& c : cases) {
        // The cut comes after the last line, as its own bytes; for a model that does not cut,
        // nothing is added.
        const QByteArray bytes = receiptBytes(receiptLines(c.sale, c.settings, today)) + paperCut(c.cutModel);
        EXPECT_EQ(goldenMismatch(QString::fromLatin1(c.file), bytes), QString());
    }
}

// A line's own discount stands under its amounts, and a payment with change
// says what was handed over and the change, on both widths.
TEST(Receipt, TheLineDiscountWhatWasHandedOverAndTheChange) {
    OrderPrintData sale = quote();
    // The amounts hang together: 50,00 - 2,50 = 47,50 for the line, 47,50 + 8,90 = 56,40 for the
    // sale, and 60,00 handed over less 56,40 leaves 3,60 change.
    sale.items[0].desconto = cents(250);
    sale.items[0].total = cents(4750);
    sale.payments = {{u"DINHEIRO"_s, cents(5640)}};
    sale.recebido = Currency(60);
    sale.troco = cents(360);
    const QString blanks9(9, u' ');
    const QStringList narrow = receiptLines(sale, {.compacta = 0}, today);
    // On 40 columns the amounts stand on the item's second line, after its shelf A1; the wide
    // receipt has them beside the name.
    const qsizetype amounts = narrow.indexOf(u"A1               2,000    25,00    47,50"_s);
    ASSERT_GE(amounts, 0) << narrow.join(u'\n').toStdString();
    // value() gives an empty string past the end of the list, so a missing line fails the
    // comparison instead of reading out of range.
    EXPECT_EQ(narrow.value(amounts + 1), QString(23, u' ') + u"Desconto     2,50"_s);
    const qsizetype paid = narrow.indexOf(u"                   DINHEIRO        56,40"_s);
    ASSERT_GE(paid, 0) << narrow.join(u'\n').toStdString();
    EXPECT_EQ(narrow.value(paid + 1), blanks9 + u"Recebido                  60,00"_s);
    EXPECT_EQ(narrow.value(paid + 2), blanks9 + u"Troco                      3,60"_s);

    const QStringList wide = receiptLines(sale, {.compacta = 3}, today);
    const qsizetype line = wide.indexOf(u"000010 ARROZ AGULHINHA 5KG       2,000   25,00    47,50"_s);
    ASSERT_GE(line, 0) << wide.join(u'\n').toStdString();
    // The discount ends at the right edge on both widths: 23 blanks and 17 characters make 40, 38
    // and 17 make 55.
    EXPECT_EQ(wide.value(line + 1), QString(38, u' ') + u"Desconto     2,50"_s);
    EXPECT_TRUE(wide.contains(QString(23, u' ') + u"Troco                       3,60"_s)) << wide.join(u'\n').toStdString();
    EXPECT_TRUE(wide.contains(QString(23, u' ') + u"Recebido                   60,00"_s));

    // No change, no lines for it; no line discount, no line under the item.
    sale.troco = {};
    sale.items[0].desconto = {};
    const QStringList plain = receiptLines(sale, {.compacta = 0}, today);
    EXPECT_FALSE(plain.join(u'\n').contains(u"Recebido"_s));
    EXPECT_FALSE(plain.join(u'\n').contains(u"Desconto"_s));
}

// The instalment block of a receipt, from its first dash line on.
QStringList instalmentBlock(const OrderPrintData& sale, const QString& tela = u"TELA"_s) {
    const QStringList lines = receiptLines(sale, {.compacta = 0, .tela = tela}, today);
    // The search starts three lines below the Descricao heading, so that a dash line nearer to the
    // heading is not taken for the block's first.
    const qsizetype start = lines.indexOf(QString(40, u'-'), lines.indexOf(u"Descricao"_s) + 3);
    // Leaves off the last nine lines, which follow the block. A line added to or taken from the
    // receipt's end needs this number changed.
    return start < 0 ? QStringList() : lines.mid(start, lines.size() - start - 9);
}

TEST(Receipt, TheInstalmentListByDueDateAndScreenKind) {
    OrderPrintData sale = quote();
    const QString dashes(40, u'-');
    // A lone instalment is listed when it is due today, but not on the PGM screen, nor when it was
    // due the day before.
    sale.instalments = {{today, cents(5890), true}};
    EXPECT_EQ(instalmentBlock(sale),
              (QStringList{dashes, u"Vencimento    Valor  Vencimento    Valor"_s, u"05/03/2027    58,90"_s, dashes}));
    EXPECT_TRUE(instalmentBlock(sale, u"PGM"_s).isEmpty());
    sale.instalments = {{today.addDays(-1), cents(5890), true}};
    EXPECT_TRUE(instalmentBlock(sale).isEmpty());
    // These three old dates are listed all the same, and in one column each prints as the current
    // day.
    sale.instalments = {{QDate(2009, 12, 31), cents(1000), true},
                        {QDate(2008, 1, 1), cents(1000), true},
                        {QDate(2009, 6, 1), cents(1000), true}};
    sale.twoColumns = false;
    EXPECT_EQ(instalmentBlock(sale),
              (QStringList{dashes, u"Vencimento    Valor                     "_s, u"05/03/2027    10,00"_s,
                           u"05/03/2027    10,00"_s, u"05/03/2027    10,00"_s, dashes}));
    sale.twoColumns = true;  // the second column prints its date as stored
    EXPECT_EQ(instalmentBlock(sale).value(2), u"05/03/2027    10,00  01/01/2008    10,00"_s);
    // With no instalment on account a single dash line remains of the block.
    for (OrderPrintData::Instalment& row : sale.instalments) row.onAccount = false;
    EXPECT_EQ(instalmentBlock(sale), QStringList{dashes});
}

// The address line holds the parts the company has, and is left out with none.
TEST(Receipt, TheCompanysAddressLineHoldsOnlyThePartsItHas) {
    struct Case {
        QString endereco, bairro, line;
    };
    const Case cases[] = {
        {u"RUA DAS FLORES, 10"_s, u"CENTRO"_s, u"RUA DAS FLORES, 10 - CENTRO"_s},
        {u"RUA DAS FLORES, 10"_s, u"  "_s, u"RUA DAS FLORES, 10"_s},
        {{}, u"CENTRO"_s, u"CENTRO"_s},
        {u" "_s, {}, {}},
    };
    for (const int width : {40, 55})
        for (const Case& c : cases) {
            OrderPrintData shop = company();
            shop.endereco = c.endereco;
            shop.bairro = c.bairro;
            const QStringList lines = receiptCompanyLines(shop, width);
            const QString telephone = Centraliza(shop.telefone, width);
            ASSERT_EQ(lines.back(), telephone);
            // The telephone is the last line, so the address is the one before it. With both parts
            // blank the line is dropped and the CNPJ line moves up into its place, which the next
            // check relies on.
            const QString address = lines.at(lines.size() - 2).trimmed();
            if (c.line.isEmpty()) EXPECT_TRUE(address.startsWith(u"CNPJ"_s)) << address.toStdString();
            else EXPECT_EQ(address, c.line);
        }
}

TEST(Receipt, AQuoteNeverGetsTheVoucher) {
    const QStringList lines = receiptLines(quote(), {.compacta = 0, .troca = 7}, today);
    // The voucher ends with a full stop line too, so this alone would not show that it is missing;
    // the search for its heading does.
    EXPECT_EQ(lines.last(), u"."_s);
    EXPECT_FALSE(lines.contains(Centraliza(u"Prazo maximo para troca"_s, 40)));
}

TEST(Voucher, TheButtonFormCountsFromTodayInAtLeastTwoDigits) {
    OrderPrintData c = company();
    c.mensagem.clear();
    const QStringList seven = voucherLines(c, 7, today);
    EXPECT_EQ(seven.value(0), u"              MERCADO BOM"_s);
    EXPECT_EQ(seven.value(1), u"       MERCADO BOM COMERCIO LTDA"_s);  // no message, no blank after it
    // 43 characters, more than the 40 columns: the line is neither cut nor indented.
    EXPECT_EQ(seven.value(2), u"CNPJ:12.345.678/0001-95  IE:123.456.789.110"_s);
    EXPECT_EQ(seven.value(5), QString(40, u'-'));
    // The days are filled up to two digits, 7 to 07, while 120 below keeps its three and so starts
    // one column further left.
    EXPECT_EQ(seven.value(8), u"     07 dias a partir de 05/03/2027"_s);
    // Nine lines down to the one with the days, seven more, and the closing full stop.
    EXPECT_EQ(seven.size(), 9 + 7 + 1);
    EXPECT_EQ(seven.last(), u"."_s);
    EXPECT_EQ(voucherLines(c, 120, today).value(8), u"    120 dias a partir de 05/03/2027"_s);
}

TEST(ReceiptPrinter, ThePaperCutOnlyForTheModelsThatCut) {
    EXPECT_EQ(paperCut(u"ELGIN"_s), QByteArray("\x1bm\r\n"));
    EXPECT_EQ(paperCut(u"BEMATECH"_s), QByteArray("\x1bm\r\n"));
    EXPECT_TRUE(paperCut(u"EPSON"_s).isEmpty());
    // The model's name is compared with its case, so the lower-case spelling gets no cut.
    EXPECT_TRUE(paperCut(u"bematech"_s).isEmpty());
}

}  // namespace
