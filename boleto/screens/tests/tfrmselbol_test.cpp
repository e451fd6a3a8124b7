#include "boleto/screens/tfrmselbol.h"

#include "app/frmsendmail.h"
#include "app/globals.h"
#include "acceptance/tests/operator.h"
#include "app/testing/standinscreen.h"
#include "boleto/screens/boletoengines.h"
#include "boleto/screens/worklistmodel.h"
#include "platform/report/reportpreview.h"
#include "platform/testing/scripteddialogs.h"
#include "platform/testing/scriptedmodals.h"
#include "platform/ui/amountedit.h"
#include "screenfixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <functional>

namespace {

// Holds the screen under test and brings it to the point where an operator would start marking.
// The form stays null until open() is called, so receivables may be added before that.
class IssueScreen : public BoletoScreenFixture {
protected:
    std::unique_ptr<Tfrmselbol> form;
    // Start of the period typed in the screen. Receivables dated a few days after it fall inside
    // March, which open() sets as the whole period.
    QDate first{2024, 3, 1};

    // Writes the configuration first, since the screen reads it when the company is left, then
    // fills company, period and due date. It does not load the list: that takes Edit2Exit() or a
    // click on BitBtn1.
    void open(const char* bank = "", const char* visualizar = "S", const char* carteira = "1") {
        configure(2, bank, carteira, "123", visualizar);
        form = std::make_unique<Tfrmselbol>();
        form->show();
        form->FormShow();
        // The company is chosen by its name, and only combo2Exit() makes the screen take it up.
        // findText gives -1 for an unknown name, which would leave the box with nothing selected.
        form->combo2->setCurrentIndex(form->combo2->findText("LOJA DOIS"));
        form->combo2Exit();
        form->maskdatain->setDate(first);
        form->maskdatafin->setDate(QDate(2024, 3, 31));
        // A due date outside the period, so a boleto that carries it cannot have taken it from a
        // receivable.
        form->vencto->setDate(QDate(2024, 4, 10));
    }
    // The mark of each listed row, in list order: F unmarked, T marked to issue, N issued but not
    // sent, J issued and sent.
    QStringList marks() {
        QStringList list;
        for (const WorkListRow& row : form->workList().rows()) list << row.CTR_ENVIAR;
        return list;
    }
    int count(const char* sql) { return db->value(sql).toInt(); }
};

// The one configuration is for bank 756 and portfolio 1, which the portfolio box shows as "756 -
// 1". Leaving the company also sets the global EmpresaOrcamento, checked here as a side effect.
TEST_F(IssueScreen, LeavingTheCompanyBringsItsMessagesAndConfigurations) {
    open("756");
    EXPECT_EQ(form->windowTitle(), "Emissão de boletos bancários");
    EXPECT_EQ(form->Edit1->text(), "NAO RECEBER APOS 30 DIAS");
    EXPECT_EQ(form->Edit2->text(), "OBRIGADO");
    EXPECT_EQ(form->DBLookupComboBox1->currentText(), "756 - 1");
    EXPECT_EQ(EmpresaOrcamento, 2);
}

TEST_F(IssueScreen, MarksFlipBySpaceF11AndSelectAllWithTheirColours) {
    addReceivable(2, 10, "10,00", first.addDays(1));
    addReceivable(2, 10, "20,00", first.addDays(2));
    addReceivable(2, 1234, "5,50", first.addDays(3));
    addReceivable(1, 1234, "7,00", first.addDays(3));  // another company's
    open();
    form->Edit2Exit();
    EXPECT_TRUE(form->Label8->isVisible());
    // Three marks for four receivables: the one of company 1 is not listed.
    EXPECT_EQ(marks(), QStringList({"F", "F", "F"}));
    form->wwDBGrid1->setFocus();
    form->wwDBGrid1->selectRow(0);
    QTest::keyClick(form->wwDBGrid1, Qt::Key_Space);
    EXPECT_EQ(marks(), QStringList({"T", "F", "F"}));
    EXPECT_EQ(form->workList().data(form->workList().index(0, 0), Qt::BackgroundRole).value<QBrush>().color(),
              QColor(192, 220, 192));
    // F11 changes two rows at once: the mark leaves the first row and appears on the second.
    QTest::keyClick(form->wwDBGrid1, Qt::Key_F11);
    EXPECT_EQ(marks(), QStringList({"F", "T", "F"}));
    // With one row of three marked, the button marks the rest instead of flipping each row, and
    // its caption then offers the opposite action. The ampersand is Qt's shortcut marker and is
    // part of the text compared.
    form->BitBtn1->click();
    EXPECT_EQ(marks(), QStringList({"T", "T", "T"}));
    EXPECT_EQ(form->BitBtn1->text(), "&Desselecionar Todos");
    form->BitBtn1->click();
    EXPECT_EQ(marks(), QStringList({"F", "F", "F"}));
    EXPECT_EQ(form->BitBtn1->text(), "Selecionar &Todos");
}

// "Selecionar Todos" clicked before the list was loaded (the message lines
// never left for the grid) loads it and marks every entry.
TEST_F(IssueScreen, SelectAllBeforeTheListLoadsItFirst) {
    addReceivable(2, 10, "10,00", first.addDays(1));
    addReceivable(2, 1234, "5,50", first.addDays(3));
    open();
    ASSERT_EQ(form->workList().rowCount(), 0);
    QTest::mouseClick(form->BitBtn1, Qt::LeftButton);
    EXPECT_EQ(marks(), QStringList({"T", "T"}));
    EXPECT_EQ(form->BitBtn1->text(), "&Desselecionar Todos");
}

// The list is of the boxes it was loaded for: another period, customer or
// portfolio drops it, and "Selecionar Todos" then loads the list of the new
// ones and marks what that shows.
TEST_F(IssueScreen, ChangedBoxesDropTheListAndSelectAllMarksTheNewOne) {
    // A second configuration for the same company, so that the portfolio box has another entry to
    // change between.
    configure(2, "001", "17-19", "1234567");
    addReceivable(2, 10, "10,00", first.addDays(1));
    // Due on 3 April, so it stays out of the March list and appears only once the period is
    // stretched to 30 April.
    addReceivable(2, 1234, "5,50", QDate(2024, 4, 3));
    open("756");
    op::fill(form->Edit2, form->Edit2->text());  // on to the grid: March's list loads
    ASSERT_EQ(form->workList().rowCount(), 1);
    struct Change {
        const char* what;
        std::function<void()> make;
        QList<int> listed;  // the customers marked then
    };
    // The changes build on each other. The period goes to April and both customers are listed; the
    // customer box then narrows that to 1234, whose April receivable still shows because the
    // longer period stays; the portfolio change keeps both.
    const Change changes[] = {
        {"the period", [&] { op::fill(form->maskdatafin, "30/04/2024"); }, {10, 1234}},
        {"the customer", [&] { op::fill(form->Edit3, "1234"); }, {1234}},
        {"the portfolio", [&] { EXPECT_TRUE(op::pick(form->DBLookupComboBox1, "756 - 1")); }, {1234}},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        // This click has to mark, so that the change below meets a marked list and must both empty
        // it and reset the caption.
        op::click(form->BitBtn1);
        ASSERT_EQ(form->BitBtn1->text(), "&Desselecionar Todos");
        change.make();
        EXPECT_EQ(form->workList().rowCount(), 0);
        EXPECT_EQ(form->BitBtn1->text(), "Selecionar &Todos");
        op::click(form->BitBtn1);
        QList<int> marked;
        for (const WorkListRow& row : form->workList().rows())
            if (row.CTR_ENVIAR == "T") marked << row.CLI_CODIGO;
        EXPECT_EQ(marked, change.listed);
        op::click(form->BitBtn1);  // unmarked again, for the next change
    }
}

// No receivable is added, so the whole period is empty. Each block scripts its own dialogs, which
// keeps the texts compared to those of that one step.
TEST_F(IssueScreen, AnEmptyPeriodAndBadBoxesAreTold) {
    open();
    {
        ScriptedDialogs answers{Answer::Ok};
        form->Edit2Exit();
        EXPECT_EQ(answers.texts(), QStringList{"Não existe contas a receber no período informado"});
    }
    {
        ScriptedDialogs answers{Answer::Ok};
        form->Edit3->setText("12a");
        form->Edit3Exit();
        EXPECT_EQ(answers.texts(), QStringList{"Cliente Inválido!"});
    }
    form->Edit3->setText("1234");
    form->Edit3Exit();
    EXPECT_EQ(form->Label12->text(), "COMERCIO LTDA");
    // Entry 0 leaves the company blank, and the print button then stops with a message before it
    // asks anything else.
    form->combo2->setCurrentIndex(0);
    ScriptedDialogs answers{Answer::Ok};
    form->btnimprimirClick();
    EXPECT_EQ(answers.texts(), QStringList{"A empresa não pode ficar em branco!"});
}

TEST_F(IssueScreen, F5OpensTheCustomerPickerByName) {
    open();
    // Takes the place of the customer picker. The choice comes back through the global
    // CodigoSelecionado together with mrOk, and the screen then writes it in the customer box.
    StandInScreen picker("Tfrmccli");
    picker.onShow([](Form&) { CodigoSelecionado = 1234; }).closeWith(mrOk);
    form->activateWindow();
    form->Edit3->setFocus();
    QTest::keyClick(form->Edit3, Qt::Key_F5);
    EXPECT_EQ(picker.timesOpened(), 1);
    EXPECT_EQ(form->Edit3->text(), "1234");
}

// Customer 10 has three receivables and customer 1234 one, so summing gives two boletos. Answering
// No declines the printing only: the boletos are stored and numbered all the same.
TEST_F(IssueScreen, SummingStoresOneBoletoPerCustomerAndNoLeavesThemUnprinted) {
    const int a = addReceivable(2, 10, "10,00", first.addDays(1));
    addReceivable(2, 10, "20,00", first.addDays(2), "1,00");
    addReceivable(2, 10, "5,50", first.addDays(3));
    const int d = addReceivable(2, 1234, "8,00", first.addDays(3));
    // Boleto 41 already exists and the generator stands at 41, so the two new ones get 42 and 43
    // and the table ends with three rows.
    db->execute("insert into boleto (bol_boleto, id_boleto) values (41, 41)");
    db->execute("set generator GEN_ID_BOLETO to 41");
    open("756");
    form->Edit2Exit();
    form->BitBtn1->click();
    form->CheckBox2->setChecked(true);
    // An empty script, since no preview is expected after the answer No.
    ScriptedModals noPreview;
    ScriptedDialogs answers{Answer::No};
    form->btnimprimirClick();
    EXPECT_EQ(answers.shown().at(0).text, "Deseja emitir os boletos?");
    EXPECT_EQ(answers.shown().at(0).title, "Impressão");
    // This local name hides the fixture's date of the same name, which is why the date in a query
    // below is written out in full.
    const ResultSet first = db->query(
        "select bol_valor, bol_desconto, bol_vencto, bol_ndoc, ctr_lcto from boleto "
        "where id_boleto = 42");
    ASSERT_EQ(first.rows.size(), 1);
    // 10,00 + 20,00 + 5,50 = 35,50. The discount of 1,00 is kept in its own column and is not
    // taken off the value.
    EXPECT_EQ(first.rows[0][0].value<Currency>(), money("35,50"));
    EXPECT_EQ(first.rows[0][1].value<Currency>(), money("1,00"));
    EXPECT_EQ(first.rows[0][2].toDate(), QDate(2024, 4, 10));
    EXPECT_EQ(first.rows[0][3].toString(), "NF 55");
    // A summed boleto points to one receivable only, the first of the three; the shared nosso
    // número checked below is what ties the others to it.
    EXPECT_EQ(first.rows[0][4].toInt(), a);
    EXPECT_EQ(count("select count(*) from boleto where id_boleto = 43"), 1);
    EXPECT_EQ(count("select count(distinct ctr_nossonum) from receber where emp_codigo = 2 and cli_codigo = 10"), 1);
    EXPECT_EQ(db->value("select ctr_nossonum from receber where emp_codigo = 2 and cli_codigo = 10 "
                        "and ctr_vencto = :v",
                        {{"v", QDateTime(QDate(2024, 3, 2), QTime())}})
                  .toString(),
              "0000101");  // the account's next nosso número
    EXPECT_EQ(
        db->value("select ctr_nossonum from receber where emp_codigo = 2 and ctr_lcto = :l", {{"l", d}}).toString(),
        "0000102");

    // The issued rows read at once as issued and not sent: a second
    // "Emitir" issues nothing until one is marked again.
    EXPECT_EQ(marks(), QStringList({"N", "N", "N", "N"}));
    {
        ScriptedDialogs again{Answer::Ok};
        form->btnimprimirClick();
        EXPECT_EQ(again.texts(), QStringList{"Não há contas marcadas para emitir."});
    }
    EXPECT_EQ(count("select count(*) from boleto"), 3);

    // Sent, the issued receivables are not offered by "Selecionar Todos":
    // only their own mark issues one again.
    db->execute("update boleto set bol_envio = bo_data");
    // Loads the list again, so that the sending date just written turns each N into J.
    form->Edit2Exit();
    EXPECT_EQ(marks(), QStringList({"J", "J", "J", "J"}));
    // Clicked twice because the button alternates between marking and clearing, and neither may
    // touch a row already sent.
    form->BitBtn1->click();
    EXPECT_EQ(marks(), QStringList({"J", "J", "J", "J"}));
    form->BitBtn1->click();
    EXPECT_EQ(marks(), QStringList({"J", "J", "J", "J"}));
    form->wwDBGrid1->setFocus();
    form->wwDBGrid1->selectRow(3);
    QTest::keyClick(form->wwDBGrid1, Qt::Key_Space);
    EXPECT_EQ(marks(), QStringList({"J", "J", "J", "T"}));
}

// A boleto asks for what is still owed: an entry paid in part is listed and
// issued for the rest of it, one paid whole is not listed at all.
TEST_F(IssueScreen, EntriesPaidInPartAreIssuedForWhatIsStillOwed) {
    // Of 100,00 with 40 paid, 60,00 is left; of 30,00 with 30 paid, nothing is left and the row
    // drops out of the list.
    const int partPaid = addReceivable(2, 10, "100,00", first.addDays(1));
    addReceivable(2, 10, "50,00", first.addDays(2));
    const int paidWhole = addReceivable(2, 10, "30,00", first.addDays(3));
    addReceivable(2, 1234, "20,00", first.addDays(3), "1,00");
    db->execute("update receber set ctr_credito = 40 where ctr_lcto = :l", {{"l", partPaid}});
    db->execute("update receber set ctr_credito = 30 where ctr_lcto = :l", {{"l", paidWhole}});
    open("756");
    form->Edit2Exit();
    QStringList listed;
    const QAbstractItemModel& grid = *form->wwDBGrid1->model();
    for (int row = 0; row < grid.rowCount(); ++row) listed << grid.index(row, 3).data().toString();
    EXPECT_EQ(listed, QStringList({"60,00", "50,00", "20,00"}));

    form->BitBtn1->click();
    form->CheckBox2->setChecked(true);  // one boleto per customer
    ScriptedDialogs answers{Answer::No};
    form->btnimprimirClick();
    // 60,00 + 50,00 = 110,00 for customer 10. The entry paid whole belongs to the same customer
    // and period, yet adds nothing and gets no nosso número.
    EXPECT_EQ(db->value("select bol_valor from boleto where bol_codigo = 10").value<Currency>(), money("110,00"));
    EXPECT_EQ(db->value("select bol_valor from boleto where bol_codigo = 1234").value<Currency>(), money("20,00"));
    EXPECT_TRUE(db->value("select ctr_nossonum from receber where ctr_lcto = :l", {{"l", paidWhole}}).isNull());
}

TEST_F(IssueScreen, LBBoletosArePreviewedEachAndTheSendButtonMailsThePeriod) {
    addReceivable(2, 10, "150,00", first.addDays(1));
    addReceivable(2, 1234, "20,00", first.addDays(2));
    db->execute("set generator GEN_ID_BOLETO to 41");
    open("237");
    form->Edit2Exit();
    form->BitBtn1->click();
    // A daily rate in percent: 0,333% of 150,00 is 0,4995, printed as 0,50 in the interest line
    // checked below.
    form->juros->setValue(money("0,333"));
    QStringList previewed;
    auto step = [&previewed](ReportPreview& p) {
        previewed << p.model().pages[0].texts().join('|');
        p.setModalResult(mrOk);
    };
    // The order matters: the first preview clicks its send button while still open, so the mail
    // screen comes up before the second boleto's preview.
    ScriptedModals modals{modalStep<ReportPreview>([&](ReportPreview& p) {
                              step(p);
                              p.sendButton()->click();
                          }),
                          modalStep<Tfrmsendmail>([](Tfrmsendmail& f) { f.setModalResult(mrCancel); }),
                          modalStep<ReportPreview>(step)};
    ScriptedDialogs answers{Answer::Yes};
    form->btnimprimirClick();
    ASSERT_EQ(previewed.size(), 2);
    EXPECT_TRUE(previewed[0].contains("Apos o vencimento, mora diaria de R$ 0,50")) << previewed[0].toStdString();
    EXPECT_TRUE(previewed[0].contains("ANA PAULA"));
    EXPECT_TRUE(previewed[1].contains("COMERCIO LTDA"));
    EXPECT_EQ(TextoEmail, "Em anexo boleto referente ao período de 01/03/2024 a 31/03/2024");
    EXPECT_EQ(form->engines().lb.NossoNumero, "102");  // the account's, after its box's 100
    // Printed, they went out.
    EXPECT_EQ(marks(), QStringList({"J", "J"}));
    // Printing fills the sending date but leaves the remittance file empty, which tells a printed
    // boleto from one sent in a file.
    EXPECT_EQ(count("select count(*) from boleto where bol_envio is not null and bol_arquivo is null"), 2);
}

TEST_F(IssueScreen, AnEngineFailureIsShownWithTheBoletosPrintedAndTheRunStays) {
    addReceivable(2, 10, "150,00", first.addDays(1));
    addReceivable(2, 1234, "20,00", first.addDays(2));
    db->execute("set generator GEN_ID_BOLETO to 41");
    // Portfolio 1090 has four digits where this bank's field takes three, so the failure comes
    // from the engine, after the question has been answered Yes.
    open("033", "S", "1090");
    form->Edit2Exit();
    form->BitBtn1->click();
    ScriptedDialogs answers{Answer::Yes, Answer::Ok};
    form->btnimprimirClick();
    EXPECT_EQ(answers.texts().at(1),
              "A carteira 1090 não cabe no campo de 3 dígitos do banco.\nNenhum boleto foi impresso.");
    // Both boletos stay stored with their numbers although nothing was printed. The table keeps
    // 'F' for their receivables, while the list reads them as N.
    EXPECT_EQ(count("select count(*) from boleto"), 2);
    EXPECT_EQ(count("select count(*) from receber where ctr_enviar = 'F' and ctr_nossonum is not null"), 2);
    // Neither printed: both read as not sent.
    EXPECT_EQ(marks(), QStringList({"N", "N"}));
}

TEST_F(IssueScreen, ARefusedRemittanceIssuesNothing) {
    addReceivable(2, 10, "150,00", first.addDays(1));
    open("341");
    form->Edit2Exit();
    form->BitBtn1->click();
    form->CheckBox5->setChecked(true);
    // A single answer is enough: the refusal comes before the question whether to issue. The file
    // number, the boletos and the receivables are all left as they were.
    ScriptedDialogs answers{Answer::Ok};
    form->btnimprimirClick();
    EXPECT_EQ(answers.texts(), QStringList{"Não há arquivo de remessa para o banco 341."});
    EXPECT_TRUE(db->value("select numarq from confboleto").isNull());
    EXPECT_EQ(count("select count(*) from boleto"), 0);
    EXPECT_EQ(count("select count(*) from receber where ctr_nossonum is not null or ctr_enviar = 'J'"), 0);
}

// "Juros ao dia %" below zero or above 100 is refused where it was typed and
// nothing is issued; typed right, the boleto goes out.
TEST_F(IssueScreen, ADailyInterestThatCannotBeMeantIsRefused) {
    addReceivable(2, 10, "150,00", first.addDays(1));
    open("756");
    form->activateWindow();
    // Keyboard focus can only be checked in an active window, so the test waits for it before
    // typing.
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    form->Edit2Exit();
    form->BitBtn1->click();
    for (const auto& [typed, refusal] : {std::pair{"-0,033", "O valor em Juros ao dia % não pode ser negativo."},
                                         std::pair{"150", "O valor em Juros ao dia % deve estar entre 0 e 100."}}) {
        form->juros->setFocus();
        form->juros->selectAll();
        QTest::keyClicks(form->juros, typed);
        // Tab takes the focus off the box, so finding it there again after the refusal shows that
        // the screen brought it back.
        QTest::keyClick(form->juros, Qt::Key_Tab);
        ScriptedDialogs answers{Answer::Ok};
        form->btnimprimirClick();
        EXPECT_EQ(answers.texts(), QStringList{refusal}) << typed;
        EXPECT_TRUE(form->juros->hasFocus()) << typed;
        EXPECT_EQ(count("select count(*) from boleto"), 0);
    }
    // The last refusal left the focus in this box, so the new rate is typed straight over the old
    // one.
    form->juros->selectAll();
    QTest::keyClicks(form->juros, "0,033");
    ScriptedModals noPreview;
    ScriptedDialogs answers{Answer::No};
    // The answer No skips the printing, but the boleto is stored, which is enough to show that the
    // rate was accepted.
    form->btnimprimirClick();
    EXPECT_EQ(count("select count(*) from boleto"), 1);
}

}  // namespace
