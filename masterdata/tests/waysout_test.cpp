/*
 * Drives the register screens with real key and mouse events and checks what leaving them does to
 * an unsaved entry and to the database. The parameterised suite takes one register per table row:
 * openWithEntry shows the screen and types into it, leave goes out one of three ways, and scripted
 * dialogs answer the question. The plain tests cover fuller entries, a modal register after a
 * save, its position, and a row left unchanged. Screens are created by name, so registerMasterdata
 * has to run before the first one is asked for.
 */
#include "app/testing/entrywaysout.h"
#include "masterdata/registration.h"
#include "masterdata/tests/lookupfixture.h"
#include "platform/db/dataset.h"
#include "platform/testing/scripteddialogs.h"
#include "platform/testing/scriptedmodals.h"
#include "platform/ui/screens.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// A register screen with a row typed into it, left without saving.
struct Register {
    // Passed to createScreen and also used as the test's name suffix, so it must be unique in the
    // table and made of characters gtest accepts in a name.
    const char* screen;
    const char* start;  // the button that starts an entry, or the code edit typed and left by Tab
    const char* code;  // typed into `start` when it is an edit
    // The edit that receives the text which must never reach the database.
    const char* typedInto;
    // Object name of the leaving button; it is not the same on every screen, as the last row of
    // the table shows.
    const char* sair;
    const char* rows;  // counts the rows of the register
};

// A null code means that `start` is a button to click. With a code, as for Tfrmcadcfo, "5949" is
// typed into edtcodigo and Tab starts the entry. Two screens may count the same table, as the two
// customer registers do.
const Register registers[] = {
    {"Tfrmvendedor", "btnincluir", nullptr, "edtnome", "btnsair", "select count(*) from funcionario"},
    {"Tfrmmenucid", "btnincluir", nullptr, "edtnome", "btnsair", "select count(*) from cidade"},
    {"Tfrmformas", "btnincluir", nullptr, "edtdescricao", "btnsair", "select count(*) from formapg"},
    {"Tfrmgrupo", "btnincluir", nullptr, "edtnome", "btnsair", "select count(*) from grupo"},
    {"TFrmClientes1", "btnincluir", nullptr, "edtnome", "btnsair", "select count(*) from cliente"},
    {"Tfrmclirapido", "btnincluir", nullptr, "edtnome", "btnsair", "select count(*) from cliente"},
    {"TFrmFornec", "btnincluir", nullptr, "edtnome", "btnsair", "select count(*) from fornecedor"},
    {"Tfrmcadcfo", "edtcodigo", "5949", "edtdescricao", "btnsair", "select count(*) from cfo"},
    {"TFrmproduto", "btnincluir", nullptr, "edtdescricao", "btnsair", "select count(*) from produtos"},
    {"Tfrmempresas", "edtempresa", "7", "edtdescricao", "btnsair", "select count(*) from empresa"},
    {"Tfrmtexto", "btnincluir", nullptr, "edtdescricao", "BitBtn1", "select count(*) from texto"},
};

// The numeric values show up in the failure trace: 0 is Sair, 1 Escape, 2 WindowClose.
enum class Way { Sair, Escape, WindowClose };

class WaysOut : public MasterdataFixture, public ::testing::WithParamInterface<Register> {
protected:
    void SetUp() override {
        MasterdataFixture::SetUp();
        registerMasterdata();
    }
    // Finds a child by type and object name. EXPECT is used because gtest's ASSERT macros return
    // without a value and so cannot stand in a function that returns one; the name in the message
    // tells which control was missing.
    template <class T = QWidget>
    T* control(Form& form, const char* name) {
        T* found = form.findChild<T*>(QString::fromLatin1(name));
        EXPECT_TRUE(found) << name;
        return found;
    }
    // The screen shown and active, with a new row typed in.
    FormHandle<Form> openWithEntry() {
        const Register& r = GetParam();
        FormHandle<Form> form(createScreen(QString::fromLatin1(r.screen)));
        showScreen(*form);
        form->activateWindow();
        // Keyboard focus only takes effect in an active window, so the typing below depends on
        // this wait.
        EXPECT_TRUE(QTest::qWaitForWindowActive(form.get()));
        if (r.code) {
            auto* code = control<QLineEdit>(*form, r.start);
            code->setFocus();
            QTest::keyClicks(code, QString::fromLatin1(r.code));
            // Leaving the edit is what starts the entry; typing the code alone does not.
            QTest::keyClick(code, Qt::Key_Tab);
        } else {
            QTest::mouseClick(control<QPushButton>(*form, r.start), Qt::LeftButton);
        }
        auto* typed = control<QLineEdit>(*form, r.typedInto);
        typed->setFocus();
        // The typed text gives the screen a change to ask about; a row left as it was closes
        // without a question.
        QTest::keyClicks(typed, u"NAO GRAVAR"_s);
        return form;
    }
    void leave(Form& form, Way way) {
        switch (way) {
        case Way::Sair:
            QTest::mouseClick(control<QPushButton>(form, GetParam().sair), Qt::LeftButton);
            break;
        case Way::Escape:
            // Sent to whichever widget has the focus, as a real key press would be, so the key
            // also has to get past the edit being typed in.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            break;
        case Way::WindowClose:
            // Goes through the same close event as the window's X.
            form.close();
            break;
        }
    }
};

// "Sair", Esc and the window's X ask once; No stays in the entry, Yes leaves
// and nothing is saved.
TEST_P(WaysOut, LeavingAnEntryAsksOnceAndDiscardsIt) {
    const QString rows = QString::fromLatin1(GetParam().rows);
    const int before = count(rows);
    // Each way gets a new form, while the row count is compared with the one taken before the
    // first, so a row saved by any of them shows.
    for (const Way way : {Way::Sair, Way::Escape, Way::WindowClose}) {
        SCOPED_TRACE(int(way));
        auto form = openWithEntry();
        {
            // The inner block ends this script before the next one is set up. Comparing the texts
            // with a list of one checks the wording and also that the question came only once.
            ScriptedDialogs answers{Answer::No};
            leave(*form, way);
            EXPECT_EQ(answers.texts(), QStringList{u"Descartar as alterações não gravadas?"_s});
        }
        EXPECT_TRUE(form->isVisible());
        {
            // The same form is left again, which also shows that answering No kept the change
            // pending.
            ScriptedDialogs answers{Answer::Yes};
            leave(*form, way);
        }
        EXPECT_FALSE(form->isVisible());
        EXPECT_EQ(count(rows), before);
    }
}

INSTANTIATE_TEST_SUITE_P(Registers, WaysOut, ::testing::ValuesIn(registers),
                         [](const ::testing::TestParamInfo<Register>& info) {
                             return std::string(info.param.screen);
                         });

// The product and customer registers, an inclusion and an alteration with
// something typed in each of their main boxes, left by every way out.
TEST_F(MasterdataFixture, TheProductAndCustomerRegistersWriteNothingByAWayOut) {
    registerMasterdata();
    // An alteration needs a row to open, hence one product, in group 9, and one customer.
    db->execute(u"insert into grupo (codigo, nome, estoque) values (9, 'GERAL', 'S')"_s);
    db->execute(u"insert into produtos (pro_codigo, descricao, gru_codigo, preco) values (5, 'ARROZ', 9, 10)"_s);
    db->execute(u"insert into cliente (cli_codigo, cli_nome) values (15, 'JOSE')"_s);
    // The inserts bypass the datasets, which have to be refreshed to see the new rows.
    for (Dataset* list : {dmvend->tblgrupo, dmvend->tblcliente}) list->refresh();
    // Builds a step that clicks the first visible button with this caption. The mnemonic mark is
    // removed first, so "&Incluir" matches "Incluir". Only the pointer is captured, so the caption
    // must outlive the step, as the string literals passed here do.
    const auto clicked = [](const char* caption) {
        return [caption](Form& form) {
            for (QPushButton* button : form.findChildren<QPushButton*>())
                if (button->text().remove(u'&') == QLatin1String(caption) && button->isVisible()) {
                    QTest::mouseClick(button, Qt::LeftButton);
                    return;
                }
            ADD_FAILURE() << "no button " << caption;
        };
    };
    const QStringList giveUps{u"Sair"_s};
    const QList<EntryBox> productBoxes{{u"edtdescricao"_s, u"PARAFUSO"_s}, {u"edtpro_codbarras"_s, u"7891000100103"_s},
                                       {u"edtunidade"_s, u"CX"_s},         {u"edtcusto"_s, u"4"_s},
                                       {u"edtultcusto"_s, u"5"_s},        {u"edtpreco"_s, u"9"_s}};
    const QList<EntryBox> customerBoxes{{u"edtnome"_s, u"MARIA"_s},
                                        {u"edtendereco"_s, u"RUA A"_s},
                                        {u"edtcpf"_s, u"11144477735"_s},
                                        {u"edttelefone"_s, u"1633334444"_s}};
    // Two starts on two registers make four runs, each with its own title for the fault messages.
    for (const char* start : {"Incluir", "Alterar"}) {
        SCOPED_TRACE(start);
        expectNoFault(waysOutFaults(
            *db, {u"Produtos, "_s + QLatin1String(start), [] { return createScreen(u"TFrmproduto"_s); },
                  clicked(start), productBoxes, giveUps}));
        expectNoFault(waysOutFaults(
            *db, {u"Clientes, "_s + QLatin1String(start), [] { return createScreen(u"TFrmClientes1"_s); },
                  clicked(start), customerBoxes, giveUps}));
    }
}

// Saved, the CFOP register (opened from the menu, modal) is idle again:
// "Sair" closes it at once.
TEST_F(MasterdataFixture, TheCfopRegisterClosesAfterASave) {
    registerMasterdata();
    // Stays false when the step never runs or stops at its ASSERT, so the check after openScreen
    // catches both.
    bool closed = false;
    // The step is scripted before openScreen because the register is modal: it runs while that
    // call is still in progress.
    ScriptedModals modals{modalStep<Form>([&closed](Form& form) {
        form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
        auto* code = form.findChild<QLineEdit*>(u"edtcodigo"_s);
        code->setFocus();
        QTest::keyClicks(code, u"5949"_s);
        QTest::keyClick(code, Qt::Key_Tab);
        // Typed wherever Tab put the focus, so the test also relies on the screen moving to the
        // description.
        QTest::keyClicks(QApplication::focusWidget(), u"OUTRAS SAIDAS"_s);
        QTest::mouseClick(form.findChild<QPushButton*>(u"btngravar"_s), Qt::LeftButton);
        QTest::mouseClick(form.findChild<QPushButton*>(u"btnsair"_s), Qt::LeftButton);
        // Read right after the click, so a question or a refusal to close would leave it false.
        closed = !form.isShowingModal();
    })};
    openScreen(u"Tfrmcadcfo"_s);
    EXPECT_TRUE(closed);
    EXPECT_EQ(count(u"select count(*) from cfo where cfo_codigo = '5949'"_s), 1);
}

// The CFOP register opens in the middle of the screen, not over the menu bar
// in its corner.
TEST_F(MasterdataFixture, TheCfopRegisterOpensCentred) {
    registerMasterdata();
    QRect placed;
    ScriptedModals modals{modalStep<Form>([&placed](Form& form) {
        form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
        placed = form.geometry();
        // Nothing was typed, so Escape closes the screen and lets openScreen return.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    })};
    openScreen(u"Tfrmcadcfo"_s);
    const QRect free = QGuiApplication::primaryScreen()->availableGeometry();
    // The distance is the horizontal plus the vertical offset, with two pixels allowed for halving
    // odd sizes: centres (960,540) and (959,541) are 2 apart and pass.
    EXPECT_LE((placed.center() - free.center()).manhattanLength(), 2) << placed.x() << "," << placed.y();
}

// A row opened for editing and left as it was closes without a question.
TEST_F(MasterdataFixture, AnUnchangedRowLeavesWithoutAQuestion) {
    registerMasterdata();
    // The postcode, CPF and telephone carry punctuation, so an edit that reformatted them on
    // display could pass for a change.
    db->execute(
        u"insert into cliente (cli_codigo, cli_nome, cli_cep, cli_cpf, cli_telefone) "
        "values (15, 'JOSE', '14400-000', '111.444.777-35', '(16)3333-4444')"_s);
    db->execute(u"update empresa set emp_descricao = 'MATRIZ', emp_cep = '14400-000', emp_cgc = '11.222.333/0001-81'"_s);
    dmvend->tblempresa->refresh();
    dmvend->tblcliente->reopen({{u"cli"_s, 15}});
    const auto show = [](const char* screen) {
        FormHandle<Form> form(createScreen(QString::fromLatin1(screen)));
        showScreen(*form);
        form->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(form.get()));
        return form;
    };
    const auto leave = [](Form& form) {
        // No answer is scripted, since no question may come up.
        ScriptedDialogs none;
        QTest::mouseClick(form.findChild<QPushButton*>(u"btnsair"_s), Qt::LeftButton);
        EXPECT_FALSE(form.isVisible());
    };
    auto customers = show("TFrmClientes1");
    QTest::mouseClick(customers->findChild<QPushButton*>(u"btnalterar"_s), Qt::LeftButton);
    // Without the Edit state first, closing silently would prove nothing.
    ASSERT_EQ(dmvend->tblcliente->state(), Dataset::State::Edit);
    leave(*customers);
    EXPECT_EQ(dmvend->tblcliente->state(), Dataset::State::Browse);

    auto company = show("Tfrmempresas");
    auto* code = company->findChild<QLineEdit*>(u"edtempresa"_s);
    code->setFocus();
    QTest::keyClicks(code, u"1"_s);
    QTest::keyClick(code, Qt::Key_Tab);
    // Edit shows that code 1 was found as an existing company and not started as a new row.
    ASSERT_EQ(dmvend->tblempresa->state(), Dataset::State::Edit);
    leave(*company);
}

}  // namespace
