/*
 * Runs the customer picker, the quick entry and the short entry against a test database, checking
 * what they show, ask and store. The globals gPesqCli, gTipoLoja and gCidade steer the forms, so a
 * test sets them before it opens one. The picker hands its result back in CodigoSelecionado, while
 * the quick entry works on the shared row dmvend->tblcliente, which outlives the form. Answers to
 * dialogs and steps for modal forms are scripted before the click or key that needs them, because
 * that call returns only once the dialog or form is done.
 */
#include "app/globals.h"
#include "app/settings.h"
#include "app/testing/standinscreen.h"
#include "masterdata/customersearch.h"
#include "masterdata/frmccli.h"
#include "masterdata/frmclirapido.h"
#include "masterdata/frmcliresu.h"
#include "masterdata/tests/lookupfixture.h"
#include "platform/db/dataset.h"
#include "platform/db/firebirdconnection.h"
#include "platform/testing/scripteddialogs.h"
#include "platform/testing/scriptedmodals.h"
#include "platform/testing/screenshot.h"
#include "platform/ui/dbedit.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dblookupcombobox.h"
#include "platform/ui/maskedit.h"
#include "platform/ui/screens.h"

#include <QApplication>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// The seeded customers are picked to tell the searches apart: three names contain SIL, one begins
// with a digit, one holds an apostrophe, three share RUA A and one is blocked. The highest code is
// 19, so the next one proposed is 20; a new row here changes the expectations of several tests.
class CustomerPickerTest : public MasterdataFixture {
protected:
    void SetUp() override {
        MasterdataFixture::SetUp();
        db->execute(u"insert into cidade (cid_codigo, cid_nome, cid_estado) values (1, 'FRANCA', 'SP')"_s);
        // Each row gives code, name, address and cli_situacao. The "S" of customer 16 is what
        // makes it red in the grid test.
        const char* rows[][4] = {{"15", "JOSE DA SILVA", "RUA A", "N"},
                                 {"16", "MARIA SILVEIRA", "RUA B", "S"},
                                 {"17", "0800 LTDA", "RUA A", "N"},
                                 {"18", "ANTONIO", "AV C", "N"},
                                 {"19", "O'BRIEN SILVA", "RUA A", "N"}};
        // The values are bound as parameters, so the apostrophe in O'BRIEN needs no escaping.
        for (const auto& row : rows)
            db->execute(
                u"insert into cliente (cli_codigo, cli_nome, cli_endereco, cli_situacao, cid_codigo) "
                "values (:c, :n, :e, :s, 1)"_s,
                {{u"c"_s, QString::fromUtf8(row[0]).toInt()},
                 {u"n"_s, QString::fromUtf8(row[1])},
                 {u"e"_s, QString::fromUtf8(row[2])},
                 {u"s"_s, QString::fromUtf8(row[3])}});
        // Defaults for every test: a mode other than "L", so the list is open from the start, and
        // a store other than "LOCA", so F5 opens the short entry. Tests that need the other
        // behaviour overwrite them before open().
        gPesqCli = u"N"_s;
        gTipoLoja = u"COME"_s;
    }
    FormHandle<Tfrmccli> open() {
        FormHandle<Tfrmccli> form(new Tfrmccli);
        showScreen(*form);
        return form;
    }
    int current(Tfrmccli& form) { return form.tblccli->fieldByName(u"CLI_CODIGO"_s).asInteger(); }
    // A column of the customer stored under `name`.
    QVariant stored(const QString& name, const char* column) {
        // A column name cannot be a bound parameter, so it is put into the SQL text; pass literals
        // only. Null comes back for an empty column and also when no customer has the name, which
        // is how a test reads cli_codigo to show that nothing was saved.
        return db->value(u"select %1 from cliente where cli_nome = :n"_s.arg(QLatin1String(column)), {{u"n"_s, name}});
    }
    // Entering "Nome" enables the save button.
    void enterName(Tfrmclirapido& quick) {
        // sendEvent delivers the event at once and leaves its ownership here, so it can live on
        // the stack and the window need not be active.
        QFocusEvent in(QEvent::FocusIn);
        QApplication::sendEvent(quick.edtnome, &in);
    }
    // Collects the codes in the order of the dataset, so callers check the sorting too. The walk
    // ends at eof, so locate or search again before relying on the current row.
    QList<int> listed(Tfrmccli& form) {
        QList<int> codes;
        for (form.tblccli->first(); !form.tblccli->eof(); form.tblccli->next()) codes << current(form);
        return codes;
    }
};

TEST_F(CustomerPickerTest, CancelGivesZeroAndAcceptTheCode) {
    // A leftover value other than 0 shows that cancelling really writes 0 and does not just leave
    // the global alone.
    CodigoSelecionado = 5;
    auto form = open();
    form->btnignorar->click();
    EXPECT_EQ(CodigoSelecionado, 0);
    // The global is 0 by now, so the 16 expected below can come only from this second picker.
    form = open();
    form->Edit1->setText(u"16"_s);
    press(form->Edit1, Qt::Key_Return);
    EXPECT_EQ(CodigoSelecionado, 16);
}

TEST_F(CustomerPickerTest, ModeLListsContainsMatchesOfWhatIsTyped) {
    gPesqCli = u"L"_s;
    auto form = open();
    // In mode L the list stays closed until something is typed; the query then depends on the
    // text.
    EXPECT_FALSE(form->tblccli->isActive());
    form->Edit1->setText(u"SIL"_s);
    // SIL is found inside DA SILVA, SILVEIRA and O'BRIEN SILVA, not just at the start of a name;
    // 17 and 18 do not contain it.
    EXPECT_EQ(listed(*form), (QList<int>{15, 16, 19}));
    // The apostrophe must reach the query as part of the text, or it would end the SQL string
    // early.
    form->Edit1->setText(u"O'B"_s);
    EXPECT_EQ(listed(*form), QList<int>{19});
}

TEST_F(CustomerPickerTest, OtherModesMoveByCodeOrByName) {
    auto form = open();
    form->Edit1->setText(u"15"_s);
    EXPECT_EQ(current(*form), 15);
    // No customer has code 0, so the text is taken as the start of a name and finds "0800 LTDA".
    // With 15 above, the code itself matched. The lower-case "ma" below finds MARIA, so case does
    // not matter.
    form->Edit1->setText(u"0"_s);
    EXPECT_EQ(current(*form), 17);
    form->Edit1->setText(u"ma"_s);
    EXPECT_EQ(current(*form), 16);
}

// A long list scrolled to the name typed, then Esc: the picker goes with its
// list, which the grid lets go of before it goes.
TEST_F(CustomerPickerTest, EscAfterASearchThatScrolledALongListClosesThePicker) {
    // JOAO among hundreds before him and after him, as in a shop's list.
    db->executeDirect(u"execute block as declare i integer = 100; begin "
                      "while (i < 1300) do begin insert into cliente (cli_codigo, cli_nome, cid_codigo) "
                      "values (:i, iif(:i < 700, 'CLIENTE ', 'PEDRO ') || :i, 1); i = i + 1; end end"_s);
    // The block above used codes 100 to 1299, giving 600 names with CLIENTE and 600 with PEDRO.
    // Code 1300 is therefore free, and JOAO sorts between the two groups, far down the list.
    db->execute(u"insert into cliente (cli_codigo, cli_nome, cid_codigo) values (1300, 'JOAO', 1)"_s);
    CodigoSelecionado = 5;
    auto form = open();
    // Typed key by key, so the search runs for J, JO, JOA and JOAO, moving the grid as an operator
    // would.
    QTest::keyClicks(form->Edit1, u"JOAO"_s);
    EXPECT_EQ(current(*form), 1300);
    // These two checks guard the setup: the grid must have scrolled and rows must still be waiting
    // to be fetched, otherwise closing would not meet the situation under test.
    ASSERT_GT(form->dbgccli->verticalScrollBar()->value(), 0);
    ASSERT_TRUE(form->tblccli->canFetchMore());
    // A QPointer turns null when its object is destroyed, so it must be taken while the form
    // lives. Esc only hides the picker; the object goes with form.reset() below.
    QPointer<Tfrmccli> picker = form.get();
    QTest::keyClick(form->Edit1, Qt::Key_Escape);
    EXPECT_EQ(CodigoSelecionado, 0);
    EXPECT_FALSE(form->isVisible());
    form.reset();
    EXPECT_TRUE(picker.isNull());
}

// Ctrl+End in the list reaches the last customer of a list longer than what
// the grid has fetched, and Ctrl+Home comes back to the first.
TEST_F(CustomerPickerTest, CtrlEndGoesToTheEndOfALongList) {
    // The loop writes 1200 customers, codes 100 to 1299, all named CLIENTE, so ZULMIRA added next
    // is last by name. The :i is a variable of the Firebird block, not a parameter to bind.
    db->executeDirect(u"execute block as declare i integer = 100; begin "
                      "while (i < 1300) do begin insert into cliente (cli_codigo, cli_nome, cid_codigo) "
                      "values (:i, 'CLIENTE ' || :i, 1); i = i + 1; end end"_s);
    db->execute(u"insert into cliente (cli_codigo, cli_nome, cid_codigo) values (1300, 'ZULMIRA', 1)"_s);
    auto form = open();
    // If everything were fetched already, Ctrl+End would reach the last row without any further
    // fetching and the test would prove nothing.
    ASSERT_TRUE(form->tblccli->canFetchMore());
    form->dbgccli->setFocus();
    QTest::keyClick(form->dbgccli, Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(current(*form), 1300);
    // The dataset's cursor and the grid's selection are separate, so both are checked. The name is
    // read from column 1 of the selected row, whichever column is current, and the cell must
    // overlap the viewport to count as shown.
    const QModelIndex shown = form->dbgccli->currentIndex();
    ASSERT_TRUE(shown.isValid());
    EXPECT_EQ(form->dbgccli->model()->data(form->dbgccli->model()->index(shown.row(), 1)).toString(), u"ZULMIRA"_s);
    EXPECT_TRUE(form->dbgccli->viewport()->rect().intersects(form->dbgccli->visualRect(shown)));
    QTest::keyClick(form->dbgccli, Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(current(*form), 17);  // "0800 LTDA", the first by name
}

TEST_F(CustomerPickerTest, BlockedCustomersAreRed) {
    auto form = open();
    ASSERT_TRUE(form->tblccli->locate(u"CLI_CODIGO"_s, 16));
    // The colour is asked of the model at the row the dataset stands on, so locate must succeed
    // first; a wrong row would give another customer's colour.
    const QModelIndex cell = form->dbgccli->datasetModel()->index(form->tblccli->currentRow(), 1);
    EXPECT_EQ(cell.data(Qt::ForegroundRole).value<QBrush>().color(), QColor(Qt::red));
}

TEST_F(CustomerPickerTest, AddressSearchKeepsTheNumberForTheQuickEntry) {
    gTipoLoja = u"LOCA"_s;
    // No preset city, so the customer saved at the end must have a null cid_codigo.
    gCidade = 0;
    auto form = open();
    // F2 splits the text at the comma: "RUA A" is searched for and "120" is kept aside. RUA B and
    // AV C drop out, and the three left come by name: 0800 LTDA, JOSE, O'BRIEN.
    form->Edit1->setText(u"RUA A, 120"_s);
    press(form->Edit1, Qt::Key_F2);
    EXPECT_EQ(listed(*form), (QList<int>{17, 15, 19}));
    EXPECT_EQ(form->EnderecoPesquisa, u"RUA A"_s);
    EXPECT_EQ(form->NumeroPesquisa, u"120"_s);

    // The quick entry the picker's F5 opens.
    FormHandle<Tfrmclirapido> quick(new Tfrmclirapido);
    // Tag is set before the form is shown; 1 is the value the picker's F5 passes. The picker stays
    // open meanwhile, and its street and number turn up in the new row.
    quick->Tag = 1;
    showScreen(*quick);
    Dataset& customer = *dmvend->tblcliente;
    EXPECT_EQ(customer.fieldByName(u"CLI_ENDERECO"_s).asString(), u"RUA A"_s);
    EXPECT_EQ(customer.fieldByName(u"CLI_ENDNUMERO"_s).asString(), u"120"_s);
    // One above the highest seeded code, 19.
    EXPECT_EQ(customer.fieldByName(u"CLI_CODIGO"_s).asInteger(), 20);
    // Writing to the dataset gives the box no focus, so enterName must follow or the save button
    // stays disabled and the click does nothing.
    customer.fieldByName(u"CLI_NOME"_s).setValue(u"NOVO"_s);
    enterName(*quick);
    saveScreenshot(*quick, u"frmclirapido"_s);
    {
        ScriptedDialogs answers{Answer::Yes};
        quick->btnincluir->click();
    }
    EXPECT_TRUE(db->value(u"select cid_codigo from cliente where cli_nome = 'NOVO'"_s).isNull());  // none chosen
    EXPECT_EQ(db->value(u"select cli_endnumero from cliente where cli_codigo = 20"_s).toString(), u"120"_s);
}

// What the quick entry proposes (the next code, the city, the address the
// picker searched) is no change of the operator's: Esc at once closes it
// without a question; a name typed asks, and No keeps it.
TEST_F(CustomerPickerTest, TheQuickEntryLeftAtOnceAsksNothing) {
    gTipoLoja = u"LOCA"_s;
    auto form = open();
    form->Edit1->setText(u"RUA A, 120"_s);
    press(form->Edit1, Qt::Key_F2);
    // The untouched entry runs first and the typed one second, each on a form of its own.
    for (const bool typed : {false, true}) {
        FormHandle<Tfrmclirapido> quick(new Tfrmclirapido);
        quick->Tag = 1;
        showScreen(*quick);
        // Real key events go to the widget with the focus, and QApplication::focusWidget() is null
        // unless a window of the program is active.
        quick->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(quick.get()));
        if (typed) {
            typeInto(quick->edtnome, u"NOVO"_s);
            ScriptedDialogs answers{Answer::No};
            QTest::keyClick(quick->edtnome, Qt::Key_Escape);
            EXPECT_EQ(answers.texts(), QStringList{u"Descartar as alterações não gravadas?"_s});
            EXPECT_TRUE(quick->isVisible());
            // The answer No left the insert pending in the shared dataset, so it is dropped here
            // before the form goes.
            dmvend->tblcliente->cancel();
        } else {
            // An empty script, since this pass expects no question at all.
            ScriptedDialogs none;
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            EXPECT_FALSE(quick->isVisible());
        }
    }
}

TEST_F(CustomerPickerTest, F5InALocaStoreSelectsTheNewCustomer) {
    gTipoLoja = u"LOCA"_s;
    // Takes the place of the real quick entry under its class name. Its onShow reopens the shared
    // dataset on customer 18, as if that one had just been saved, and the picker must then move
    // its list there.
    StandInScreen quick(u"Tfrmclirapido"_s);
    int tag = 0;
    quick.onShow([&tag](Form& form) {
        tag = form.Tag;
        Dataset& customer = *dmvend->tblcliente;
        customer.reopen({{u"cli"_s, 18}});
    });
    auto form = open();
    press(form->Edit1, Qt::Key_F5);
    EXPECT_EQ(tag, 1);
    EXPECT_EQ(current(*form), 18);
}

// F5 in a LOCA store: a quick entry given up puts no customer on the
// document being written (the customer row still holds the one read before);
// one saved puts the new customer there.
TEST_F(CustomerPickerTest, AQuickEntryGivenUpPutsNoCustomerOnTheDocument) {
    gTipoLoja = u"LOCA"_s;
    gCidade = 0;
    // The real form is registered here so that F5 can create it by its class name.
    registerScreen<Tfrmclirapido>();
    db->execute(u"insert into orcamento (emp_codigo, orc_numero, cli_codigo) values (1, 900, 1)"_s);
    // The picker writes the chosen customer into this row, so it is opened on document 900 and put
    // into editing first.
    Dataset& document = *dmvend->tblorca;
    document.reopen({{u"emp"_s, 1}, {u"orca"_s, 900}});
    document.edit();
    // Three codes tell the outcomes apart: 1 means the document was left alone, 16 would mean the
    // old row was taken for a new customer, and 20 is the one really saved.
    dmvend->tblcliente->reopen({{u"cli"_s, 16}});  // a customer read before
    auto form = open();
    {
        // F5 runs the entry modally, so this step executes inside press(), which returns after the
        // entry has closed. The discard question is scripted inside the step, just before the
        // click that raises it.
        ScriptedModals modals{modalStep<Tfrmclirapido>([](Tfrmclirapido& quick) {
            QTest::keyClicks(quick.edtnome, u"DESISTENTE"_s);
            ScriptedDialogs answers{Answer::Yes};  // "Descartar as alterações não gravadas?"
            quick.btnsair->click();
        })};
        press(form->Edit1, Qt::Key_F5);
    }
    EXPECT_EQ(document.fieldByName(u"CLI_CODIGO"_s).asInteger(), 1);
    EXPECT_EQ(db->value(u"select count(*) from cliente where cli_nome = 'DESISTENTE'"_s).toInt(), 0);
    {
        ScriptedModals modals{modalStep<Tfrmclirapido>([this](Tfrmclirapido& quick) {
            dmvend->tblcliente->fieldByName(u"CLI_NOME"_s).setValue(u"NOVO"_s);
            enterName(quick);
            ScriptedDialogs answers{Answer::Yes};  // "Confirma a Gravação?"
            quick.btnincluir->click();
        })};
        press(form->Edit1, Qt::Key_F5);
    }
    // Still 20, because the entry given up stored nothing and 19 remained the highest code.
    EXPECT_EQ(document.fieldByName(u"CLI_CODIGO"_s).asInteger(), 20);
    EXPECT_EQ(current(*form), 20);
}

TEST_F(CustomerPickerTest, TheQuickEntryChecksTheState) {
    // An empty code and a lone "S" pass, and so does lower case; "PM", "SS" and "XX" have two
    // letters but name no state.
    struct Case {
        QString state;
        bool valid;
    } cases[] = {{u"S"_s, true},  {u""_s, true},   {u"PM"_s, false}, {u"sp"_s, true},
                 {u"PR"_s, true}, {u"RO"_s, true}, {u"SS"_s, false}, {u"XX"_s, false}};
    for (const Case& c : cases) EXPECT_EQ(isValidStateCode(c.state), c.valid) << c.state.toStdString();

    FormHandle<Tfrmclirapido> quick(new Tfrmclirapido);
    quick->Tag = 3;
    showScreen(*quick);
    quick->edtuf->setText(u"PM"_s);
    ScriptedDialogs answers{Answer::Ok};
    quick->checkState();
    EXPECT_EQ(answers.texts(), QStringList{u"Estado inválido!"_s});
}

// The quick entry stores no city nobody chose (its UF "SP" stays), takes the
// state of the preset city and of the city chosen, and tells a UF typed over
// it that disagrees.
TEST_F(CustomerPickerTest, TheQuickEntryStoresNoCityNobodyChoseAndTellsAnotherState) {
    db->execute(u"insert into cidade (cid_codigo, cid_nome, cid_estado) values (2, 'UBERABA', 'MG')"_s);
    // The city list was read before UBERABA was inserted; without the refresh it could not be
    // preset or picked.
    dmvend->tblcidade->refresh();
    // Opens an entry with the given preset city and types the name with real keys, leaving it
    // ready to save. gCidade is set before the form is built, as the city is proposed when it
    // opens. The callers' braces end one entry before the next starts, since they share one
    // customer row.
    const auto enter = [this](const QString& name, int presetCity) {
        gCidade = presetCity;
        FormHandle<Tfrmclirapido> quick(new Tfrmclirapido);
        quick->Tag = 3;
        showScreen(*quick);
        typeInto(quick->edtnome, name);
        return quick;
    };
    {
        auto quick = enter(u"SEM CIDADE"_s, 0);
        ScriptedDialogs answers{Answer::Yes};
        QTest::mouseClick(quick->btnincluir, Qt::LeftButton);
    }
    EXPECT_TRUE(stored(u"SEM CIDADE"_s, "cid_codigo").isNull());
    EXPECT_EQ(stored(u"SEM CIDADE"_s, "cli_estado").toString(), u"SP"_s);
    {
        auto quick = enter(u"DE UBERABA"_s, 2);
        EXPECT_EQ(quick->cmbcidade->currentText(), u"UBERABA / MG"_s);
        ScriptedDialogs answers{Answer::Yes};
        QTest::mouseClick(quick->btnincluir, Qt::LeftButton);
    }
    EXPECT_EQ(stored(u"DE UBERABA"_s, "cid_codigo").toInt(), 2);
    EXPECT_EQ(stored(u"DE UBERABA"_s, "cli_estado").toString(), u"MG"_s);

    // Picking UBERABA first turns the UF into MG, and typing SP over it creates the conflict. The
    // save then stops with a message: no row is stored, and the dataset stays in Insert so the
    // operator can correct it.
    auto quick = enter(u"TROCADA"_s, 0);
    ASSERT_TRUE(pickFromList(quick->cmbcidade, u"UBERABA / MG"_s));
    EXPECT_EQ(quick->edtuf->text(), u"MG"_s);
    typeInto(quick->edtuf, u"SP"_s);
    ScriptedDialogs answers{Answer::Ok};
    QTest::mouseClick(quick->btnincluir, Qt::LeftButton);
    EXPECT_EQ(answers.texts(), cityOfAnotherState(u"UBERABA / MG"_s, u"SP"_s));
    EXPECT_TRUE(stored(u"TROCADA"_s, "cli_codigo").isNull());
    EXPECT_EQ(dmvend->tblcliente->state(), Dataset::State::Insert);
}

// The short entry by CPF: the city's state is the UF; a UF typed over it
// that disagrees is told and nothing saved.
TEST_F(CustomerPickerTest, TheShortEntryTellsACityOfAnotherState) {
    db->execute(u"insert into cidade (cid_codigo, cid_nome, cid_estado) values (2, 'UBERABA', 'MG')"_s);
    dmvend->tblcidade->refresh();
    FormHandle<Tfrmcliresu> shortEntry(new Tfrmcliresu);
    showScreen(*shortEntry);
    // The CPF has to pass its check digits. Weights 10 down to 2 over the first nine digits sum to
    // 295, and 2950 mod 11 is 2, the tenth digit.
    typeInto(shortEntry->MaskEdit1, u"52998224725"_s);
    typeInto(shortEntry->edtnome, u"ANA"_s);
    ASSERT_TRUE(pickFromList(shortEntry->cmbcidade, u"UBERABA / MG"_s));
    typeInto(shortEntry->edtuf, u"SP"_s);
    {
        ScriptedDialogs answers{Answer::Ok};
        QTest::mouseClick(shortEntry->btngravar, Qt::LeftButton);
        EXPECT_EQ(answers.texts(), cityOfAnotherState(u"UBERABA / MG"_s, u"SP"_s));
    }
    EXPECT_EQ(count(u"select count(*) from cliente where cli_nome = 'ANA'"_s), 0);
    // Only the UF is retyped; the CPF, name and city are still there from the refused save. No
    // dialog is scripted because this entry saves without asking.
    typeInto(shortEntry->edtuf, u"MG"_s);
    QTest::mouseClick(shortEntry->btngravar, Qt::LeftButton);
    EXPECT_EQ(db->value(u"select cid_codigo from cliente where cli_nome = 'ANA'"_s).toInt(), 2);
}

// F5 in the picker, the document typed to look the customer up, the new
// customer's data, "Gravar": the customer keeps the document searched for.
TEST_F(CustomerPickerTest, TheShortEntryKeepsTheDocumentSearchedFor) {
    // The store is "COME" from SetUp, so here F5 opens the short entry instead of the quick one.
    registerScreen<Tfrmcliresu>();
    // Digits are typed bare and stored with the mask: 98765432100 becomes 987.654.321-00 in
    // cli_cpf, while the CNPJ goes to cli_cgc.
    const struct {
        const char* box;
        const char* typed;
        const char* name;
        const char* stored;  // as shown, in CLI_CPF or CLI_CGC
        const char* column;
    } cases[] = {{"MaskEdit1", "98765432100", "ANA CPF", "987.654.321-00", "cli_cpf"},
                 {"MaskEdit2", "11222333000181", "LOJA CNPJ", "11.222.333/0001-81", "cli_cgc"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.box);
        auto picker = open();
        // A failing ASSERT_TRUE in here leaves the lambda alone; the checks after press() still
        // run and fail on the unsaved customer.
        ScriptedModals modals{modalStep<Tfrmcliresu>([&c](Tfrmcliresu& entry) {
            typeInto(entry.findChild<MaskEdit*>(QString::fromLatin1(c.box)), QString::fromLatin1(c.typed));
            typeInto(entry.edtnome, QString::fromLatin1(c.name));
            ASSERT_TRUE(pickFromList(entry.cmbcidade, u"FRANCA / SP"_s));
            typeInto(entry.edtcep, u"14400000"_s);
            QTest::mouseClick(entry.btngravar, Qt::LeftButton);
        })};
        press(picker->Edit1, Qt::Key_F5);
        const QString name = QString::fromLatin1(c.name);
        EXPECT_EQ(stored(name, c.column).toString(), QString::fromLatin1(c.stored));
        // The UF was not typed; it follows from the city picked.
        EXPECT_EQ(stored(name, "cli_estado").toString(), u"SP"_s);
    }
}

TEST_F(CustomerPickerTest, AnEmptyNameIsRefused) {
    // Nothing typed and three blanks must both count as empty. The size added to the messages, 0
    // or 3, tells which pass failed.
    for (const QString& typed : {QString(), u"   "_s}) {
        FormHandle<Tfrmclirapido> quick(new Tfrmclirapido);
        quick->Tag = 3;
        showScreen(*quick);
        const int before = count(u"select count(*) from cliente"_s);
        // Without this the save button would be disabled and the refusal would not be reached.
        enterName(*quick);
        QTest::keyClicks(quick->edtnome, typed);
        ScriptedDialogs answers{Answer::Ok};
        quick->btnincluir->click();
        EXPECT_EQ(answers.texts(), QStringList{u"O nome deve ser digitado"_s}) << typed.size();
        EXPECT_EQ(count(u"select count(*) from cliente"_s), before) << typed.size();
    }
}

TEST_F(CustomerPickerTest, TwoTerminalsRegisteringAtOnceGetDifferentCodes) {
    // A connection of its own, so the two datasets work in separate transactions like two
    // terminals.
    auto other = database.connect();
    Dataset first(dmvend->zcon.get()), second(other.get());
    for (Dataset* customers : {&first, &second}) {
        // No customer has code 0, so the query opens empty and serves just for inserting.
        customers->setSql(u"select * from cliente where cli_codigo = 0"_s);
        customers->setUpdateTable(u"CLIENTE"_s);
        customers->open();
        customers->insert();
        customers->fieldByName(u"CLI_NOME"_s).setValue(u"NOVO"_s);
    }
    // The other terminal saves while the first one's insert is not committed yet.
    int secondCode = 0;
    // Runs inside the first dataset's post, before its commit, which is the moment both terminals
    // could settle on 20. The test on secondCode lets the second save happen once, even if the
    // first has to post again with another code.
    auto once = first.afterPost.add([&](Dataset&) {
        if (!secondCode) secondCode = postNewCustomer(second);
    });
    const int firstCode = postNewCustomer(first);
    EXPECT_NE(firstCode, secondCode);
    // The row must carry the code returned, so a code changed during saving has to reach the
    // dataset too.
    EXPECT_EQ(first.fieldByName(u"CLI_CODIGO"_s).asInteger(), firstCode);
    EXPECT_EQ(count(u"select count(*) from cliente where cli_nome = 'NOVO'"_s), 2);
}

// The CPF and a long city name read whole, and the picker still fits the screen.
TEST_F(CustomerPickerTest, TheCpfAndCityColumnsHoldTheirValues) {
    auto form = open();
    const QFontMetrics metrics(form->dbgccli->font());
    // Finds a column by its title, so reordering the columns does not matter. An unknown title
    // gives 0, which fails the comparison below.
    const auto widthOf = [&](const QString& title) {
        auto* header = form->dbgccli->horizontalHeader();
        for (int section = 0; section < header->count(); ++section)
            if (form->dbgccli->model()->headerData(section, Qt::Horizontal).toString() == title)
                return form->dbgccli->columnWidth(section);
        return 0;
    };
    // Measured in the grid's own font, so the check holds whatever font the machine uses: the
    // text's width plus 12 pixels.
    EXPECT_GE(widthOf(u"CPF"_s), metrics.horizontalAdvance(u"000.000.000-00"_s) + 12);
    EXPECT_GE(widthOf(u"Cidade"_s), metrics.horizontalAdvance(u"SANTA RITA DO PASSA QUATRO"_s) + 12);
    EXPECT_LE(form->width(), 1280);
}

}  // namespace
