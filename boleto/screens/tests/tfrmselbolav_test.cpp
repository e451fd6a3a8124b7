#include "boleto/screens/tfrmselbolav.h"

#include "boleto/screens/boletoengines.h"
#include "platform/report/reportpreview.h"
#include "platform/testing/scripteddialogs.h"
#include "platform/testing/scriptedmodals.h"
#include "platform/ui/amountedit.h"
#include "screenfixture.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>

namespace {

class StandAloneScreen : public BoletoScreenFixture {
protected:
    std::unique_ptr<Tfrmselbolav> form;

    void open(const char* bank) {
        configure(2, bank, "109", "123");
        form = std::make_unique<Tfrmselbolav>();
        form->show();
        form->FormShow();
        form->combo2->setCurrentIndex(form->combo2->findText("LOJA DOIS"));
        form->combo2Exit();
        form->cured1->setValue(money("99,90"));
        form->vencto->setDate(QDate(2024, 5, 20));
        form->Edit3->setText("1234");
        form->Edit3Exit();
    }
};

TEST_F(StandAloneScreen, EachClickRecordsARowAndPrintsItAtOnceOnLB) {
    open("237");
    EXPECT_EQ(form->windowTitle(), "Emissão de boletos bancários  avulsos");
    EXPECT_EQ(form->Label12->text(), "COMERCIO LTDA");
    QStringList pages;
    auto step = modalStep<ReportPreview>([&pages](ReportPreview& p) {
        pages << p.model().pages[0].texts().join('|');
        p.setModalResult(mrOk);
    });
    ScriptedModals modals{step, step};
    form->btnimprimirClick();
    form->btnimprimirClick();
    ASSERT_EQ(pages.size(), 2);
    EXPECT_EQ(pages[0], pages[1]);
    EXPECT_TRUE(pages[0].contains("AV DOIS 10")) << pages[0].toStdString();
    EXPECT_TRUE(pages[0].contains("ARARAQUARA"));
    const TLBTitulo& lb = form->engines().lb;
    EXPECT_EQ(lb.NossoNumero, "00001234002");
    EXPECT_EQ(lb.SeuNumero, "020001234");
    EXPECT_EQ(lb.NumeroDocumento, "1234");
    EXPECT_EQ(lb.Carteira, "109");
    EXPECT_EQ(lb.Instrucoes, QStringList({"NAO RECEBER APOS 30 DIAS", "OBRIGADO"}));
    const ResultSet rows = db->query(
        "select bol_boleto, bol_codigo, bol_valor, bol_vencto, emp_codigo, ctr_lcto, "
        "id_boleto from boleto");
    ASSERT_EQ(rows.rows.size(), 2);
    EXPECT_EQ(rows.rows[0][0].toInt(), 1);
    EXPECT_EQ(rows.rows[0][1].toInt(), 1234);
    EXPECT_EQ(rows.rows[0][2].value<Currency>(), money("99,90"));
    EXPECT_EQ(rows.rows[0][3].toDate(), QDate(2024, 5, 20));
    EXPECT_EQ(rows.rows[0][4].toInt(), 2);
    EXPECT_EQ(rows.rows[0][5].toInt(), 0);
    EXPECT_TRUE(rows.rows[0][6].isNull());
}

TEST_F(StandAloneScreen, AnEngineRefusalIsShownAfterTheRowIsStored) {
    open("341");
    ScriptedDialogs answers{Answer::Ok};
    form->btnimprimirClick();
    EXPECT_EQ(answers.texts(), QStringList{"O nosso número 00001234002 não cabe no campo de 8 dígitos do banco."});
    EXPECT_EQ(form->engines().lb.NossoNumero, "00001234002");
    EXPECT_EQ(form->engines().lb.SeuNumero, "020001234");
    EXPECT_EQ(db->value("select count(*) from boleto").toInt(), 1);
}

TEST_F(StandAloneScreen, AnUnknownCustomerIsRefused) {
    open("341");
    ScriptedDialogs answers{Answer::Ok};
    form->Edit3->setText("999");
    form->Edit3Exit();
    EXPECT_EQ(answers.texts(), QStringList{"Cliente Inválido!"});
}

}  // namespace
