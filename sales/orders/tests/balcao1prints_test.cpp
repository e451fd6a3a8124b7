/*
 * Checks the 40-column roll and the 80-column text of a counter sale, first whole against golden
 * files and then rule by rule. order() supplies one sample sale, each test changes its own copy,
 * and the print functions turn it into lines that text() joins for the comparison. The last test
 * covers which print is chosen.
 */
#include "platform/testing/amounts.h"
#include "sales/orders/balcao1prints.h"
#include "platform/testing/golden.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Ends the last line with a line break too, and encodes as UTF-8 so that the accents kept by the
// 80-column text survive the comparison.
QByteArray text(const QStringList& lines) { return lines.join(u"\r\n"_s).toUtf8() + "\r\n"; }

// An order of two items with a discount, paid in three instalments on account.
Balcao1PrintData order() {
    Balcao1PrintData d;
    d.fantasia = u"CALHAS DO NORTE"_s;
    d.mensagem = u"Qualidade em calhas"_s;
    d.descricao = u"CALHAS DO NORTE LTDA"_s;
    d.cgc = u"12.345.678/0001-95"_s;
    d.ie = u"123456789"_s;
    d.endereco = u"RUA DAS FLORES, 100"_s;
    d.bairro = u"CENTRO"_s;
    d.telefone = u"(11) 4000-1000"_s;
    // An order number above zero makes this an order; the golden test sets it to 0 to print a
    // quote.
    d.pedido = 57;
    d.numero = 1203;
    d.data = {2025, 3, 14};
    d.hora = u"10:35:12"_s;
    d.cliente = 5;
    d.nome = u"MARIA DA SILVA"_s;
    d.clienteEndereco = u"AV. BRASIL, 20"_s;
    d.clienteTelefone = u"(11) 98888-7777"_s;
    d.vendedor = u"JOÃO"_s;
    d.formaPagamento = u"PRAZO"_s;
    d.items = {{10, u"CALHA GALVANIZADA ÇÃ 3M"_s, u"CG-3"_s, Currency(2), money("45,50"), Currency(91)},
               {11, u"RUFO"_s, {}, money("1,5"), money("10"), money("15")}};
    // The items come to 91 + 15 = 106, so 100,00 remains after the discount, which the three
    // instalments add up to: 33,33 + 33,33 + 33,34.
    d.desconto = Currency(6);
    d.observacoes = u"Entregar pela manhã\r\nPortão azul"_s;
    d.instalments = {{{2025, 4, 14}, money("33,33"), true},
                     {{2025, 5, 14}, money("33,33"), true},
                     {{2025, 6, 14}, money("33,34"), true}};
    d.today = {2025, 3, 14};
    d.avanco = 2;
    return d;
}

}  // namespace

TEST(Balcao1Prints, TheRollAndTheTextMatchTheirGoldenFiles) {
    Balcao1PrintData d = order();
    // goldenMismatch answers an empty string when the print and the file agree; otherwise the
    // failure shows its text.
    EXPECT_EQ(goldenMismatch(u"balcao1_roll40_order.txt"_s, text(ImprimeBobina40(d))), QString());
    EXPECT_EQ(goldenMismatch(u"balcao1_text80_order.txt"_s, text(ImprimeTexto80(d))), QString());
    // A quote paid in cash: received and change, no instalments.
    d.pedido = 0;
    d.desconto = {};
    d.instalments = {};
    d.recebido = Currency(200);
    d.troco = money("12,50");
    d.compraRef = u"S"_s;
    EXPECT_EQ(goldenMismatch(u"balcao1_roll40_quote.txt"_s, text(ImprimeBobina40(d))), QString());
    EXPECT_EQ(goldenMismatch(u"balcao1_text80_quote.txt"_s, text(ImprimeTexto80(d))), QString());
}

TEST(Balcao1Prints, TheRollStripsAccentsAndSkipsWhatIsEmptyOrPast) {
    Balcao1PrintData d = order();
    QStringList roll = ImprimeBobina40(d);
    // The product code is filled with zeros to six digits, and the description is padded to 32
    // characters.
    EXPECT_TRUE(roll.contains(u"000010 "_s + u"CALHA GALVANIZADA CA 3M"_s.leftJustified(32)));
    EXPECT_TRUE(ImprimeTexto80(d).contains(u"   000010 CALHA GALVANIZADA ÇÃ 3M"_s));
    // One instalment due yesterday: no instalment section.
    d.instalments = {{{2025, 3, 13}, Currency(100), true}};
    roll = ImprimeBobina40(d);
    // The due date is one day before d.today, and the section's heading must go together with its
    // rows.
    EXPECT_FALSE(roll.contains(u"Vencimento    Valor  Vencimento    Valor"_s));
    // One blank line of observations: none on the roll, the heading on the text.
    d.observacoes = u" "_s;
    EXPECT_FALSE(ImprimeBobina40(d).contains(u"Observacoes:"_s));
    EXPECT_TRUE(ImprimeTexto80(d).contains(u"   Observacoes:"_s));
    // A company name wider than the roll leaves its line empty.
    d.fantasia = QString(41, u'X');
    // 41 characters are one too many for the roll. The name is not cut to fit, and the blank line
    // keeps its place.
    EXPECT_EQ(ImprimeBobina40(d).first(), QString());
}

TEST(Balcao1Prints, TheChoiceFollowsTheCompanySettingAndTheModel) {
    // Setting 2 ignores the printer model and setting 3 goes by it. The model is compared with
    // case, so "epson" gets the 80-column text. Settings 1 and 4 print nothing here.
    EXPECT_EQ(balcao1PrintFor(2, u"X"_s), Balcao1Print::Report);
    EXPECT_EQ(balcao1PrintFor(3, u"EPSON"_s), Balcao1Print::Roll40);
    EXPECT_EQ(balcao1PrintFor(3, u"epson"_s), Balcao1Print::Text80);
    EXPECT_EQ(balcao1PrintFor(1, u"EPSON"_s), Balcao1Print::None);
    EXPECT_EQ(balcao1PrintFor(4, u"EPSON"_s), Balcao1Print::None);
}
