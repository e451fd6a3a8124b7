// The standard instruction sentences of a title, in their fixed order.

#include "boleto/engine/tests/testbank.h"
#include "boleto/engine/zeduboleto.h"
#include "platform/text/currency.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Checks the sentences that AdicionarMensagensPadrao adds for one title. SetUp selects Banco do
// Brasil and adds a title due on 6 March 2026 for 1.234,56. A test then fills in some fields and
// compares the whole list returned by linhas(), so a missing, extra or misplaced sentence fails
// it.
Currency valor(const char16_t* texto) { return *Currency::parse(QString::fromUtf16(texto)); }

struct Mensagens : ::testing::Test {
    TZEDuBoleto boleto;
    TZEDuTitulo* t = nullptr;
    void SetUp() override {
        registerTestBank();
        boleto.Banco().SetTipoCobranca(TZEDuTipoCobranca::cobBancoDoBrasil);
        t = &boleto.AdicionarTitulo();
        t->SetVencimento(QDate(2026, 3, 6));
        t->SetValorDocumento(valor(u"1.234,56"));
    }
    // Starts from an empty list on each call, so a test can change the title and call it again
    // without seeing earlier sentences.
    QStringList linhas() const {
        QStringList l;
        boleto.AdicionarMensagensPadrao(*t, l);
        return l;
    }
};

TEST_F(Mensagens, NothingToSayGivesNoLines) { EXPECT_TRUE(linhas().isEmpty()); }

TEST_F(Mensagens, ProtestInCalendarOrWorkingDays) {
    t->DataProtesto = QDate(2026, 3, 16);
    // The 10 is the distance from the due date, 6 March, to the protest date, 16 March.
    EXPECT_EQ(linhas(), QStringList{u"Protestar em 10 dias corridos após o vencimento"_s});
    t->TipoDiasProtesto = TZEDuTipoDiasProtesto::diUteis;
    // In working days the count 0 is worded as the first working day after the due date.
    t->DiasDeProtesto = 0;
    EXPECT_EQ(linhas(), QStringList{u"Protestar no 1º dia útil após o vencimento"_s});
}

TEST_F(Mensagens, EveryRuleInOrder) {
    t->DataProtesto = QDate(2026, 3, 11);
    t->ValorAbatimento = valor(u"10");
    t->ValorDesconto = valor(u"5,5");
    t->DataDesconto = QDate(2026, 3, 1);
    t->ValorDesconto2 = valor(u"1.000");
    t->ValorMoraJuros = valor(u"0,33");
    t->DataMoraJuros = QDate(2026, 3, 6);
    t->PercentualMulta = valor(u"2");
    t->DataMulta = QDate(2026, 3, 7);
    // 6 March to 5 April is 30 days, the number in the last sentence.
    t->DataLimitePagto = QDate(2026, 4, 5);
    const QStringList esperado{
        u"Protestar em 5 dias corridos após o vencimento"_s,
        u"Conceder abatimento de R$ 10,00"_s,
        u"Conceder desconto de R$ 5,50 para pagamento até 01/03/2026"_s,
        u"Conceder desconto de R$ 1.000,00 por dia de antecipação"_s,
        u"Cobrar juros de R$ 0,33 por dia de atraso para pagamento após o vencimento."_s,
        // 2 % of 1.234,56 = 24,6912, cut to 24,69.
        u"Cobrar multa de R$ 24,69 para pagamento a partir de 07/03/2026"_s,
        u"Não Receber após 30 dias"_s,
    };
    EXPECT_EQ(linhas(), esperado);
}

TEST_F(Mensagens, VariantsWithoutDates) {
    t->ValorAbatimento = valor(u"10");
    t->DataAbatimento = QDate(2026, 3, 1);
    // Code "2" turns the interest value into a monthly percentage instead of an amount per day.
    t->SetCodigoMora(u"2"_s);
    t->ValorMoraJuros = valor(u"2,5");
    t->MultaValorFixo = true;
    t->PercentualMulta = valor(u"3,456");  // an amount: printed rounded
    // A limit equal to the due date is worded without a day count, not as 0 days.
    t->DataLimitePagto = QDate(2026, 3, 6);
    const QStringList esperado{
        u"Conceder abatimento de R$ 10,00 para pagamento até 01/03/2026"_s,
        u"Cobrar juros de 2,5% ao mês de atraso"_s,
        u"Multa de R$ 3,46 após o vencimento."_s,
        u"Não Receber após o Vencimento"_s,
    };
    EXPECT_EQ(linhas(), esperado);
}

TEST_F(Mensagens, FineOnTheDueDateAndInterestFromALaterDate) {
    t->ValorMoraJuros = valor(u"1");
    // Three days after the due date, so the sentence names the date; in EveryRuleInOrder the
    // interest date equals the due date and no date is printed.
    t->DataMoraJuros = QDate(2026, 3, 9);
    t->PercentualMulta = valor(u"10");
    t->DataMulta = QDate(2026, 3, 6);
    const QStringList esperado{
        u"Cobrar juros de R$ 1,00 por dia de atraso para pagamento a partir de 09/03/2026"_s,
        // 10 % of 1.234,56 = 123,456, cut to 123,45.
        u"Cobrar multa de R$ 123,45 para pagamento após o vencimento."_s,
    };
    EXPECT_EQ(linhas(), esperado);
}

TEST_F(Mensagens, SwitchedOffAddsNothing) {
    // Gives the title something to say, so the empty list can come from the switch alone.
    t->ValorAbatimento = valor(u"10");
    boleto.ImprimirMensagemPadrao = false;
    EXPECT_TRUE(linhas().isEmpty());
}

}  // namespace
