#include "boleto/screens/tfrmrelbol.h"

#include "boleto/engine/zedutitulo.h"
#include "boleto/lb/textosboleto.h"
#include "boleto/screens/boletoengines.h"
#include "boleto/screens/tqrmdboletos.h"
#include "acceptance/tests/operator.h"
#include "platform/report/pagemodel.h"
#include "platform/report/reportpreview.h"
#include "platform/testing/screenshot.h"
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
    // Boletos written by hand, for no receivable of the test's.
    SentScreen() { exemptFromBooks(Invariant::LiveBoletos); }
    std::unique_ptr<Tfrmrelbol> form;
    QDate day{2024, 3, 5};

    // A boleto of receivable 1 (none with `lcto` 0: a stand-alone one) that
    // went out (printed) unless `sent` is false.
    void addBoleto(QVariant id, int boleto, int customer, const char* value, const char* bank, const char* moradia,
                   const char* carteira = "1", int company = 2, bool sent = true, int lcto = 1) {
        db->execute(
            "insert into boleto (id_boleto, bol_boleto, bol_codigo, bol_valor, bo_data, bol_vencto, "
            "emp_codigo, bol_inicio, bol_banco, bol_carteira, bol_moradia, bol_ins1, cid_nome, bol_status, "
            "ctr_lcto, bol_envio) values (:id, :b, :c, :v, :d, :venc, :e, :inicio, :banco, :carteira, :mora, "
            "'LINHA', 'ARARAQUARA', 'E', :lcto, :envio)",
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
             {"mora", currencyValue(money(moradia))},
             {"lcto", lcto},
             {"envio", sent ? QVariant(QDateTime(day, QTime(11, boleto))) : QVariant()}});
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
    addBoleto({}, 1, 1234, "10,00", "341", "0", "1", 2, true, 0);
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
    addBoleto(43, 43, 10, "200,00", "237", "0", "1", 2, false);
    db->execute("update boleto set bol_status = 'S' where id_boleto = 42");
    open();
    ASSERT_TRUE(op::clickRow(form->DBGrid1, "Substituído, já impresso"));
    {
        ScriptedDialogs answers{Answer::Ok};
        op::click(form->BitBtn2);
        EXPECT_EQ(answers.texts(),
                  QStringList{"Boleto 42 substituído por outro emitido depois: não pode ser emitido de novo."});
    }
    ASSERT_TRUE(op::clickRow(form->DBGrid1, "Não enviado"));
    BoletoCodesReading read;
    ScriptedModals modals{modalStep<ReportPreview>([&](ReportPreview& p) {
        const TRLCobCodBar codes = form->engines().lb.CodigoBarra();
        read = readBoletoCodes(codes.Codigo, codes.LinhaDigitavel());
        p.setModalResult(mrOk);
    })};
    op::click(form->BitBtn2);
    EXPECT_FALSE(db->value("select bol_envio from boleto where id_boleto = 43").isNull());
    EXPECT_TRUE(op::clickRow(form->DBGrid1, "Impresso"));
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

// The list is what went out, each boleto with what became of it; the total
// is of those still live. A debt issued three times shows its one live
// boleto and the replaced ones that went out, as such; one replaced before
// it went out reached nobody and is not listed. A live boleto never sent is
// listed, to be printed here, but is in no report of boletos sent.
TEST_F(SentScreen, TheListShowsWhatWentOutAsItStandsAndTotalsTheLive) {
    addBoleto(40, 40, 10, "100,00", "756", "0");  // in a file, replaced, asked off
    addBoleto(41, 41, 10, "100,00", "756", "0", "1", 2, false);  // replaced before it went out
    addBoleto(44, 44, 10, "100,00", "756", "0");  // in a file, live
    addBoleto(45, 45, 1234, "500,00", "756", "0");  // printed, live
    addBoleto(46, 46, 1234, "80,00", "756", "0");  // printed, its debt paid here
    addBoleto(47, 47, 10, "30,00", "756", "0", "1", 2, false);  // never sent
    addBoleto(48, 48, 1234, "55,50", "237", "0", "1", 2, true, 0);  // stand-alone, printed
    db->execute("update boleto set bol_arquivo = 'CB050301.TXT' where id_boleto in (40, 44)");
    db->execute("update boleto set bol_status = 'S' where id_boleto in (40, 41)");
    db->execute("update boleto set bol_status = 'C' where id_boleto = 46");
    open();
    QStringList listed;
    for (int row = 0; row < form->DBGrid1->model()->rowCount(); ++row)
        listed << form->DBGrid1->model()->index(row, 2).data().toString() + " " +
                      form->DBGrid1->model()->index(row, 4).data().toString();
    EXPECT_EQ(listed,
              QStringList({"100,00 Substituído: baixa a pedir", "100,00 Remessa CB050301.TXT", "500,00 Impresso",
                           "80,00 Cancelado, já impresso", "30,00 Não enviado", "55,50 Impresso"}));
    saveScreenshot(*form, "boletos_sent_states");

    const QStringList texts = TQRMDboletos(form->boletos(), day, day, "LOJA UM").pages().pages.at(0).texts();
    EXPECT_TRUE(texts.contains("Substituído: baixa a pedir")) << texts.join('|').toStdString();
    EXPECT_FALSE(texts.contains("Não enviado"));
    EXPECT_FALSE(texts.contains("30,00"));
    EXPECT_TRUE(texts.contains("655,50")) << texts.join('|').toStdString();  // 100,00 + 500,00 + 55,50
}

// "Excluir" of a boleto the bank registered and holds live keeps it,
// cancelled, and its write-off goes in the next file of its bank; it stays
// on record then. One that went out printed only, or never went out, is
// deleted.
TEST_F(SentScreen, DeletingABoletoTheBankHoldsAsksItOff) {
    addBoleto(44, 44, 10, "100,00", "756", "0");
    addBoleto(45, 45, 1234, "500,00", "756", "0");
    addBoleto(46, 46, 1234, "70,00", "756", "0", "1", 2, false);
    db->execute("update boleto set bol_arquivo = 'CB050301.TXT' where id_boleto = 44");
    open();
    ASSERT_TRUE(op::clickRow(form->DBGrid1, "Remessa CB050301.TXT"));
    {
        ScriptedDialogs answers{Answer::Yes, Answer::Ok};
        op::click(form->BitBtn1);
        EXPECT_EQ(answers.texts().value(1),
                  "O boleto 44 foi registrado no banco: fica cancelado na relação, e o pedido de baixa vai no "
                  "próximo arquivo de remessa do seu banco.");
    }
    EXPECT_EQ(db->value("select bol_status from boleto where id_boleto = 44").toString(), "C");
    EXPECT_FALSE(db->value("select bol_baixa from boleto where id_boleto = 44").isNull());
    ASSERT_TRUE(op::clickRow(form->DBGrid1, "Cancelado: baixa a pedir"));
    {
        ScriptedDialogs answers{Answer::Ok};
        op::click(form->BitBtn1);
        EXPECT_EQ(answers.texts(),
                  QStringList{"Boleto 44 registrado no banco: fica na relação, com o seu pedido de baixa."});
    }
    for (const char* state : {"Impresso", "Não enviado"}) {
        ASSERT_TRUE(op::clickRow(form->DBGrid1, state));
        ScriptedDialogs answers{Answer::Yes};
        op::click(form->BitBtn1);
    }
    EXPECT_EQ(db->value("select list(id_boleto) from boleto").toString(), "44");
}

}  // namespace
