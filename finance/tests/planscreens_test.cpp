/*
 * Drives the screens that split a debt into instalments and checks in the database what they leave
 * behind. A renegotiation starts at the customer's account and passes through two modal screens,
 * which replace the old entries with the plan's rows or, when declined, leave them alone. A
 * service order's plan works differently: the screen hands its rows back, and a separate call
 * writes them. The screens take their customer, order and payment form from globals and from the
 * current records of shared datasets, so the fixtures set these before a screen is opened.
 */
#include "app/datamodule.h"
#include "app/globals.h"
#include "app/testing/books/bookschecked.h"
#include "app/testing/datamodulefixture.h"
#include "finance/frmpgcli.h"
#include "finance/plans/frmparcelas.h"
#include "finance/plans/frmreneg.h"
#include "finance/plans/planwriter.h"
#include "finance/receivablerows.h"
#include "finance/registration.h"
#include "platform/clock/shopclock.h"
#include "platform/db/dataset.h"
#include "platform/testing/amounts.h"
#include "platform/testing/screenshot.h"
#include "platform/testing/scripteddialogs.h"
#include "platform/testing/scriptedmodals.h"
#include "platform/ui/amountedit.h"
#include "platform/ui/screens.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Supplies one customer and two payment forms, "BOLETO" with 30 days and "DINHEIRO" with none
// given, and sets the globals the account screen starts from.
class PlanScreens : public BooksChecked<DataModuleFixture> {
protected:
    static constexpr int client = 10;
    // Read once for each test, so the dates a test derives from it all count from the same day.
    const QDate today = shopToday();

    void SetUp() override {
        // Has to come first: the inserts and the refresh below use the database and the datasets
        // it brings up.
        startDataModule(u"TERMINAL=3\n"_s);
        db->execute(u"insert into cliente (cli_codigo, cli_nome) values (10, 'MARIA DA SILVA')"_s);
        db->execute(u"insert into formapg (fpg_codigo, fpg_descricao, fpg_dia) values (4, 'BOLETO', 30)"_s);
        db->execute(u"insert into formapg (fpg_codigo, fpg_descricao) values (6, 'DINHEIRO')"_s);
        // The forms were inserted by plain SQL, so the open dataset has to be read again to
        // contain them.
        dmvend->tblformas->refresh();
        CodigoSelecionado = client;
        EmpresaReceber = u"01"_s;
        DescricaoCliFor = u"10 - MARIA DA SILVA"_s;
        OrigemChamada = u"BC"_s;
        registerFinance();
    }
    // Adds an unpaid entry issued today; `due` may lie in the past, which makes it overdue. The
    // number comes from the database generator, so repeated calls do not collide. A `document`
    // other than 0 names a document the helper does not create, which is why the tests that pass
    // one exempt themselves from that check of the books.
    int addEntry(QDate due, const char* debit, int document = 0) {
        const int lcto = int(db->nextGeneratorValue(u"GCTRLCTO"_s));
        db->execute(
            u"insert into receber (emp_codigo, ctr_lcto, cli_codigo, ctr_data, ctr_vencto, ctr_debito, "
            "ctr_credito, his_codigo, orc_numero) values (1, :l, 10, :d, :v, :deb, 0, 0, :o)"_s,
            {{u"l"_s, lcto},
             {u"d"_s, QDateTime(today, QTime())},
             {u"v"_s, QDateTime(due, QTime())},
             {u"deb"_s, currencyValue(money(debit))},
             {u"o"_s, document}});
        return lcto;
    }
    int count(const QString& sql) { return db->value(sql).toInt(); }
    // QTableWidget::item returns null for a cell that was never filled, so the callers assert the
    // number of rows first.
    static QString cell(const QTableWidget* grid, int row, int column) { return grid->item(row, column)->text(); }
};

TEST_F(PlanScreens, F11RenegotiatesTheWholeDebtAndGivingUpBringsItBack) {
    addEntry({2026, 1, 10}, "500,00");
    addEntry({2026, 2, 10}, "400,00");
    FormHandle<Tfrmpgcli> account(new Tfrmpgcli);
    showScreen(*account);
    const QDate first = today.addMonths(1);
    {
        // The answers are used up in the order the questions appear. The block ends their life
        // before the second renegotiation brings a script of its own.
        ScriptedDialogs answers{Answer::Yes, Answer::Yes};  // the whole debt; formalise it
        ScriptedModals modals{modalStep<Tfrmreneg>([](Tfrmreneg& reneg) {
                                  EXPECT_EQ(reneg.lblsaldo->text(), u"900,00"_s);
                                  // Both old entries, 500,00 and 400,00, are gathered here, and
                                  // asking for instalments must not empty the set.
                                  EXPECT_EQ(dmvend->tblrenegocia->recordCount(), 2);
                                  saveScreenshot(reneg, u"tfrmreneg"_s);
                                  reneg.btnparcelarClick();
                                  EXPECT_EQ(dmvend->tblrenegocia->recordCount(), 2);
                              }),
                              modalStep<Tfrmparcelas1>([&](Tfrmparcelas1& plan) {
                                  EXPECT_EQ(plan.CurrencyEdit1->value(), money("900"));
                                  EXPECT_FALSE(plan.edtcarencia->isVisible());
                                  plan.edtparcelas->setValue(3);
                                  plan.edtvencto->setDate(first);
                                  plan.btncalcularClick();
                                  // A failed assertion leaves only this step, not the test; the
                                  // plan is then not confirmed and the counts below fail as well.
                                  ASSERT_EQ(plan.rows().size(), 3);
                                  // 900,00 over three instalments, read from the last row.
                                  EXPECT_EQ(cell(plan.grdparcelas, 2, 5), u"300,00"_s);
                                  EXPECT_FALSE(plan.edtparcelas->isEnabled());
                                  saveScreenshot(plan, u"tfrmparcelas1"_s);
                                  plan.btnconfirmarClick();
                              })};
        account->renegotiate();
        EXPECT_EQ(ModoRenegociacao, u"S"_s);
    }
    // Three and not five: the two old entries have given way to the instalments.
    EXPECT_EQ(count(u"select count(*) from receber where cli_codigo = 10"_s), 3);
    EXPECT_EQ(count(u"select count(*) from receber where cli_codigo = 10 and propriedade = 999 and ctr_obsv = 'RNG'"_s),
              3);
    // The dataset behind the account has to show the new rows without being reopened by the test.
    EXPECT_EQ(dmvend->tblreceber->recordCount(), 3);

    {
        ScriptedDialogs answers{Answer::Cancel, Answer::Yes};  // only view; give up
        ScriptedModals modals{modalStep<Tfrmreneg>([](Tfrmreneg& reneg) {
            // While only viewing, no new plan can be made and no balance is shown, but giving up
            // is still possible.
            EXPECT_FALSE(reneg.btnparcelar->isEnabled());
            EXPECT_TRUE(reneg.lblsaldo->text().isEmpty());
            reneg.btndesistirClick();
            EXPECT_EQ(dmvend->tblrenegocia->recordCount(), 0);
        })};
        account->renegotiate();
        EXPECT_EQ(ModoRenegociacao, u"V"_s);
    }
    // The sum alone would not prove the return, since the plan also came to 900,00. Together with
    // no row marked 'RNG' left, it shows that the old debt is back.
    EXPECT_EQ(count(u"select count(*) from receber where cli_codigo = 10 and ctr_obsv = 'RNG'"_s), 0);
    EXPECT_EQ(db->value(u"select sum(ctr_debito) from receber where cli_codigo = 10"_s).value<Currency>(),
              money("900"));
}

TEST_F(PlanScreens, ADeclinedRenegotiationPlanWritesNothing) {
    // Receivables written by hand for documents the test does not write.
    exemptFromBooks(Invariant::ReceivableOfGoneDocument);

    addEntry({2026, 1, 10}, "100,00", 50);
    addEntry({2026, 1, 10}, "80,00", 51);
    FormHandle<Tfrmpgcli> account(new Tfrmpgcli);
    showScreen(*account);
    // The current record decides which document is renegotiated when the first answer is No. Only
    // its 100,00 is then taken up, not the 180,00 of both.
    dmvend->tblreceber->first();
    ScriptedDialogs answers{Answer::No, Answer::No};  // only the document; do not formalise
    ScriptedModals modals{modalStep<Tfrmreneg>([](Tfrmreneg& reneg) {
                              EXPECT_EQ(reneg.lblsaldo->text(), u"100,00"_s);
                              reneg.btnparcelarClick();
                          }),
                          modalStep<Tfrmparcelas1>([](Tfrmparcelas1& plan) {
                              plan.edtparcelas->setValue(2);
                              plan.btncalcularClick();
                              // The plan is calculated and confirmed, so the second No is what
                              // keeps it from being written.
                              plan.btnconfirmarClick();
                          })};
    account->renegotiate();
    EXPECT_EQ(count(u"select count(*) from receber where cli_codigo = 10 and ctr_obsv = 'RNG'"_s), 0);
    // The two entries added above, still in place.
    EXPECT_EQ(count(u"select count(*) from receber where cli_codigo = 10"_s), 2);
}

// A renegotiation takes no money: a row added by hand takes its debit, and
// "Crédito" takes nothing typed, so no entry is stored as received without a
// date, a form or a shift.
TEST_F(PlanScreens, ARenegotiationRowTakesNoCredit) {
    // Receivables written by hand for a document the test does not write.
    exemptFromBooks(Invariant::ReceivableOfGoneDocument);

    addEntry({2026, 1, 10}, "100,00", 50);
    FormHandle<Tfrmpgcli> account(new Tfrmpgcli);
    showScreen(*account);
    dmvend->tblreceber->first();
    ScriptedDialogs answers{Answer::No, Answer::Yes};  // only the document; formalise
    ScriptedModals modals{modalStep<Tfrmreneg>([](Tfrmreneg& reneg) { reneg.btnparcelarClick(); }),
                          modalStep<Tfrmparcelas1>([&](Tfrmparcelas1& plan) {
                              // The first click opens a row for typing and the second, further
                              // down, stores it; the plan is never calculated here.
                              QTest::mouseClick(plan.btnincluir, Qt::LeftButton);
                              plan.edtvenc->setDate(today.addMonths(1));
                              plan.edtdebito->setFocus();
                              // Selecting the old text makes the typed amount replace it instead
                              // of being added to it.
                              plan.edtdebito->selectAll();
                              QTest::keyClicks(plan.edtdebito, u"100,00"_s);
                              EXPECT_FALSE(plan.edtcredito->isEnabled());
                              // Typed although the field is disabled, so that the stored row, and
                              // not just the field's state, shows that no credit got in.
                              QTest::keyClicks(plan.edtcredito, u"40,00"_s);
                              saveScreenshot(plan, u"tfrmparcelas1_row"_s);
                              QTest::mouseClick(plan.btnincluir, Qt::LeftButton);
                              ASSERT_EQ(plan.rows().size(), 1);
                              EXPECT_EQ(cell(plan.grdparcelas, 0, 6), u"0,00"_s);
                              plan.btnconfirmarClick();
                          })};
    account->renegotiate();
    // The credit may be stored as 0 or null, and the payment date must be null, so the entry
    // counts as owed.
    EXPECT_EQ(count(u"select count(*) from receber where cli_codigo = 10 and ctr_obsv = 'RNG' and ctr_debito = 100 "
                    "and coalesce(ctr_credito, 0) = 0 and ctr_pgto is null"_s),
              1);
}

// Adds an open service order, number 5, with document 77, and places the shared datasets on them
// as the order's closing would need.
class ServiceOrderPlan : public PlanScreens {
protected:
    // The plan is made for a document in entry, written by hand without lines.
    ServiceOrderPlan() {
        exemptFromBooks(Invariant::OrphanRows);
        exemptFromBooks(Invariant::ReceivableOfGoneDocument);
    }
    void SetUp() override {
        // The base comes first, because the rows below refer to its customer and its payment
        // forms.
        PlanScreens::SetUp();
        db->execute(
            u"insert into ordemserv (emp_codigo, ord_numero, cli_codigo, ord_formapg, ord_entregue) "
            "values (1, 5, 10, 4, :d)"_s,
            {{u"d"_s, QDateTime(today, QTime())}});
        db->execute(u"insert into orcamento (emp_codigo, orc_numero, cli_codigo) values (1, 77, 10)"_s);
        Dataset& os = *dmvend->tblos;
        os.reopen({{u"ordem"_s, 5}});
        Dataset& orca = *dmvend->tblorca;
        // The dataset is closed before its query is exchanged, then opened on document 77 alone.
        orca.close();
        orca.setSql(u"select * from orcamento where orc_numero = 77"_s);
        orca.open();
        // Makes "BOLETO" the current form; its 30 days are what the plan screen proposes as the
        // grace period.
        dmvend->tblformas->locate(u"FPG_CODIGO"_s, 4);
        NumeroOrdem = 5;
    }
};

// The plan agreed goes back to the order's closing, which writes it with
// the order: the screen itself writes nothing.
TEST_F(ServiceOrderPlan, TheCalculatedPlanIsHandedBackAndWrittenWithItsPaymentLines) {
    FormHandle<Tfrmparcelas> plan(new Tfrmparcelas);
    showScreen(*plan);
    EXPECT_EQ(plan->edtcarencia->value(), 30);
    plan->CurrencyEdit1->setValue(money("1000"));
    plan->edtparcelas->setValue(3);
    plan->edtjuros->setValue(money("2"));
    plan->edtentrada->setValue(money("100"));
    // The list is searched by the form's code, 6 for "DINHEIRO", so the down payment gets a form
    // other than the instalments'.
    plan->cmbentrada->setCurrentIndex(plan->cmbentrada->findData(6));
    plan->edtvencto->setDate(today.addDays(30));
    plan->btncalcularClick();
    // The down payment in row 0 and three instalments after it.
    ASSERT_EQ(plan->rows().size(), 4);
    EXPECT_EQ(cell(plan->grdparcelas, 0, 9), u"DINHEIRO"_s);
    // 1000 less the 100 paid down leaves 900; 2% for each of three months adds 54, and 954 over
    // three is 318,00.
    EXPECT_EQ(cell(plan->grdparcelas, 1, 5), u"318,00"_s);
    EXPECT_EQ(cell(plan->grdparcelas, 1, 9), u"BOLETO"_s);

    // A row changed by hand.
    plan->grdparcelas->selectRow(3);
    // Loads the selected row into the fields and turns the include button into a save button, so
    // the click below changes row 3 instead of adding a fifth.
    plan->btnalterarClick();
    EXPECT_EQ(plan->btnincluir->text(), u"&Gravar"_s);
    plan->edtdebito->setValue(money("320"));
    plan->btnincluirClick();
    // 318 + 318 + 320 = 956: the down payment is not part of the balance, and what is owed is
    // negative.
    EXPECT_EQ(plan->rows()[3].balance, money("-956"));
    saveScreenshot(*plan, u"tfrmparcelas"_s);

    // A value that is neither outcome, so the 0 found afterwards must have been set by confirming.
    gLiberado = 7;
    // Turns null if the screen is deleted. Confirming must leave it alive, because the agreed rows
    // are read from its property afterwards.
    QPointer<Tfrmparcelas> screen = plan.get();
    {
        ScriptedDialogs answers{Answer::Yes};
        plan->btnconfirmarClick();
    }
    EXPECT_EQ(gLiberado, 0);
    ASSERT_TRUE(screen);
    const QList<PlanRow> agreed = screen->property("parcelas").value<QList<PlanRow>>();
    ASSERT_EQ(agreed.size(), 4);
    EXPECT_EQ(agreed[3].debit, money("320"));
    // Confirming has stored nothing yet; the rows exist only in the property.
    EXPECT_EQ(count(u"select count(*) from receber"_s), 0);

    // Written for the order's document, whatever document the rows name.
    db->execute(u"insert into orcamento (emp_codigo, orc_numero, cli_codigo) values (1, 78, 10)"_s);
    // The plan was made while document 77 was current, yet the rows have to be stored under the 78
    // passed here.
    writeServiceOrderPlan(*db, agreed, 5, 1, 78, today);
    EXPECT_EQ(count(u"select count(*) from receber where orc_numero = 78 and ord_numero = 5"_s), 4);
    // Each row of the plan, the down payment included, also gets its payment line.
    EXPECT_EQ(count(u"select count(*) from orcapg where orc_numero = 78"_s), 4);
    // 100 + 318 + 318 + 320, so the change made by hand reaches the database.
    EXPECT_EQ(db->value(u"select sum(ctr_debito) from receber where orc_numero = 78"_s).value<Currency>(),
              money("1056"));
}

TEST_F(ServiceOrderPlan, NoRowsOrNoWritesNothingAndHandsBackOne) {
    // The first round confirms without any rows, the second calculates a plan and answers No. Both
    // must end the same way.
    for (bool calculate : {false, true}) {
        FormHandle<Tfrmparcelas> plan(new Tfrmparcelas);
        showScreen(*plan);
        plan->CurrencyEdit1->setValue(money("100"));
        if (calculate) plan->btncalcularClick();
        // Starts from the value that means agreed, so the 1 below shows that the refusal was
        // reported, and the second round does not inherit it from the first.
        gLiberado = 0;
        if (calculate) {
            ScriptedDialogs answers{Answer::No};
            plan->btnconfirmarClick();
        } else {
            // An empty script: with no rows there is nothing to agree to, so no answer is
            // prepared.
            ScriptedDialogs none;
            plan->btnconfirmarClick();
        }
        EXPECT_EQ(gLiberado, 1);
    }
    EXPECT_EQ(count(u"select count(*) from receber"_s), 0);
    EXPECT_EQ(count(u"select count(*) from orcapg"_s), 0);
}

}  // namespace
