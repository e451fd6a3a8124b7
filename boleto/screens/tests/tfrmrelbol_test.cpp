#include "boleto/screens/tfrmrelbol.h"

#include "boleto/engine/zedutitulo.h"
#include "boleto/lb/textosboleto.h"
#include "boleto/screens/boletoengines.h"
#include "boleto/screens/tqrmdboletos.h"
#include "platform/report/pagemodel.h"
#include "platform/report/reportpreview.h"
#include "platform/testing/scripteddialogs.h"
#include "platform/testing/scriptedmodals.h"
#include "platform/text/cep.h"
#include "boletocodes.h"
#include "screenfixture.h"

#include <QDateEdit>
#include <QPushButton>
#include <QTableView>

namespace {

class SentScreen : public BoletoScreenFixture {
protected:
    std::unique_ptr<Tfrmrelbol> form;
    QDate day{2024, 3, 5};

    void addBoleto(QVariant id, int boleto, int customer, const char* value, const char* bank, const char* moradia,
                   const char* carteira = "1", int company = 2) {
        db->execute(
            "insert into boleto (id_boleto, bol_boleto, bol_codigo, bol_valor, bo_data, bol_vencto, "
            "emp_codigo, bol_inicio, bol_banco, bol_carteira, bol_moradia, bol_ins1, cid_nome) values (:id, "
            ":b, :c, :v, :d, :venc, :e, :inicio, :banco, :carteira, :mora, 'LINHA', 'ARARAQUARA')",
            {{"id", id},
             {"b", boleto},
             {"c", customer},
             {"v", currencyValue(money(value))},
             {"d", day},
             {"venc", day.addDays(30)},
             {"e", company},
             {"inicio", QDateTime(day, QTime(10, boleto))},
             {"banco", bank},
             {"carteira", carteira},
             {"mora", currencyValue(money(moradia))}});
    }
    void open() {
        form = std::make_unique<Tfrmrelbol>();
        form->show();
        form->JvDateEdit1->setDate(day);
        form->JvDateEdit2->setDate(day);
        form->JvDateEdit2Exit();
    }
    void select(int row) { form->DBGrid1->setCurrentIndex(form->DBGrid1->model()->index(row, 0)); }
};

TEST_F(SentScreen, DeletingAsksAndLeavesTheReceivablesAsTheyWere) {
    const int lcto = addReceivable(2, 10, "200,00", day);
    db->execute("update receber set ctr_enviar = 'F', ctr_nossonum = '107' where ctr_lcto = :l", {{"l", lcto}});
    addBoleto(42, 42, 10, "200,00", "756", "1,5");
    addBoleto({}, 1, 1234, "10,00", "341", "0");
    open();
    ASSERT_EQ(form->boletos().size(), 2);
    select(0);
    {
        ScriptedDialogs answers{Answer::Ok};
        form->BitBtn1->click();
        EXPECT_EQ(answers.texts(), QStringList{"Boleto avulso: não pode ser excluído nem emitido por esta tela."});
    }
    select(1);
    {
        ScriptedDialogs answers{Answer::No};
        form->BitBtn1->click();
        EXPECT_EQ(answers.shown().at(0).title, "Atenção");
    }
    EXPECT_EQ(form->boletos().size(), 2);
    {
        ScriptedDialogs answers{Answer::Yes};
        form->BitBtn1->click();
    }
    EXPECT_EQ(form->boletos().size(), 1);
    EXPECT_EQ(db->value("select count(*) from boleto").toInt(), 1);
    EXPECT_EQ(db->value("select ctr_nossonum from receber where ctr_lcto = :l", {{"l", lcto}}).toString(), "107");
}

TEST_F(SentScreen, ReissuingUsesTheBoletosOwnCompanyConfigurationAndNossoNumero) {
    configure(1, "001", "17-19", "7654321");
    configure(2, "001", "17-19", "1234567");
    addBoleto(42, 42, 10, "200,00", "001", "1,5", "17-19");
    open();
    select(0);
    ScriptedModals modals{modalStep<ReportPreview>([](ReportPreview& p) { p.setModalResult(mrOk); })};
    form->BitBtn2->click();
    const TZEDuTitulo& title = form->engines().zedu.ListadeBoletos()[0];
    EXPECT_EQ(title.NossoNumero(), "0000000042");
    EXPECT_EQ(title.ValorMoraJuros, money("3,00"));
    EXPECT_EQ(form->engines().zedu.Cedente().Convenio, "1234567");
    EXPECT_EQ(form->engines().zedu.Cedente().Nome, "LOJA DOIS");
}

// A boleto its run never sent goes out once printed here; one replaced by a
// later boleto of its receivable is not printed again.
TEST_F(SentScreen, APrintSendsTheBoletoAndAReplacedOneIsRefused) {
    configure(2, "237", "1", "");
    addBoleto(42, 42, 10, "200,00", "237", "0");
    addBoleto(43, 43, 10, "200,00", "237", "0");
    db->execute("update boleto set bol_status = case when id_boleto = 42 then 'S' else 'E' end");
    open();
    select(0);
    {
        ScriptedDialogs answers{Answer::Ok};
        form->BitBtn2->click();
        EXPECT_EQ(answers.texts(),
                  QStringList{"Boleto 42 substituído por outro emitido depois: não pode ser emitido de novo."});
    }
    select(1);
    BoletoCodesReading read;
    ScriptedModals modals{modalStep<ReportPreview>([&](ReportPreview& p) {
        const TRLCobCodBar codes = form->engines().lb.CodigoBarra();
        read = readBoletoCodes(codes.Codigo, codes.LinhaDigitavel());
        p.setModalResult(mrOk);
    })};
    form->BitBtn2->click();
    EXPECT_EQ(db->value("select count(*) from boleto where bol_envio is not null").toInt(), 1);
    EXPECT_FALSE(db->value("select bol_envio from boleto where id_boleto = 43").isNull());
    // What went out is the boleto as issued, as its bank reads it.
    EXPECT_TRUE(read.refusals.isEmpty()) << read.refusals.join("; ").toStdString();
    EXPECT_EQ(read.bank, "237");
    EXPECT_EQ(read.due, day.addDays(30));
    EXPECT_EQ(read.cents, 20000);
}

TEST_F(SentScreen, LBBanksShowTheInterestLineAndNoConfigurationIsRefused) {
    configure(2, "237", "1", "");
    addBoleto(42, 42, 10, "200,00", "237", "1,5");
    addBoleto(43, 43, 10, "50,00", "341", "0");
    open();
    select(0);
    {
        ScriptedModals modals{modalStep<ReportPreview>([](ReportPreview& p) { p.setModalResult(mrOk); })};
        form->BitBtn2->click();
    }
    EXPECT_EQ(form->engines().lb.NossoNumero, "42");
    EXPECT_EQ(form->engines().lb.Instrucoes.first(), "Apos o vencimento, mora diaria de R$ 3,00");
    select(1);
    ScriptedDialogs answers{Answer::Ok};
    form->BitBtn2->click();
    EXPECT_EQ(answers.texts(), QStringList{"Não há configuração de boletos do banco 341, carteira 1 da empresa 2."});
}

// A boleto issued again for a customer whose CEP is gone is refused by name
// on either engine, as the bank would refuse it.
TEST_F(SentScreen, ReissuingForAPayerWithoutACepIsRefusedByName) {
    configure(2, "756", "1", "123");
    configure(2, "237", "09", "");
    db->execute("update cliente set cli_cep = '' where cli_codigo = 10");
    addBoleto(42, 42, 10, "200,00", "756", "0");
    addBoleto(43, 43, 10, "50,00", "237", "0", "09");
    open();
    for (int row : {0, 1}) {
        select(row);
        ScriptedDialogs answers{Answer::Ok};
        form->BitBtn2->click();
        EXPECT_EQ(answers.texts(), QStringList{missingCepMessage({"ANA PAULA"})}) << row;
    }
}

// Sicredi's nosso número carries a year: a reprint takes it from the day the
// boleto was issued, not from today.
TEST_F(SentScreen, ASicrediReprintKeepsTheYearOfItsIssue) {
    configure(2, "748", "1", "");
    addBoleto(44, 44, 10, "100,00", "748", "0");
    open();
    select(0);
    ScriptedModals modals{modalStep<ReportPreview>([](ReportPreview& p) { p.setModalResult(mrOk); })};
    form->BitBtn2->click();
    TLBTitulo& title = form->engines().lb;
    EXPECT_EQ(title.DataProcessamento, day);
    EXPECT_TRUE(title.FormatarBoleto().TextoNossoNumero.startsWith(u"24/200044-"));
}

TEST_F(SentScreen, TheReportListsThePeriodAndTheTotal) {
    addBoleto(42, 42, 10, "200,00", "756", "0");
    addBoleto(43, 43, 1234, "50,50", "756", "0");
    open();
    const QStringList texts = TQRMDboletos(form->boletos(), day, day.addDays(1), "LOJA UM").pages().pages.at(0).texts();
    EXPECT_TRUE(texts.contains("Relação de Boletos Enviados "));
    EXPECT_TRUE(texts.contains("Emitidos de: 05/03/2024 até 06/03/2024"));
    EXPECT_TRUE(texts.contains("LOJA UM"));
    EXPECT_TRUE(texts.contains("250,50")) << texts.join('|').toStdString();
    EXPECT_TRUE(texts.contains("ANA PAULA"));
}

}  // namespace
