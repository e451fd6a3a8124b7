// The pharmacy counter's receipt of a closed sale, against golden files.

#include "platform/testing/amounts.h"
#include "sales/counter/orderticket.h"
#include "sales/counter/pharmacysalereceipt.h"
#include "sales/counter/receipttext.h"
#include "sales/counter/tests/receiptshop.h"
#include "platform/testing/golden.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Serves both as the sale's date and as the current day handed to pharmacySaleReceiptLines, so the
// golden bytes do not change with the clock.
const QDate saleDay(2027, 3, 5);

// An order of a named customer: a cash payment with change, a card payment
// authorised at the provider, and a booklet of a down payment and two
// instalments on account (the first typed with an old date).
OrderPrintData pharmacyOrder() {
    OrderPrintData s =
        receiptShop(u"FARMACIA SAO JOSE"_s, u"Cuide bem da sua saúde"_s, u"FARMACIA SAO JOSE LTDA"_s);
    s.pedido = 123;
    s.numero = 42;
    s.data = saleDay;
    s.hora = u"14:30:15"_s;
    s.cliente = 20;
    s.nome = u"MARIA DAS DORES"_s;
    s.clienteEndereco = u"AV. BRASIL, 500"_s;
    s.clienteTelefone = u"(11) 99999-1234"_s;
    s.vendedor = u"ANA"_s;
    // The items come to 80,00: 2 x 7,50 = 15,00 and 1 x 65,00. The totals are given rather than
    // worked out, so a changed quantity or price needs its total changed with it.
    s.items = {{10, u"DIPIRONA 500MG"_s, Currency(2), cents(750), cents(1500), {}, u"A1"_s},
               {11, u"POMADA CICATRIZANTE ÁCIDO HIALURÔNICO 30G"_s, Currency(1), cents(6500), cents(6500), {}, {}}};
    // The blanks around the card number and before the NSU matter: the card slip test expects both
    // printed without them.
    s.payments = {{u"DINHEIRO"_s, cents(2000)},
                  {u"SOLUCARD CONVENIO"_s, cents(4000), u"123456"_s, u" 6037123456789012 "_s, u" 000042"_s}};
    // 50,00 handed over less 30,00 change is the 20,00 of the cash payment.
    s.recebido = cents(5000);
    s.troco = cents(3000);
    // The last number of a row is 0 for the down payment and counts the instalments from 1 after
    // it.
    s.instalments = {{saleDay, cents(2000), true, 0},
                     {QDate(2009, 12, 31), cents(1000), true, 1},
                     {QDate(2027, 5, 5), cents(1000), true, 2}};
    s.formaPagamento = u"CREDIARIO"_s;
    s.onAccount = true;
    s.observacoes = u"TOMAR APOS AS REFEICOES\r\n"_s;
    s.carencia = 5;
    return s;
}

// A quote of the same products with three instalments of a form on account.
OrderPrintData pharmacyQuote() {
    OrderPrintData s = pharmacyOrder();
    // The golden cases also set quote in their settings; the grace note test prints this same sale
    // without it.
    s.pedido = 0;
    // One form pays the whole 80,00, and the instalments below add up to it: 30,00 + 30,00 +
    // 20,00.
    s.payments = {{u"CREDIARIO"_s, cents(8000)}};
    s.recebido = {};
    s.troco = {};
    s.instalments = {{QDate(2027, 4, 5), cents(3000), true, 1},
                     {QDate(2027, 5, 5), cents(3000), true, 2},
                     {QDate(2027, 6, 5), cents(2000), true, 3}};
    return s;
}

struct PharmacyGolden {
    const char* file;
    OrderPrintData sale;
    PharmacyReceiptSettings settings;
};

TEST(PharmacySaleReceipt, MatchesItsGoldenBytes) {
    OrderPrintData discounted = pharmacyOrder();
    discounted.desconto = cents(500);
    OrderPrintData surcharge = pharmacyQuote();
    // A negative discount is a surcharge: 80,00 + 2,50 = 82,50, which is also the 100,00 handed
    // over less the 17,50 change.
    surcharge.desconto = -cents(250);
    surcharge.recebido = cents(10000);
    surcharge.troco = cents(1750);
    const PharmacyGolden cases[] = {
        {"pharmacy_order_40_booklet_card.bin", pharmacyOrder(), {.compacta = 0, .tipoCarne = 1}},
        {"pharmacy_quote_40_fine_after_grace.bin", pharmacyQuote(), {.compacta = 0, .tipoCarne = 3, .quote = true}},
        {"pharmacy_order_55_booklet_compacta7.bin", discounted, {.compacta = 7, .tipoCarne = 1}},
        {"pharmacy_quote_55_surcharge_compacta3.bin", surcharge, {.compacta = 3, .tipoCarne = 0, .quote = true}},
    };
    // goldenMismatch gives an empty text on a match. EXPECT_EQ does not stop the loop, so one run
    // reports the mismatches of the other cases too.
    for (const PharmacyGolden& c : cases)
        EXPECT_EQ(goldenMismatch(QString::fromLatin1(c.file),
                                 receiptBytes(pharmacySaleReceiptLines(c.sale, c.settings, saleDay))),
                  QString());
}

// On both widths the customer has the card slip to sign.
TEST(PharmacySaleReceipt, TheCardSlipShowsOnlyTheLastFourDigits) {
    for (const int compacta : {0, 1}) {
        SCOPED_TRACE(compacta);
        const QStringList lines = pharmacySaleReceiptLines(pharmacyOrder(), {.compacta = compacta}, saleDay);
        // The slip cuts the form's name to 13 characters, SOLUCARD CONVENIO to SOLUCARD CONV.
        // indexOf compares whole lines, so a shifted column gives -1 and ends the test at the
        // assertion.
        const qsizetype slip = lines.indexOf(u"Pagamento SOLUCARD CONV    R$ 40,00"_s);
        ASSERT_GE(slip, 0);
        // Of the sixteen digits 6037123456789012 twelve become asterisks and 9012 stays.
        EXPECT_EQ(lines.mid(slip + 1, 4), (QStringList{u"Cartao ************9012"_s,
                                                       u"Autorização:123456 NSU:000042"_s,
                                                       u"Reconheco e pagarei o valor acima"_s, u" "_s}));
        // Without an authorisation there is no slip.
        OrderPrintData cash = pharmacyOrder();
        // Blanks alone count as no authorisation, although the card number and NSU are still
        // filled in.
        cash.payments[1].autorizacao = u"  "_s;
        EXPECT_FALSE(
            pharmacySaleReceiptLines(cash, {.compacta = compacta}, saleDay).join(u'\n').contains(u"Cartao"_s));
    }
}

// A name longer than its column goes on under it, none of it cut.
TEST(PharmacySaleReceipt, TheNarrowReceiptPrintsALongNameWhole) {
    OrderPrintData sale = pharmacyOrder();
    sale.items = {{12, u"AMOXICILINA TRIHIDRATADA 875MG + CLAVULANATO DE POTÁSSIO 125MG 14 COMPRIMIDOS"_s,
                   Currency(1), cents(5990), cents(5990), {}, {}}};
    const QStringList lines = pharmacySaleReceiptLines(sale, {.compacta = 0}, saleDay);
    // The code and its blank take 7 of the 40 columns and leave 33 for the name. The first part
    // has 32 characters, so CLAVULANATO goes to the next line, indented by 7. The amounts follow
    // on a line of their own after the last part.
    const qsizetype item = lines.indexOf(u"000012 AMOXICILINA TRIHIDRATADA 875MG +"_s);
    ASSERT_GE(item, 0) << lines.join(u'\n').toStdString();
    EXPECT_EQ(lines.mid(item + 1, 3), (QStringList{u"       CLAVULANATO DE POTASSIO 125MG 14"_s,
                                                   u"       COMPRIMIDOS"_s,
                                                   u"                 1,000    59,90    59,90"_s}));
}

TEST(PharmacySaleReceipt, TheGraceNoteByTheCompanysDaysAndTheFormAfterTheList) {
    // Returns the first line about the fine and interest, or an empty string without one, so a
    // missing note can be compared like a text.
    const auto note = [](int carencia, bool lastOnAccount) {
        OrderPrintData sale = pharmacyQuote();
        sale.carencia = carencia;
        sale.onAccount = false;  // the sale's form; the list leaves the last instalment's current
        sale.instalments.back().onAccount = lastOnAccount;
        const QStringList lines = pharmacySaleReceiptLines(sale, {.compacta = 0, .tipoCarne = 3}, saleDay);
        for (const QString& line : lines)
            if (line.startsWith(u"Multa e juros"_s)) return line;
        return QString();
    };
    // One day takes the singular and twelve the plural. The note goes with 0 days, and also with 5
    // days when the last instalment is not on account.
    EXPECT_EQ(note(1, true), u"Multa e juros apos 1 dia do vencimento"_s);
    EXPECT_EQ(note(12, true), u"Multa e juros apos 12 dias do vencimento"_s);
    EXPECT_EQ(note(0, true), QString());
    EXPECT_EQ(note(5, false), QString());
}

TEST(PharmacySaleReceipt, InitialisationOfTheDefaultUpToFiveElseOneSequence) {
    for (int compacta = 1; compacta <= 5; ++compacta)
        EXPECT_EQ(pharmacyReceiptInitialisation(compacta), receiptInitialisation(compacta));
    // Numbers outside the range, negative ones included, share one sequence. In the literal, the
    // escape \x1b ends at M only because M is no hex digit; a letter from A to F there would
    // become part of it.
    for (const int compacta : {6, 7, 99, -1})
        EXPECT_EQ(pharmacyReceiptInitialisation(compacta), QStringList{u"\x12\x1bM\x0f"_s});
}

}  // namespace
