#include "boleto/screens/tfrmselbolav.h"

#include "boleto/engine/zedutitulo.h"
#include "boleto/screens/boletoengines.h"
#include "boleto/screens/tfrmrelbol.h"
#include "acceptance/tests/operator.h"
#include "boletocodes.h"
#include "platform/clock/shopclock.h"
#include "platform/report/reportpreview.h"
#include "platform/testing/scripteddialogs.h"
#include "platform/testing/scriptedmodals.h"
#include "platform/text/cep.h"
#include "platform/ui/amountedit.h"
#include "screenfixture.h"

#include <QComboBox>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

namespace {

class StandAloneScreen : public BoletoScreenFixture {
protected:
    std::unique_ptr<Tfrmselbolav> form;

    void open(const char* bank, const char* carteira = "109", const char* visualizar = "S") {
        configure(2, bank, carteira, "123", visualizar);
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

// Each boleto has a nosso número of its own, the next of its account's
// sequence, stored with its row: two boletos of one customer are two titles.
TEST_F(StandAloneScreen, EachClickPrintsAtOnceOnLBAndStoresTheRowWithItsOwnNumber) {
    open("237");
    EXPECT_EQ(form->windowTitle(), "Emissão de boletos bancários avulsos");
    EXPECT_EQ(form->Label12->text(), "COMERCIO LTDA");
    db->execute("set generator GEN_ID_BOLETO to 41");
    QStringList pages, nossosNumeros, barCodes;
    auto step = modalStep<ReportPreview>([&](ReportPreview& p) {
        pages << p.model().pages[0].texts().join('|');
        const TLBTitulo& lb = form->engines().lb;
        nossosNumeros << lb.NossoNumero;
        barCodes << lb.CodigoBarra().Codigo;
        p.setModalResult(mrOk);
    });
    ScriptedModals modals{step, step};
    form->btnimprimirClick();
    {
        // The same charge again: a second boleto only when asked for.
        ScriptedDialogs answers{Answer::No};
        form->btnimprimirClick();
    }
    ASSERT_EQ(pages.size(), 2);
    EXPECT_TRUE(pages[0].contains("AV DOIS 10")) << pages[0].toStdString();
    EXPECT_TRUE(pages[0].contains("ARARAQUARA"));
    EXPECT_EQ(nossosNumeros, QStringList({"101", "102"}));  // after the box's 100
    ASSERT_EQ(barCodes.size(), 2);
    EXPECT_NE(barCodes[0], barCodes[1]);
    for (const QString& code : barCodes) EXPECT_EQ(code.size(), 44);
    const TLBTitulo& lb = form->engines().lb;
    EXPECT_EQ(lb.SeuNumero, "020001234");
    EXPECT_EQ(lb.NumeroDocumento, "1234");
    EXPECT_EQ(lb.Carteira, "109");
    EXPECT_EQ(lb.Instrucoes, QStringList({"NAO RECEBER APOS 30 DIAS", "OBRIGADO"}));
    const ResultSet rows = db->query(
        "select bol_boleto, bol_codigo, bol_valor, bol_vencto, emp_codigo, ctr_lcto, "
        "id_boleto, bol_banco, bol_carteira, bol_envio from boleto order by bol_boleto");
    ASSERT_EQ(rows.rows.size(), 2);
    EXPECT_EQ(rows.rows[0][0].toInt(), 101);
    EXPECT_EQ(rows.rows[1][0].toInt(), 102);
    EXPECT_EQ(rows.rows[0][1].toInt(), 1234);
    EXPECT_EQ(rows.rows[0][2].value<Currency>(), money("99,90"));
    EXPECT_EQ(rows.rows[0][3].toDate(), QDate(2024, 5, 20));
    EXPECT_EQ(rows.rows[0][4].toInt(), 2);
    EXPECT_EQ(rows.rows[0][5].toInt(), 0);
    // Reached by its number, at the bank and portfolio it was issued on, printed.
    EXPECT_EQ(rows.rows[0][6].toInt(), 42);
    EXPECT_EQ(rows.rows[0][7].toString(), "237");
    EXPECT_EQ(rows.rows[0][8].toString().trimmed(), "109");
    EXPECT_FALSE(rows.rows[0][9].isNull());
}

// Bradesco (on LB), Banco do Brasil and SICOOB (on the layouts of their
// remittance files) take the number in their own fields; each boleto's bar
// code and line read as its bank's, of its due date and value.
TEST_F(StandAloneScreen, EachBankPrintsCodesItsTellerReads) {
    const std::pair<const char*, const char*> accounts[] = {{"237", "17"}, {"001", "17-19"}, {"756", "1"}};
    for (const auto& [bank, carteira] : accounts) {
        SCOPED_TRACE(bank);
        db->execute("delete from confboleto");
        open(bank, carteira);
        QList<BoletoCodesReading> read;
        auto step = modalStep<ReportPreview>([&](ReportPreview& p) {
            BoletoEngines& engines = form->engines();
            if (engineForBank(bank) == BoletoEngine::LB) {
                const TRLCobCodBar codes = engines.lb.CodigoBarra();
                read << readBoletoCodes(codes.Codigo, codes.LinhaDigitavel());
            } else {
                const TZEDuTitulo& title = engines.zedu.ListadeBoletos()[0];
                const QString code = engines.zedu.Banco().MontarCodigoBarras(title);
                read << readBoletoCodes(code, engines.zedu.Banco().MontarLinhaDigitavel(code, title));
            }
            p.setModalResult(mrOk);
        });
        ScriptedModals modals{step};
        form->btnimprimirClick();
        ASSERT_EQ(read.size(), 1);
        EXPECT_TRUE(read[0].refusals.isEmpty()) << read[0].refusals.join("; ").toStdString();
        EXPECT_EQ(read[0].bank, bank);
        EXPECT_EQ(read[0].due, QDate(2024, 5, 20));
        EXPECT_EQ(read[0].cents, 9990);
    }
    EXPECT_EQ(db->value("select count(*) from boleto").toInt(), 3);
}

// A boleto the engine refuses stores nothing: no row is left behind by a
// failed "Emitir".
TEST_F(StandAloneScreen, AnEngineRefusalIsShownAndStoresNothing) {
    open("033", "1090");
    ScriptedDialogs answers{Answer::Ok, Answer::Ok};
    form->btnimprimirClick();
    form->btnimprimirClick();
    EXPECT_EQ(answers.texts(), QStringList(2, "A carteira 1090 não cabe no campo de 3 dígitos do banco."));
    EXPECT_EQ(db->value("select count(*) from boleto").toInt(), 0);
}

// The boleto is recorded before it prints: a print that stops there (here
// no printer is chosen) leaves a row the database knows, as a program dying
// on its way to the printer does; the operator's cancel says nothing more.
TEST_F(StandAloneScreen, TheBoletoIsRecordedBeforeItPrints) {
    open("237", "109", "N");
    ScriptedDialogs answers{Answer::Cancel};
    form->btnimprimirClick();
    EXPECT_EQ(answers.shown().size(), 1u);
    EXPECT_EQ(db->value("select count(*) from boleto where bol_codigo = 1234").toInt(), 1);
}

// The payer's CEP prints in eight digits; without one the boleto is refused
// by name, since the bank refuses such a title, and nothing is stored.
TEST_F(StandAloneScreen, ThePayersCepPrintsZeroFilledOrTheBoletoIsRefused) {
    db->execute("update cliente set cli_cobcep = '1480100', cli_cobbairro = 'CENTRO' where cli_codigo = 1234");
    open("237");
    QString page;
    ScriptedModals modals{modalStep<ReportPreview>([&](ReportPreview& p) {
        page = p.model().pages[0].texts().join('|');
        p.setModalResult(mrOk);
    })};
    form->btnimprimirClick();
    EXPECT_TRUE(page.contains("01480-100    CENTRO    ARARAQUARA    SP")) << page.toStdString();

    db->execute("update cliente set cli_cobcep = null where cli_codigo = 1234");
    form->cured1->setValue(money("12,00"));
    ScriptedDialogs answers{Answer::Ok};
    form->btnimprimirClick();
    EXPECT_EQ(answers.texts(), QStringList{missingCepMessage({"COMERCIO LTDA"})});
    EXPECT_EQ(db->value("select count(*) from boleto").toInt(), 1);
}

// A payer without a billing address gets the one the issue screen and the
// bank use: street and number, neighbourhood, CEP, city and UF of the main
// address.
TEST_F(StandAloneScreen, APayerWithoutABillingAddressPrintsTheMainOne) {
    open("237");
    op::fill(form->Edit3, "10");
    QString page;
    ScriptedModals modals{modalStep<ReportPreview>([&](ReportPreview& p) {
        page = p.model().pages[0].texts().join('|');
        p.setModalResult(mrOk);
    })};
    op::click(form->btnimprimir);
    EXPECT_TRUE(page.contains("RUA UM, 5")) << page.toStdString();
    EXPECT_TRUE(page.contains("14800-000")) << page.toStdString();
    EXPECT_TRUE(page.contains("ARARAQUARA    SP")) << page.toStdString();
}

// A print cut off (here its print dialog given up) leaves the boleto stored
// and not sent. The boletos-sent screen lists it so and prints it with its
// own nosso número; "Emitir" again for the same charge asks, and prints the
// stored boleto rather than make a second one.
TEST_F(StandAloneScreen, ABoletoCutOffAtItsPrintIsPrintedAgainNotDoubled) {
    open("237", "109", "N");
    db->execute("set generator GEN_ID_BOLETO to 41");
    {
        ScriptedDialogs answers{Answer::Cancel};
        op::click(form->btnimprimir);
    }
    ASSERT_EQ(db->value("select count(*) from boleto where id_boleto = 42 and bol_envio is null").toInt(), 1);

    Tfrmrelbol sent;
    sent.show();
    op::fill(sent.JvDateEdit2, shopToday().toString("dd/MM/yyyy"));  // on to the list
    ASSERT_TRUE(op::clickRow(sent.DBGrid1, "Não enviado"));
    QTemporaryDir printed;
    {
        ScriptedDialogs answers{printed.filePath("reprint.pdf")};  // the print dialog, printing to a file
        op::click(sent.BitBtn2);
    }
    EXPECT_TRUE(QFileInfo::exists(printed.filePath("reprint.pdf")));
    EXPECT_EQ(sent.engines().lb.NossoNumero, "101");
    EXPECT_EQ(sent.engines().lb.SeuNumero, "020001234");
    EXPECT_EQ(sent.engines().lb.Sacado.Endereco.Rua, "AV DOIS 10");
    EXPECT_TRUE(op::clickRow(sent.DBGrid1, "Impresso"));
    EXPECT_FALSE(db->value("select bol_envio from boleto where id_boleto = 42").isNull());
    sent.close();

    {
        ScriptedDialogs answers{Answer::Yes, printed.filePath("again.pdf")};
        op::click(form->btnimprimir);
        ASSERT_FALSE(answers.texts().isEmpty());
        EXPECT_TRUE(
            answers.texts()[0].startsWith("Este cliente já tem o boleto avulso de nosso número 101 deste valor e "
                                          "vencimento, impresso em "))
            << answers.texts()[0].toStdString();
    }
    EXPECT_EQ(form->engines().lb.NossoNumero, "101");
    EXPECT_EQ(db->value("select count(*) from boleto").toInt(), 1);
    {
        ScriptedDialogs answers{Answer::Cancel};
        op::click(form->btnimprimir);
    }
    EXPECT_EQ(db->value("select count(*) from boleto").toInt(), 1);
}

// "55.30" typed in Valor is 55,30, as in every money edit.
TEST_F(StandAloneScreen, APointTypedInTheValueIsTheDecimalComma) {
    open("237");
    form->cured1->setFocus();
    form->cured1->selectAll();
    QTest::keyClicks(form->cured1, "55.30");
    QTest::keyClick(form->cured1, Qt::Key_Tab);
    EXPECT_EQ(form->cured1->value(), money("55,30"));
}

// A boleto of nothing or of less is refused where its value is typed,
// nothing is stored or printed; the value mended, it prints.
TEST_F(StandAloneScreen, AValueOfZeroOrLessIsRefused) {
    open("237");
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    for (const auto& [typed, refusal] : {std::pair{"0", "Informe o valor."}, std::pair{"", "Informe o valor."},
                                         std::pair{"-10", "O valor não pode ser negativo."}}) {
        form->cured1->setFocus();
        form->cured1->selectAll();
        QTest::keyClick(form->cured1, Qt::Key_Delete);
        QTest::keyClicks(form->cured1, typed);
        QTest::keyClick(form->cured1, Qt::Key_Tab);
        ScriptedDialogs answers{Answer::Ok};
        form->btnimprimirClick();
        EXPECT_EQ(answers.texts(), QStringList{refusal}) << typed;
        EXPECT_TRUE(form->cured1->hasFocus()) << typed;
        EXPECT_EQ(db->value("select count(*) from boleto").toInt(), 0);
    }
    form->cured1->selectAll();
    QTest::keyClicks(form->cured1, "10");
    ScriptedModals modals{modalStep<ReportPreview>([](ReportPreview& p) { p.setModalResult(mrOk); })};
    form->btnimprimirClick();
    EXPECT_EQ(db->value("select bol_valor from boleto").value<Currency>(), Currency(10));
}

TEST_F(StandAloneScreen, AnUnknownCustomerIsRefused) {
    open("341");
    ScriptedDialogs answers{Answer::Ok};
    form->Edit3->setText("999");
    form->Edit3Exit();
    EXPECT_EQ(answers.texts(), QStringList{"Cliente Inválido!"});
}

}  // namespace
