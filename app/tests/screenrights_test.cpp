// The rights as one table over the whole program: every screen or button a
// right governs, on every way that reaches it (menu, toolbar, key, code box,
// another screen's button), for an operator with and without the right.
// Without it nothing opens or acts, and he is told why; with it, it does.

#include "app/extrarights.h"
#include "app/frmmenu.h"
#include "app/globals.h"
#include "app/settings.h"
#include "app/menucatalog.h"
#include "app/screenrights.h"
#include "app/subsystems.h"
#include "app/testing/datamodulefixture.h"
#include "app/testing/operatorlogin.h"
#include "app/testing/standinscreen.h"
#include "app/testing/goingahead.h"
#include "finance/frmcaixa.h"
#include "finance/frmpagfor.h"
#include "finance/frmpgcli.h"
#include "finance/frmpgto.h"
#include "masterdata/frmccli.h"
#include "masterdata/frmcfor.h"
#include "masterdata/frmcpro.h"
#include "masterdata/frmctra.h"
#include "masterdata/frmproduto.h"
#include "masterdata/frmproduto2.h"
#include "nfe/screens/pesqorca.h"
#include "platform/clock/shopclock.h"
#include "purchasing/frmorcares2.h"
#include "sales/counter/frmbalcao0.h"
#include "sales/orders/frmorcares.h"
#include "platform/db/dataset.h"
#include "platform/db/connection.h"
#include "platform/ui/amountedit.h"
#include "platform/testing/scriptedmodals.h"
#include "sales/counter/frmbalcao5.h"
#include "sales/counter/frmbalcao8.h"
#include "masterdata/frmcodbar.h"
#include "finance/plans/frmreneg.h"
#include "finance/plans/frmparcelas.h"
#include "platform/security/usercontrol.h"
#include "platform/ui/dbedit.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dblookupcombobox.h"
#include "platform/ui/screens.h"
#include "service/frmos1.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

// Logs in an operator, gives him an exact set of rights, works the widgets by mouse and key, and
// checks what opened, what reached the database and what he was told. OperatorLogin carries the
// main window and its giveOnly replaces the rights held, each written as form name, slash,
// component name; StandInScreen counts the openings of one class, and GoingAhead collects the
// messages shown. The ways through other screens are rows of rightWays, run by OtherScreens first
// without the right and then with it, on the same data. Helpers pass customers and documents to
// the screens through globals, set before the screen is opened.
const QString suppliers = u"frmmenu/Fornecedores1"_s;
const QString customers = u"frmmenu/Clientes1"_s;
const QString products = u"frmmenu/Produtos1"_s;
const QString quickProducts = u"frmmenu/CadastroRapidodeProdutos1"_s;

// Tests compare this text whole, so it must match the program's refusal to the letter:
// refusal(u"Produtos"_s) gives Seu usuário não tem permissão para "Produtos". with the quotes and
// the full stop. The F8 way of the client account looks only for the word "permissão" in it.
QString refusal(const QString& caption) { return u"Seu usuário não tem permissão para \"%1\"."_s.arg(caption); }

// Shared start of all tests here, the parameterised OtherScreens included, so a step added to
// SetUp also runs before each row of rightWays.
class RightsTable : public StartedDataModule {
protected:
    void SetUp() override {
        StartedDataModule::SetUp();
        // Comes after the base class's start and before any test body, since the tests look
        // screens up by class name in the registry.
        registerSubsystems();
        // The documents browser's row in rightWays writes the same 60 in cax_terminal of its order
        // 201.
        gTerminal = 60;  // sells without a cash shift
    }

};

// ASSERT_TRUE returns only from this function: on a null button the failure is recorded and the
// caller goes on. Being void, it can hold the assertion, and helpers that return a bool or a
// handle, where ASSERT_TRUE would not compile, can still call it.
void click(QWidget* button) {
    ASSERT_TRUE(button);
    QTest::mouseClick(button, Qt::LeftButton);
}

// Leaving with Tab runs what the screen does when the box loses focus, such as looking a code up.
// Events are processed before typing so that the focus has settled, and again afterwards so that
// work the screen queued is done before the caller looks at the result.
void typeAndLeave(QWidget* box, const QString& text) {
    box->setFocus();
    QApplication::processEvents();
    QTest::keyClicks(box, text);
    QTest::keyClick(box, Qt::Key_Tab);
    QApplication::processEvents();
}

// Every way in ends in the screen registry's opening, modal or not; each
// governed screen opens there only for an operator given its right.
TEST_F(RightsTable, EveryGovernedScreenOpensOnlyWithItsRight) {
    OperatorLogin login({});
    for (const GovernedScreen& screen : governedScreens()) {
        SCOPED_TRACE(screen.className.toStdString());
        // Made once for both passes, so its count carries over from the pass without the right to
        // the one with it; a new one for each screen starts again at nought.
        StandInScreen standIn(screen.className);
        for (const bool given : {false, true}) {
            // Only the first of the screen's rights is given, and it alone must be enough to open
            // it. The list must not be empty, as first() needs an element.
            login.giveOnly(given ? QStringList{u"frmmenu/"_s + screen.rights.first()} : QStringList{});
            GoingAhead answers;
            EXPECT_EQ(screenAllowed(screen.className), given);
            openScreen(screen.className);
            // In the hidden main window's area: made, not shown.
            EXPECT_EQ(openScreenModeless(screen.className) != nullptr, given);
            // Counts only the modal opening, as the modeless one is made but not shown. The count
            // adds up over both passes, so 0 and then 1 holds only while the pass without the
            // right runs first.
            EXPECT_EQ(standIn.timesOpened(), given ? 1 : 0);
            // Without the right the operator is told twice, once by openScreen and once by
            // openScreenModeless; with it he must be told nothing at all.
            EXPECT_EQ(answers.shown, given ? QStringList{} : QStringList(2, refusal(screen.caption)));
        }
    }
    // What no right governs opens for anyone: the product pickers of item entry.
    login.giveOnly({});
    // The class is free, but the menu's entry to it is not: the F5 row of the next test expects
    // this same Tfrmcpro to stay closed without PrecospelaDescricao1.
    StandInScreen picker(u"Tfrmcpro"_s);
    openScreen(u"Tfrmcpro"_s);
    EXPECT_EQ(picker.timesOpened(), 1);
}

// The menu, the toolbar and the menu's keys: an entry is shown, enabled and
// run only with its right.
TEST_F(RightsTable, TheMainWindowOffersAndRunsAnEntryOnlyWithItsRight) {
    OperatorLogin login({});
    Tfrmmenu& menu = login.menu();
    menu.show();
    // Keys reach the menu's actions only in the active window, and a toolbar button counts as
    // visible only once its window is shown.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&menu));
    // One entry with one way to reach it. A path other than "menu" and "toolbar" is read as a key
    // sequence, so a misspelt path would be taken for a key.
    struct MenuWay {
        const char* entry;
        const char* screen;
        const char* path;  // "menu", "toolbar" or the key
    };
    const MenuWay ways[] = {
        {"Fornecedores1", "TFrmFornec", "menu"},
        {"Fornecedores1", "TFrmFornec", "toolbar"},
        {"Pagamentos1", "Tfrmpagfor", "toolbar"},
        {"CompromissosFinanceiros1", "Tfrmcompro", "toolbar"},
        {"PedidodeVenda1", "Tfrmbalcao0", "toolbar"},
        {"CadastroRapidodeProdutos1", "Tfrmprodrap1", "menu"},
        {"Precospelocodigodebarras1", "Tfrmconsulta", "F3"},
        {"PrecospelaDescricao1", "Tfrmcpro", "F5"},
    };
    for (const MenuWay& way : ways) {
        SCOPED_TRACE(std::string(way.entry) + " " + way.path);
        QAction* action = menu.menuAction(QString::fromLatin1(way.entry));
        ASSERT_TRUE(action);
        // Outlives both passes, so the count checked at the end of each pass is the sum so far: 0
        // without the right, then 1 with it.
        StandInScreen standIn(QString::fromLatin1(way.screen));
        for (const bool given : {false, true}) {
            login.giveOnly(given ? QStringList{u"frmmenu/"_s + QString::fromLatin1(way.entry)} : QStringList{});
            QApplication::processEvents();  // the toolbar lays its buttons out again
            EXPECT_EQ(action->isVisible(), given);
            EXPECT_EQ(action->isEnabled(), given);
            GoingAhead answers;
            const QString path = QString::fromLatin1(way.path);
            // Triggered whether or not the entry is enabled, so the count also shows that a
            // withheld entry does not run when something calls it directly.
            if (path == u"menu") action->trigger();
            else if (path == u"toolbar") {
                // The toolbar keeps a button for an action that is hidden, so the button is
                // expected in both passes and only its visibility changes. A hidden one is not
                // clicked, as an operator could not reach it.
                QWidget* button = menu.ToolBar1->widgetForAction(action);
                ASSERT_TRUE(button);
                EXPECT_EQ(button->isVisible(), given);
                if (button->isVisible()) click(button);
            } else {
                // Activated again for each pass, since a screen opened before may have taken the
                // activation and the key would then not reach the menu.
                menu.activateWindow();
                ASSERT_TRUE(QTest::qWaitForWindowActive(&menu));
                // Takes the first key of the sequence without its modifiers: "F3" sends F3, but a
                // row written "Ctrl+F3" would also send plain F3.
                QTest::keyClick(&menu, QKeySequence(path)[0].key());
            }
            EXPECT_EQ(standIn.timesOpened(), given ? 1 : 0);
        }
    }
}

// Every control a right holds on is withheld, disabled as well as hidden,
// from an operator lacking any right that holds on it, and left to one given
// them all: no click reaches it, nor a key that presses it. On the counters,
// which carry their own rights component, it stays in sight, disabled.
TEST_F(RightsTable, EveryControlARightHoldsOnIsDisabledWithoutIt) {
    OperatorLogin login({});
    // Turns the table round, from the controls of each right to the rights of each control,
    // because one control may be held by several. The class name is the right's form name with a T
    // before it, so frmpgcli becomes Tfrmpgcli.
    QMap<QPair<QString, QString>, QStringList> holding;  // (class, control) -> the rights on it
    for (const ExtraRight& right : extraRights())
        for (const UCControlName& held : right.holdsOn)
            holding[{u'T' + held.formName, held.componentName}] << right.form + u'/' + right.component;
    for (auto it = holding.cbegin(); it != holding.cend(); ++it) {
        const auto& [className, name] = it.key();
        ASSERT_TRUE(isScreenRegistered(className)) << className.toStdString();
        // For a control held by A and B the sets tried are A and B, then B alone, then A alone. A
        // control held by A alone is tried with A and then with no right.
        QList<QStringList> ways{it.value()};  // all given, then each one missing
        for (const QString& missing : it.value()) {
            QStringList others = it.value();
            others.removeAll(missing);
            ways << others;
        }
        for (const QStringList& given : ways) {
            // Comparing sizes is enough, since each of the other sets was made by taking at least
            // one right out.
            const bool allGiven = given.size() == it.value().size();
            SCOPED_TRACE((className + u'.' + name + u" given "_s + given.join(u", "_s)).toStdString());
            login.giveOnly(given);
            GoingAhead answers;
            // A new form for each set of rights, so nothing withheld under the last set lingers.
            // It is made and shown directly rather than through openScreen, as the set given need
            // not include the right that opens the screen.
            FormHandle<Form> form(createScreen(className));
            showScreen(*form);
            QWidget* control = nullptr;
            // Names are compared without regard to case, since the rights table and the form may
            // write them differently. If several children matched, the last one found would be
            // tested.
            for (QWidget* child : form->findChildren<QWidget*>())
                if (child->objectName().compare(name, Qt::CaseInsensitive) == 0) control = child;
            ASSERT_TRUE(control);
            EXPECT_EQ(isWithheld(control), !allGiven);
            // Checked in one direction only: with all the rights given, a screen may still keep
            // the control disabled for reasons of its own, such as no record being altered.
            if (!allGiven) EXPECT_FALSE(control->isEnabled());
            // isHidden, not isVisible: a control on a panel that is not open is not visible
            // either, but isHidden is true only if the control itself was hidden.
            if (className.startsWith(u"Tfrmbalcao"_s)) EXPECT_FALSE(control->isHidden());
        }
    }
    // Keeps the test from passing on an empty or much shortened table, where the loop would check
    // little or nothing. It counts distinct controls, not rights.
    EXPECT_GT(holding.size(), 50);
}

// A right that holds on no control is not offered: the rights screen shows
// only what reaches a screen.
TEST_F(RightsTable, OnlyRightsThatReachAScreenAreOffered) {
    OperatorLogin login({});
    QStringList offered;
    // The main menu's own entries are offered too, but they do not come from extraRights, so they
    // are left out before the comparison.
    for (const UCRight& right : login.menu().UserControl2->rightsOffered())
        if (right.formName != u"frmmenu"_s) offered << right.formName + u'/' + right.componentName;
    QStringList reaching, reachingNothing;
    for (const ExtraRight& right : extraRights())
        (right.holdsOn.isEmpty() ? reachingNothing : reaching) << right.form + u'/' + right.component;
    // Order counts as well as content: the rights must be offered in the order in which
    // extraRights lists them.
    EXPECT_EQ(offered, reaching);
    // Names the rights that hold on nothing, in table order. Giving one of them a control, or
    // adding a right without any, fails here until this list is changed with it.
    EXPECT_EQ(reachingNothing, (QStringList{u"frmbalcao/btnpedido"_s, u"frmbalcao/btngravar"_s,
                                            u"frmbalcao2/DBEdit1"_s, u"frmbalcao2/DBEdit2"_s,
                                            u"frmbalcao2/btnpedido"_s, u"frmbalcao2/dbeunit"_s}));
}

// "Incluir" turns "Gravar" while a product is altered: an operator who may
// alter but not include saves what he altered, and "Incluir" is withheld
// again afterwards.
TEST_F(RightsTable, WhatAlterarBeganIsSavedByAnOperatorWhoMayNotInclude) {
    db->execute(u"insert into grupo (codigo, nome) values (9, 'MERCEARIA')"_s);
    db->execute(u"insert into produtos (pro_codigo, descricao, gru_codigo) values (1, 'ARROZ', 9)"_s);
    // The first right opens the register and the second lets him alter; the right to include is
    // left out, which is the case under test.
    OperatorLogin login({products, u"Frmproduto/btneditar"_s});
    auto form = openScreen<TFrmproduto>();
    EXPECT_FALSE(form->btnincluir->isVisible());
    click(form->btneditar);
    ASSERT_TRUE(form->btnincluir->isVisible() && form->btnincluir->isEnabled());
    auto* description = qobject_cast<QLineEdit*>(form->fieldFor(u"DESCRICAO"_s));
    ASSERT_TRUE(description);
    description->setFocus();
    // The whole text is selected so that the typing replaces ARROZ; otherwise the saved
    // description would not be exactly the one compared below.
    description->selectAll();
    QTest::keyClicks(description, u"ARROZ TIPO 1"_s);
    {
        // Has a block of its own so that anything shown while saving stays out of the later list,
        // which must hold the refusal and nothing else.
        GoingAhead answers;
        click(form->btnincluir);
    }
    EXPECT_EQ(db->value(u"select descricao from produtos where pro_codigo = 1"_s).toString(), u"ARROZ TIPO 1"_s);
    EXPECT_FALSE(form->btnincluir->isVisible());
    EXPECT_FALSE(form->btnincluir->isEnabled());
    GoingAhead answers;
    // The key does not need the button, so hiding the button is not enough: F11 must be refused by
    // itself. The dataset in Browse then shows that no insertion was begun and that the alteration
    // has ended.
    QTest::keyClick(form.get(), Qt::Key_F11);
    EXPECT_EQ(answers.shown, QStringList{refusal(u"Incluir novos produtos"_s)});
    EXPECT_EQ(dmvend->tblproduto->state(), Dataset::State::Browse);
}

// Screens reached from another screen: its button, its keys, its code box.
// `drive` works the way in and answers whether the governed thing happened.
struct RightWay {
    const char* governed;
    const char* path;
    QString right;  // the one that governs
    // Given in both passes, so that a refusal can come only from `right`. The price lookup's
    // Cadastro button, for one, is held by frmcpro/BitBtn1, which must be given before the
    // Produtos right behind it can be put to the test.
    QStringList alsoGiven;  // what the way itself needs
    // Empty where the way is closed without a word, as with a disabled button or a field that the
    // focus skips; the message is then not checked.
    QString toldWithout;  // what the operator without the right is told, if anything
    std::function<bool(GoingAhead&)> drive;
};

// GoogleTest finds this by the type's namespace and prints the row by its two names when it fails,
// instead of its raw bytes.
void PrintTo(const RightWay& way, std::ostream* out) { *out << way.governed << " from " << way.path; }

class OtherScreens : public RightsTable, public ::testing::WithParamInterface<RightWay> {};

// The stand-in for `target` opened by `work`.
bool opens(const QString& target, const std::function<void()>& work) {
    StandInScreen standIn(target);
    work();
    return standIn.timesOpened() > 0;
}

TEST_P(OtherScreens, OpenOrActOnlyWithTheirRight) {
    const RightWay& way = GetParam();
    OperatorLogin login(way.alsoGiven);
    login.menu().show();  // screens opened without waiting live in its area
    // The refused pass comes first and both share one database, so whatever it wrote is still
    // there in the second. This is why the helpers use "update or insert" and compare counts taken
    // before and after.
    for (const bool given : {false, true}) {
        SCOPED_TRACE(given ? "with the right" : "without the right");
        login.giveOnly(given ? way.alsoGiven + QStringList{way.right} : way.alsoGiven);
        GoingAhead answers;
        // Fails both ways: when the thing happens without the right, and when it does not happen
        // with it.
        EXPECT_EQ(way.drive(answers), given) << answers.shown.join(u" | "_s).toStdString();
        // Looks for the message among all those shown, since the way itself may show others.
        if (!given && !way.toldWithout.isEmpty())
            EXPECT_TRUE(answers.shown.contains(way.toldWithout)) << answers.shown.join(u" | "_s).toStdString();
        // Nobody is asked what he may not answer with Sim.
        if (!given) EXPECT_FALSE(answers.showed(u"deseja cadastr"_s)) << answers.shown.join(u" | "_s).toStdString();
    }
}


// A service order being written, as "Nova" starts it with its responsible.
FormHandle<Tfrmos1> orderBeingWritten() {
    // The responsible must exist before the screen opens, or Down in dblock1 would have no row to
    // choose. Matching on the key lets the second pass run it again.
    dmvend->juxdados->execute(
        u"update or insert into funcionario (emp_codigo, fun_codigo, fun_nome) values (1, 7, 'TECNICO') "
        "matching (emp_codigo, fun_codigo)"_s);
    auto form = openScreen<Tfrmos1>();
    QTest::mouseClick(form->btnnova, Qt::LeftButton);
    form->dblock1->setFocus();
    QTest::keyClick(form->dblock1, Qt::Key_Down);
    return form;
}

// Customer 10's account with one entry open, as "Recebimentos" opens it.
FormHandle<Tfrmpgcli> accountWithAnEntry() {
    Connection& db = *dmvend->juxdados;
    db.execute(u"update or insert into cliente (cli_codigo, cli_nome) values (10, 'MARIA DA SILVA') matching (cli_codigo)"_s);
    // A plain insert with a new number from the generator: each call adds another entry of 100,00
    // due in 30 days, so the second pass of a way finds two.
    db.execute(
        u"insert into receber (emp_codigo, ctr_lcto, cli_codigo, ctr_data, ctr_vencto, ctr_debito, ctr_credito, "
        "his_codigo) values (1, gen_id(GCTRLCTO, 1), 10, cast(shop_now() as date), cast(shop_now() as date) + 30, 100, 0, 0)"_s);
    // openScreen takes no arguments, so the account learns its customer from these globals; they
    // must be set before it opens.
    CodigoSelecionado = 10;
    EmpresaReceber = u"01"_s;
    DescricaoCliFor = u"10 - MARIA DA SILVA"_s;
    auto account = openScreen<Tfrmpgcli>();
    account->dbchq->setFocus();
    return account;
}

// The client account's "Gravar" is its "Incluir" turned: it saves what
// "Alterar" began for an operator who may alter but not include.
TEST_F(RightsTable, WhatAlterarBeganOnTheClientAccountIsSavedByAnOperatorWhoMayNotInclude) {
    // Only the right to alter is given. The account is opened directly here, so no menu right is
    // needed.
    OperatorLogin login({u"frmpgcli/btneditar"_s});
    auto account = accountWithAnEntry();
    EXPECT_FALSE(account->btnincluir->isEnabled());
    click(account->btneditar);
    ASSERT_TRUE(account->btnincluir->isVisible() && account->btnincluir->isEnabled());
    account->edtobsv->setFocus();
    QTest::keyClicks(account->edtobsv, u"PAGA NA LOJA"_s);
    {
        GoingAhead answers;
        click(account->btnincluir);
    }
    EXPECT_EQ(db->value(u"select ctr_obsv from receber where cli_codigo = 10"_s).toString(), u"PAGA NA LOJA"_s);
    EXPECT_FALSE(account->btnincluir->isEnabled());
    GoingAhead answers;
    // Clicks the button once it is withheld again; the dataset still in Browse shows that the
    // click did not begin a new entry.
    click(account->btnincluir);
    EXPECT_EQ(dmvend->tblreceber->state(), Dataset::State::Browse);
}

// Rice on sale, 25,90, as the product register keeps it.
void riceOnSale() {
    // Run by both passes, so the statements match on the key and put the price back to 25,90 and
    // the stock back to 100 whatever the pass before sold. The group comes first because the
    // product names it.
    Connection& db = *dmvend->juxdados;
    db.execute(u"update or insert into grupo (codigo, nome, altunitario) values (9, 'MERCEARIA', 'N') "
               "matching (codigo)"_s);
    db.execute(u"update or insert into produtos (pro_codigo, descricao, gru_codigo, preco, qtdatual, unidade, ativo, "
               "materiaprima) values (1, 'ARROZ', 9, 25.90, 100, 'UN', 'N', 'S') matching (pro_codigo)"_s);
}

int count(const QString& sql) { return dmvend->juxdados->value(sql).toInt(); }

// Modal forms worked by their steps when they show; one that does not show
// (refused) leaves its step unused, and that is no failure here.
class WhenShown : public ModalScript {
public:
    WhenShown(std::initializer_list<ModalStep> steps) : ModalScript(steps, [](const QString&) {}) {}
};

// F7 in a product lookup, then a bar code typed in the extra bar codes and
// Enter, as a scanner ends its read: whether it was registered.
bool barCodeFromLookup(Form& lookup, QLineEdit* search) {
    riceOnSale();
    const int before = count(u"select count(*) from barras"_s);
    // The step must be set before F7 is pressed, because the form opens modally inside that key
    // click, which returns only once Escape has closed it.
    WhenShown modals{modalStep<Tfrmcodbar>([](Tfrmcodbar& codes) {
        QTest::keyClicks(codes.Edit1, u"7891234567895"_s);
        QTest::keyClick(codes.Edit1, Qt::Key_Return);
        QTest::keyClick(&codes, Qt::Key_Escape);
    })};
    lookup.activateWindow();
    search->setFocus();
    QTest::keyClicks(search, u"ARROZ"_s);
    QTest::keyClick(search, Qt::Key_F7);
    // Compares the rows for this code on product 1 with a count of the whole table, so it relies
    // on barras starting empty: 0 before and 1 after when registered, still 0 when refused.
    return count(u"select count(*) from barras where pro_barras = '7891234567895' and pro_codigo = 1"_s) ==
           before + 1;
}

// Customer 10's debt of 100,00 renegotiated from the account as "Recebimentos"
// opens it, F11, Sim, "Parcelar - F8", "Total" lowered to 60,00, "Confirmar",
// Sim: whether the debt became 60,00.
bool debtRenegotiatedDown() {
    auto account = accountWithAnEntry();
    // The steps nest: "Parcelar" clicked in the first form opens the second, all within the F11
    // key click below. If F11 is refused, neither step runs.
    WhenShown modals{modalStep<Tfrmreneg>([](Tfrmreneg& reneg) { click(reneg.btnparcelar); }),
                     modalStep<Tfrmparcelas1>([](Tfrmparcelas1& plan) {
                         plan.activateWindow();
                         EXPECT_TRUE(QTest::qWaitForWindowActive(&plan));
                         // Selected whole so that 60,00 replaces the total offered instead of
                         // being added to its digits.
                         plan.CurrencyEdit1->setFocus();
                         plan.CurrencyEdit1->selectAll();
                         QTest::keyClicks(plan.CurrencyEdit1, u"60,00"_s);
                         // Enter on to "&Incluir": the plan is calculated.
                         for (int field = 0; field < 4; ++field)
                             QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
                         click(plan.btnconfirmar);
                     })};
    QTest::keyClick(account->dbchq, Qt::Key_F11);
    // Adds up all of customer 10's entries, also the one the refused pass left. It comes to 60
    // only if the new plan took the place of the old debt; entries left beside it would make the
    // sum larger.
    const bool lowered =
        dmvend->juxdados->value(u"select sum(ctr_debito) from receber where cli_codigo = 10"_s).value<Currency>() ==
        Currency(60);
    // Refused, not even the copies of the debt are taken.
    EXPECT_EQ(count(u"select count(*) from renegocia"_s) > 0, lowered);
    return lowered;
}

// ARROZ sold at a counter: its code and quantity, Enter on every field the
// operator reaches, typing 1,00 in "Unitário" and 50 in "% Desc" where they
// take it. The item is sold either way.
template <class Counter>
FormHandle<Counter> riceSoldAt() {
    riceOnSale();
    auto counter = openScreen<Counter>();
    counter->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(counter.get()));
    counter->editbar->setFocus();
    QTest::keyClicks(counter->editbar, u"1"_s);
    QTest::keyClick(counter->editbar, Qt::Key_Return);
    QTest::keyClicks(counter->dbeqtd, u"1"_s);
    QTest::keyClick(counter->dbeqtd, Qt::Key_Return);
    // Follows the focus from field to field until it is back in the code box, which means the item
    // was taken. The limit of five ends the loop if the focus never returns.
    for (int field = 0; field < 5 && QApplication::focusWidget() != counter->editbar; ++field) {
        QWidget* at = QApplication::focusWidget();
        // Types only into a field the focus really reached. Without its right the field is passed
        // over, so the price stays 25,90 or the discount is not 50.
        if (auto* edit = qobject_cast<QLineEdit*>(at); edit && (at == counter->dbeunit || at == counter->DBEdit1)) {
            edit->selectAll();
            QTest::keyClicks(edit, at == counter->dbeunit ? u"1,00"_s : u"50"_s);
        }
        QTest::keyClick(at, Qt::Key_Return);
    }
    EXPECT_EQ(QApplication::focusWidget(), counter->editbar) << "the item was not sold";
    return counter;
}

// The unit price and discount of ARROZ sold at a counter.
struct SoldItem {
    Currency unit, percent;
};
template <class Counter>
SoldItem riceSold() {
    // The handle is not kept, so the counter is gone before the item is read from the database.
    riceSoldAt<Counter>();
    // Takes the last item of the highest-numbered document, so each pass reads what it has just
    // sold and not the item of the pass before.
    const ResultSet item = dmvend->juxdados->query(
        u"select first 1 ite_unitario, ite_perdesc from itensorca order by orc_numero desc, ite_item desc"_s);
    if (item.rows.isEmpty()) return {};
    return {item.rows.front()[0].value<Currency>(), item.rows.front()[1].value<Currency>()};
}

// The instalment panel asked for with F7 on the payment panel of the
// weighing counter, after ARROZ: whether it opened.
bool weighingInstalmentsOpened() {
    auto counter = riceSoldAt<Tfrmbalcao8>();
    // F9 opens the payment panel and F7 goes to whatever has the focus there, as an operator would
    // press it.
    QTest::keyClick(counter->editbar, Qt::Key_F9);
    EXPECT_TRUE(counter->Panel5->isVisible());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F7);
    return counter->Panel2->isVisible();
}

// Built before main starts, so the right constants it uses must stay above it in this file, where
// they are initialised first. The lambdas run only inside the tests, once the data module exists.
const RightWay rightWays[] = {
    {"Fornecedores", "Pagamentos › Cadastrar", suppliers, {}, refusal(u"Fornecedores"_s), [](GoingAhead&) {
         // The temporary handle lasts to the end of the statement, so the form is still there
         // while its button is clicked.
         return opens(u"TFrmFornec"_s, [] { QTest::mouseClick(openScreen<Tfrmpagfor>()->btncadastrar, Qt::LeftButton); });
     }},
    {"Movimento do Caixa", "Abertura do Caixa › Relatório", u"frmmenu/MovimentodoCaixa1"_s, {}, refusal(u"Movimento do Caixa"_s), [](GoingAhead&) {
         return opens(u"Tfrmrelcaixa"_s, [] { QTest::mouseClick(openScreen<Tfrmcaixa>()->btnrelatorio, Qt::LeftButton); });
     }},
    {"Fornecedores", "supplier picker › Cadastrar", suppliers, {}, refusal(u"Fornecedores"_s), [](GoingAhead&) {
         return opens(u"TFrmFornec"_s, [] { QTest::mouseClick(openScreen<Tfrmcfor>()->btncadastrar, Qt::LeftButton); });
     }},
    {"Clientes", "carrier picker › Cadastrar", customers, {}, refusal(u"Clientes"_s), [](GoingAhead&) {
         return opens(u"TFrmClientes"_s, [] { QTest::mouseClick(openScreen<TFRMCTRA>()->btncadastrar, Qt::LeftButton); });
     }},
    {"Produtos", "price lookup › Cadastro", products, {u"frmcpro/BitBtn1"_s}, refusal(u"Produtos"_s), [](GoingAhead&) {
         return opens(u"TFrmproduto"_s, [] { QTest::mouseClick(openScreen<Tfrmcpro>()->BitBtn1, Qt::LeftButton); });
     }},
    {"Cadastrar Produtos pela Consulta", "price lookup of TELA PGM › Cadastro", u"frmcpro/BitBtn1"_s, {products}, {},
     [](GoingAhead&) {
         // The row above turned round: here the button's own right is the one withheld and
         // Produtos is given. A withheld button says nothing, hence the empty message.
         return opens(u"TFrmproduto"_s, [] { QTest::mouseClick(openScreen<Tfrmcpro_m>()->BitBtn1, Qt::LeftButton); });
     }},
    {"Clientes", "customer picker › Cadastrar", customers, {}, refusal(u"Clientes"_s), [](GoingAhead&) {
         // The Clientes right governs several classes: TFrmClientes, TFrmClientes1, Tfrmcliresu
         // and Tfrmclirapido are each reached by a way of their own in this table.
         return opens(u"TFrmClientes1"_s, [] { QTest::mouseClick(openScreen<Tfrmccli>()->BitBtn1, Qt::LeftButton); });
     }},
    {"Clientes", "customer picker F5", customers, {}, refusal(u"Clientes"_s), [](GoingAhead&) {
         return opens(u"Tfrmcliresu"_s, [] {
             auto picker = openScreen<Tfrmccli>();
             picker->Edit1->setFocus();
             QTest::keyClick(picker->Edit1, Qt::Key_F5);
         });
     }},
    {"Extrato Simples a Receber", "Recebimentos F11", u"frmmenu/ExtratoSimplesaReceber1"_s, {}, refusal(u"Extrato Simples a Receber"_s), [](GoingAhead&) {
         dmvend->juxdados->execute(
             u"update or insert into cliente (cli_codigo, cli_nome) values (5, 'MARIA DA SILVA') matching (cli_codigo)"_s);
         return opens(u"Tfrmextratocli"_s, [] {
             auto receipts = openScreen<Tfrmpgto>();
             typeAndLeave(receipts->Edit1, u"5"_s);
             QTest::keyClick(receipts.get(), Qt::Key_F11);
         });
     }},
    {"Cadastro Rápido de Produtos", "service order code box", quickProducts, {}, u"Produto não encontrado no cadastro!"_s, [](GoingAhead&) {
         // No product 999 exists. With the right the screen asks whether to register it and the
         // answer Sim opens the quick register; without it the operator is told only that the
         // product was not found, not that a right is missing.
         return opens(u"Tfrmprodrap1"_s, [] {
             auto form = orderBeingWritten();
             typeAndLeave(form->editbar, u"999"_s);
         });
     }},
    {"Clientes", "service order client box", customers, {}, u"Cliente não encontrado no cadastro!"_s, [](GoingAhead&) {
         return opens(u"Tfrmclirapido"_s, [] {
             auto form = orderBeingWritten();
             form->dbecliente->setFocus();
             // Selects what the box already holds, so that 77 replaces it and no other code is
             // looked up.
             QTest::keyClick(form->dbecliente, Qt::Key_A, Qt::ControlModifier);
             typeAndLeave(form->dbecliente, u"77"_s);
         });
     }},
    {"Incluir novos produtos", "product register F11", u"Frmproduto/btnincluir"_s, {products}, refusal(u"Incluir novos produtos"_s), [](GoingAhead&) {
         auto form = openScreen<TFrmproduto>();
         QTest::keyClick(form.get(), Qt::Key_F11);
         // Read while the form is still open, since the return value is worked out before the
         // handle is destroyed.
         return dmvend->tblproduto->state() == Dataset::State::Insert;
     }},
    {"Incluir novos produtos", "product register of TIPO_TELA other than NORMAL F11", u"Frmproduto/btnincluir"_s,
     {products}, refusal(u"Incluir novos produtos"_s), [](GoingAhead&) {
         auto form = openScreen<TFrmproduto2>();
         QTest::keyClick(form.get(), Qt::Key_F11);
         return dmvend->tblproduto->state() == Dataset::State::Insert;
     }},
    {"Incluir novos produtos", "product register › Incluir", u"Frmproduto/btnincluir"_s, {products}, {}, [](GoingAhead&) {
         auto form = openScreen<TFrmproduto>();
         // Clicks the button even where it is hidden, so the pass without the right shows that
         // such a click does nothing.
         QTest::mouseClick(form->btnincluir, Qt::LeftButton);
         return dmvend->tblproduto->state() == Dataset::State::Insert;
     }},
    {"Alterar Contas a Receber", "client account, double click in the list", u"frmpgcli/btneditar"_s, {},
     refusal(u"Alterar Contas a Receber"_s), [](GoingAhead&) {
         auto account = accountWithAnEntry();
         DBGrid* list = account->dbchq;
         QRect row;
         // A column that is not displayed has an empty rectangle, so the first one with an area
         // gives a point to click in the first row.
         for (int column = 0; row.isEmpty() && column < list->model()->columnCount(); ++column)
             row = list->visualRect(list->model()->index(0, column));
         EXPECT_FALSE(row.isEmpty());
         QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row.center());
         QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, row.center());
         return dmvend->tblreceber->state() == Dataset::State::Edit;
     }},
    {"Baixa Por Total", "client account F8", u"frmpgcli/BitBtn2"_s, {}, refusal(u"Baixa Por Total"_s),
     [](GoingAhead& answers) {
         auto account = accountWithAnEntry();
         QTest::keyClick(account->dbchq, Qt::Key_F8);
         // The write-off asks its payment; a refusal asks nothing.
         return !answers.shown.isEmpty() && !answers.showed(u"permissão"_s);
     }},
    {"Alterar Pedido e Nota", "documents browser, Enter in the list", u"frmedorca/btnaceitar"_s, {},
     refusal(u"Alterar Pedido e Nota"_s), [](GoingAhead&) {
         dmvend->juxdados->execute(
             u"update or insert into orcamento (emp_codigo, orc_numero, orc_data, cax_terminal, orc_tipo, orc_pedido, "
             "orc_nome, cli_codigo, onf_total) values (1, 201, shop_now(), 60, 'O', 0, 'CLIENTE', 1, 12.5) "
             "matching (emp_codigo, orc_numero)"_s);
         // Cleared in each pass, so that 201 can only come from the Enter pressed in this one.
         NumeroOrcamento = 0;
         auto browser = openScreen<Tfrmedorca>();
         browser->DBGrid1->setFocus();
         QTest::keyClick(browser->DBGrid1, Qt::Key_Return);
         return NumeroOrcamento == 201;
     }},
    {"Orçamentos e Pedidos", "counter › Procurar", u"frmmenu/OrcamentosePedidos1"_s, {},
     refusal(u"Orçamentos e Pedidos"_s), [](GoingAhead&) {
         return opens(u"Tfrmedorca"_s, [] { click(openScreen<Tfrmbalcao0>()->btnprocurar); });
     }},
    {"Preços pelo código de barras", "counter F3", u"frmmenu/Precospelocodigodebarras1"_s, {},
     refusal(u"Preços pelo código de barras"_s), [](GoingAhead&) {
         return opens(u"Tfrmconsulta"_s, [] {
             auto counter = openScreen<Tfrmbalcao0>();
             counter->editbar->setFocus();
             QTest::keyClick(counter->editbar, Qt::Key_F3);
         });
     }},
    {"Procurar Vendas (Pedido de Venda)", "reseller quote screen F4", u"frmorcares/btnprocurar"_s,
     {u"frmmenu/OrcamentosePedidos1"_s}, refusal(u"Procurar Vendas (Pedido de Venda)"_s), [](GoingAhead&) {
         return opens(u"Tfrmedorca"_s, [] {
             auto quote = openScreen<Tfrmorcares>();
             // If no widget has the focus the key goes to the form itself, as a null target could
             // not receive it.
             QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : quote.get(), Qt::Key_F4);
         });
     }},
    {"Texto padrão para Nota fiscal", "transfer screen F5 in the notes", u"frmmenu/TextopadraoparaNotafiscal1"_s, {},
     refusal(u"Texto padrão para Nota fiscal"_s), [](GoingAhead&) {
         return opens(u"Tfrmtexto"_s, [] {
             auto transfer = openScreen<Tfrmorcares2>();
             transfer->activateWindow();
             transfer->DBMemo2->setFocus();
             QTest::keyClick(transfer->DBMemo2, Qt::Key_F5);
         });
     }},
    {"Produtos", "price lookup F7, a bar code typed", products, {}, refusal(u"Produtos"_s), [](GoingAhead&) {
         auto lookup = openScreen<Tfrmcpro>();
         return barCodeFromLookup(*lookup, lookup->Edit1);
     }},
    {"Cadastro Rápido de Produtos", "price lookup of TELA PGM F7, a bar code typed", quickProducts, {},
     refusal(u"Produtos"_s), [](GoingAhead&) {
         // Same steps as the row above, but here the quick register's right alone must open the
         // bar codes, while the refusal still names Produtos.
         auto lookup = openScreen<Tfrmcpro_m>();
         return barCodeFromLookup(*lookup, lookup->Edit1);
     }},
    {"Produtos", "price lookup F8", products, {}, refusal(u"Produtos"_s), [](GoingAhead&) {
         riceOnSale();
         return opens(u"Tfrmdadosprod"_s, [] {
             auto lookup = openScreen<Tfrmcpro>();
             lookup->activateWindow();
             lookup->Edit1->setFocus();
             QTest::keyClicks(lookup->Edit1, u"ARROZ"_s);
             QTest::keyClick(lookup->Edit1, Qt::Key_F8);
         });
     }},
    {"Alterar Contas a Receber", "client account F4, split in three", u"frmpgcli/btneditar"_s, {},
     refusal(u"Alterar Contas a Receber"_s), [](GoingAhead& answers) {
         // Answers in the order they are asked: the number of parts, then a date a month ahead.
         // One entry split in three leaves two more rows than before, so 2 entries become 4 in the
         // second pass.
         answers.typed = {u"3"_s, shopToday().addMonths(1).toString(u"dd/MM/yyyy"_s)};
         auto account = accountWithAnEntry();
         const int before = count(u"select count(*) from receber where cli_codigo = 10"_s);
         QTest::keyClick(account->dbchq, Qt::Key_F4);
         return count(u"select count(*) from receber where cli_codigo = 10"_s) == before + 2;
     }},
    {"Excluir Contas a Receber", "client account F11, renegotiated down", u"frmpgcli/btndeletar"_s,
     {u"frmpgcli/btneditar"_s}, refusal(u"Excluir Contas a Receber"_s), [](GoingAhead&) {
         // Renegotiating takes both rights, to delete and to alter. This row withholds the first
         // and the next row the second, so neither can stand in for the other.
         return debtRenegotiatedDown();
     }},
    {"Alterar Contas a Receber", "client account F11, renegotiated down", u"frmpgcli/btneditar"_s,
     {u"frmpgcli/btndeletar"_s}, refusal(u"Alterar Contas a Receber"_s), [](GoingAhead&) {
         return debtRenegotiatedDown();
     }},
    {"Recebimentos", "counter, double click on the customer's overdue balance", u"frmmenu/Recebimentos1"_s, {},
     refusal(u"Recebimentos"_s), [](GoingAhead&) {
         Connection& db = *dmvend->juxdados;
         db.execute(u"update or insert into cliente (cli_codigo, cli_nome) values (2, 'JOAO') matching (cli_codigo)"_s);
         // Due 60 days ago with nothing paid, so the customer has an overdue balance and the
         // counter shows saldo1, which the double click needs.
         db.execute(
             u"insert into receber (emp_codigo, ctr_lcto, cli_codigo, ctr_data, ctr_vencto, ctr_debito, ctr_credito, "
             "his_codigo) values (1, gen_id(GCTRLCTO, 1), 2, cast(shop_now() as date) - 90, cast(shop_now() as date) - 60, 50, 0, 0)"_s);
         // The product lookup the counter offers once the account is closed.
         StandInScreen lookup(u"Tfrmcpro"_s);
         return opens(u"Tfrmpgcli"_s, [] {
             auto counter = openScreen<Tfrmbalcao0>();
             counter->activateWindow();
             counter->editbar->setFocus();
             QTest::keyClicks(counter->editbar, u"2"_s);
             QTest::keyClick(counter->editbar, Qt::Key_F2);
             EXPECT_TRUE(counter->saldo1->isVisible());
             QTest::mouseDClick(counter->saldo1, Qt::LeftButton);
         });
     }},
    {"Altera Preço Unitário", "weighing counter, Unitário", u"frmbalcao/dbeunit"_s, {u"frmbalcao/DBEdit1"_s}, {},
     [](GoingAhead&) { return riceSold<Tfrmbalcao8>().unit == Currency(1); }},
    {"Desconto Percentual", "weighing counter, % Desc", u"frmbalcao/DBEdit1"_s, {u"frmbalcao/dbeunit"_s}, {},
     [](GoingAhead&) { return riceSold<Tfrmbalcao8>().percent == Currency(50); }},
    {"Parcelas de Pagamento", "weighing counter's payment panel F7", u"frmbalcao/GroupBox3"_s, {},
     refusal(u"Parcelas de Pagamento"_s), [](GoingAhead&) { return weighingInstalmentsOpened(); }},
    {"Valor Unitário - Venda Balcão", "pharmacy counter, Unitário", u"frmbalcao0/dbeunit"_s,
     {u"frmbalcao5/DBEdit2"_s}, {}, [](GoingAhead&) { return riceSold<Tfrmbalcao5>().unit == Currency(1); }},
    {"Desconto Percentual por Item (Farmácia)", "pharmacy counter, % Desc", u"frmbalcao5/DBEdit2"_s,
     {u"frmbalcao0/dbeunit"_s}, {}, [](GoingAhead&) { return riceSold<Tfrmbalcao5>().percent == Currency(50); }},
    {"Relação das Vendas", "reseller quote screen › R.Vendas", u"frmmenu/RelacaodasVendas1"_s, {},
     refusal(u"Relação das Vendas"_s), [](GoingAhead&) {
         return opens(u"Tfrmrelven"_s, [] { click(openScreen<Tfrmorcares>()->BitBtn5); });
     }},
};

// GoogleTest wants names of plain letters and digits, each used once. Decomposing splits ç into c
// and its cedilla, which is then dropped: "Orçamentos e Pedidos" from "counter › Procurar" becomes
// OrcamentosePedidoscounterProcurar. Two rows must therefore differ in more than accents, spaces
// or signs.
INSTANTIATE_TEST_SUITE_P(Ways, OtherScreens, ::testing::ValuesIn(rightWays), [](const auto& info) {
    QString name = QString::fromUtf8(info.param.governed) + u' ' + QString::fromUtf8(info.param.path);
    QString plain;
    for (const QChar c : name.normalized(QString::NormalizationForm_D))
        if (c.isLetterOrNumber() && c.unicode() < 128) plain += c;
    return plain.toStdString();
});

}  // namespace
