/*
 * Exercises the data-bound controls and the form behaviour around them as an operator would, with
 * real focus, keys and mouse clicks. The fixture binds one control of each kind to the customer's
 * row, and the tests follow a value from control to dataset field to stored row, through edit,
 * post and cancel. Other tests provoke refused posts and compare the dialog with the log, or open
 * forms of their own to check the Esc key and window placement. Dialogs and modal forms are
 * answered by scripted objects, which must be alive when the window opens.
 */
#include "platform/db/firebirdconnection.h"
#include "platform/testing/scripteddialogs.h"
#include "platform/testing/scriptedmodals.h"
#include "platform/ui/dbamountedit.h"
#include "platform/ui/dbcheckbox.h"
#include "platform/ui/dbcombobox.h"
#include "platform/ui/dbdateedit.h"
#include "platform/ui/dbedit.h"
#include "platform/ui/dblookupcombobox.h"
#include "platform/ui/dbmemo.h"
#include "platform/ui/dbradiogroup.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/escapekey.h"
#include "platform/ui/form.h"
#include "platform/ui/handlers.h"
#include "platform/ui/screens.h"
#include "platform/ui/tests/clienttable.h"

#include <QAbstractItemView>
#include <QFile>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// The controls of the kit over the customer's row, in a shown form.
class ScreenKit : public ClientTable {
protected:
    // The base set-up runs first, since the connection, the customer dataset and its source used
    // below come from it.
    void SetUp() override {
        ClientTable::SetUp();
        // With auto edit off, the controls stay read-only until the dataset is put in edit. The
        // test of auto edit turns it back on.
        source.setAutoEdit(false);
        cidades = std::make_unique<Dataset>(db.get());
        cidades->setSql(u"select * from CIDADE order by CID_NOME"_s);
        cidades->open();
        cidadesSource.setDataset(cidades.get());
        auto* layout = new QFormLayout(&form);
        layout->addRow(u"&Nome:"_s, nome = new DBEdit(&source, u"CLI_NOME"_s));
        layout->addRow(u"Nascimento"_s, nasc = new DBDateEdit(&source, u"CLI_NASC"_s));
        layout->addRow(u"Limite"_s, limite = new DBAmountEdit(&source, u"CLI_LIMITE"_s));
        layout->addRow(u"Obs."_s, obs = new DBMemo(&source, u"CLI_OBS"_s));
        layout->addRow(ativo = new DBCheckBox(&source, u"CLI_ATIVO"_s));
        layout->addRow(u"UF"_s, uf = new DBComboBox(&source, u"CLI_UF"_s));
        uf->addItems({u"MG"_s, u"RJ"_s, u"SP"_s});
        layout->addRow(tipo = new DBRadioGroup(&source, u"CLI_TIPO"_s));
        // Two lists matched by position: the captions shown and the values stored, so "Jurídica"
        // stands for J.
        tipo->setItems({u"Física"_s, u"Jurídica"_s}, {u"F"_s, u"J"_s});
        layout->addRow(u"Cidade:"_s, cidade = new DBLookupComboBox);
        cidade->setListSource(&cidadesSource);
        // The key and list fields name columns of the city list, while the data field names the
        // column of the customer's row that takes the key. Both are CID_CODIGO here: picking SAO
        // PAULO writes its key, 1, to the customer.
        cidade->setKeyField(u"CID_CODIGO"_s);
        cidade->setListField(u"CID_NOME"_s);
        cidade->setDataField(u"CID_CODIGO"_s);
        cidade->setDataSource(&source);
        form.show();
        form.activateWindow();
        // Focus and key handling depend on an active window, so a form that never becomes active
        // ends the set-up here.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    }

    // Picks a list row of the lookup with the mouse, as the operator does.
    void clickCity(const QString& name) {
        // The popup opens first, so that the list is laid out and visualRect gives a place that
        // can be clicked. The ASSERT below returns from this helper only, not from the test that
        // called it.
        cidade->showPopup();
        QAbstractItemView* list = cidade->view();
        const int row = cidade->findText(name);
        ASSERT_GE(row, 0);
        const QRect item = list->visualRect(list->model()->index(row, 0));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, item.center());
    }

    // Members are destroyed in reverse order: the form and its controls go first, then the source
    // they read from, then the dataset. The controls are plain pointers because the form owns them
    // once they are in its layout.
    std::unique_ptr<Dataset> cidades;
    DataSource cidadesSource;
    Form form;
    DBEdit* nome;
    DBDateEdit* nasc;
    DBAmountEdit* limite;
    DBMemo* obs;
    DBCheckBox* ativo;
    DBComboBox* uf;
    DBRadioGroup* tipo;
    DBLookupComboBox* cidade;
};

}  // namespace

TEST_F(ScreenKit, WhileTheRowBrowsesNothingTheOperatorDoesChangesIt) {
    // The casts give the three controls one common type, which the braced list needs.
    for (QLineEdit* edit : {static_cast<QLineEdit*>(nome), static_cast<QLineEdit*>(nasc), static_cast<QLineEdit*>(limite)}) {
        EXPECT_TRUE(edit->isReadOnly()) << edit->metaObject()->className();
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, u"99"_s);
        // Tab leaves the field, so this also covers a control that would write its text on losing
        // focus.
        QTest::keyClick(edit, Qt::Key_Tab);
    }
    EXPECT_TRUE(obs->isReadOnly());
    ativo->click();
    tipo->setFocus();
    clickCity(u"SAO PAULO"_s);
    uf->showPopup();
    // Row 0 is MG, while the customer has SP, so a click that got through would change the text
    // checked below.
    QTest::mouseClick(uf->view()->viewport(), Qt::LeftButton, {},
                      uf->view()->visualRect(uf->view()->model()->index(0, 0)).center());

    EXPECT_EQ(clientes->state(), Dataset::State::Browse);
    EXPECT_EQ(nome->text(), u"ANA"_s);
    EXPECT_EQ(nasc->text(), u"17/05/1980"_s);
    EXPECT_TRUE(ativo->isChecked());
    EXPECT_EQ(uf->currentText(), u"SP"_s);
    EXPECT_EQ(cidade->currentText(), u"CAMPINAS"_s);

    // The screen's own "Alterar" opens the row; then each control takes what is typed.
    clientes->edit();
    EXPECT_FALSE(nome->isReadOnly());
    EXPECT_FALSE(nasc->isReadOnly());
    EXPECT_FALSE(obs->isReadOnly());
    nome->setFocus();
    nome->selectAll();
    QTest::keyClicks(nome, u"BIA"_s);
    // The box was still checked after the refused click, so this one clears it and N is stored.
    ativo->click();
    clickCity(u"SAO PAULO"_s);
    clientes->post();
    EXPECT_EQ(stored(u"CLI_NOME"_s, 1).toString(), u"BIA"_s);
    EXPECT_EQ(stored(u"CLI_ATIVO"_s, 1).toString(), u"N"_s);
    EXPECT_EQ(stored(u"CID_CODIGO"_s, 1).toInt(), 1);
    // The post returns the row to browsing, and with auto edit off the control is read-only again.
    EXPECT_TRUE(nome->isReadOnly());
}

TEST_F(ScreenKit, WithAutoEditTypingInABrowsingRowStartsAnEditToSaveOrCancel) {
    source.setAutoEdit(true);
    // The row is still browsing here, but auto edit leaves the control open to typing; the keys
    // below then move the dataset to Edit.
    EXPECT_FALSE(nome->isReadOnly());
    nome->setFocus();
    nome->selectAll();
    QTest::keyClicks(nome, u"BIA"_s);
    EXPECT_EQ(clientes->state(), Dataset::State::Edit);
    // Cancel drops the typed BIA, and the control shows the row's value again without being told
    // to.
    clientes->cancel();
    EXPECT_EQ(nome->text(), u"ANA"_s);
    EXPECT_EQ(stored(u"CLI_NOME"_s, 1).toString(), u"ANA"_s);
}

TEST_F(ScreenKit, AListRowClickedWithTheMouseIsChosenAndItsKeyWritten) {
    clientes->next();  // BRUNO has no city
    clientes->edit();
    clickCity(u"SAO PAULO"_s);
    EXPECT_FALSE(cidade->view()->isVisible());
    EXPECT_EQ(cidade->currentText(), u"SAO PAULO"_s);
    // The key is in the field as soon as the row is clicked, before any post.
    EXPECT_EQ(clientes->fieldByName(u"CID_CODIGO"_s).asInteger(), 1);
    // A second pick in the same edit replaces the first: the field goes from 1 to 2, and 2 is what
    // the post stores.
    clickCity(u"CAMPINAS"_s);
    EXPECT_EQ(cidade->currentText(), u"CAMPINAS"_s);
    clientes->post();
    EXPECT_EQ(stored(u"CID_CODIGO"_s, 2).toInt(), 2);
    EXPECT_EQ(cidade->currentText(), u"CAMPINAS"_s);
}

TEST_F(ScreenKit, WhatAnUpperCaseEditShowsIsWhatIsStored) {
    // A field in upper case, and a screen that upper-cases the text itself
    // when it changes, as the registers of the old program did.
    clientes->fieldByName(u"CLI_NOME"_s).setCharCase(CharCase::Upper);
    // This edit has the form as parent but is not in its layout, and the form is already shown, so
    // it needs its own show() below.
    DBEdit* memo = new DBEdit(&source, u"CLI_OBS"_s, &form);
    QObject::connect(memo, &QLineEdit::textEdited, memo, [memo](const QString& text) {
        // setText does not emit textEdited, so the handler does not call itself. It also puts the
        // cursor at the end, where the next typed letter belongs.
        if (text != text.toUpper()) memo->setText(text.toUpper());
    });
    memo->show();
    clientes->edit();
    // The first text is upper-cased by the field's setting, the second by the handler above; both
    // must show and store the same way.
    const std::pair<DBEdit*, QString> typed[] = {{nome, u"frios lat"_s}, {memo, u"frios e laticinios"_s}};
    for (const auto& [edit, text] : typed) {
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, text);
        EXPECT_EQ(edit->text(), text.toUpper());
        QTest::keyClick(edit, Qt::Key_Tab);
    }
    clientes->post();
    EXPECT_EQ(stored(u"CLI_NOME"_s, 1).toString(), u"FRIOS LAT"_s);
    EXPECT_EQ(stored(u"CLI_OBS"_s, 1).toString(), u"FRIOS E LATICINIOS"_s);
}

TEST_F(ScreenKit, DatabaseRefusalsReachTheOperatorInHisWordsAndTheLogAsTheyAre) {
    db->executeDirect(u"create table PAGAR (CTP_CODIGO integer not null primary key, EMP_CODIGO integer not null,"
                      " CTP_DOC varchar(5))"_s);
    Dataset pagar(db.get());
    pagar.setSql(u"select * from PAGAR"_s);
    pagar.setUpdateTable(u"PAGAR"_s);
    pagar.open();
    DataSource pagarSource(&pagar);
    Form payable;
    auto* layout = new QFormLayout(&payable);
    layout->addRow(u"&Empresa:"_s, new DBEdit(&pagarSource, u"EMP_CODIGO"_s));
    auto* gravar = new QPushButton(u"&Gravar"_s);
    layout->addRow(gravar);
    connectHandler(gravar, &QPushButton::clicked, &payable, [&pagar] { pagar.post(); });
    showScreen(payable);

    // The first case leaves EMP_CODIGO null, and the message takes "Empresa" from the caption
    // "&Empresa:", without its ampersand and colon. The second has 6 characters for a varchar(5).
    // The third is valid in itself but repeats a key.
    const struct {
        QVariant empresa, doc;
        QString shown;
    } cases[] = {
        {QVariant(), u"A1"_s, u"O campo 'Empresa' deve ser preenchido."_s},
        // Refused by the dataset before the database sees it.
        {1, u"123456"_s, u"O campo 'CTP_DOC' aceita no máximo 5 caracteres; o texto informado tem 6."_s},
        {1, u"A1"_s, u"Já existe um registro com este código. Informe outro código."_s},
    };
    // Takes key 1, which each case below also uses. It goes in directly, after pagar was opened.
    db->execute(u"insert into PAGAR values (1, 1, 'X')"_s);
    QStringList logged;
    for (const auto& c : cases) {
        pagar.append();
        pagar.fieldByName(u"CTP_CODIGO"_s).setValue(1);
        pagar.fieldByName(u"EMP_CODIGO"_s).setValue(c.empresa);
        pagar.fieldByName(u"CTP_DOC"_s).setValue(c.doc);
        // Made anew for each case, so the count of one dialog is per click.
        ScriptedDialogs answers{Answer::Ok};
        gravar->click();
        ASSERT_EQ(answers.shown().size(), 1u);
        EXPECT_EQ(answers.shown()[0].text, c.shown);
        EXPECT_EQ(answers.shown()[0].icon, DialogIcon::Error);
        // A refused post keeps the new row in Insert with its values; the cancel below discards it
        // before the next append.
        EXPECT_EQ(pagar.state(), Dataset::State::Insert);
        pagar.cancel();
    }
    QFile log(dir.filePath(u"LogMenu.log"_s));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString lines = QString::fromUtf8(log.readAll());
    // The log keeps the quoted table and column names, where the dialog said only "Empresa".
    EXPECT_TRUE(lines.contains(u"\"PAGAR\".\"EMP_CODIGO\""_s));
    EXPECT_TRUE(lines.contains(u"O campo 'CTP_DOC' aceita no máximo 5 caracteres"_s));
    // Only the row inserted directly is there, so none of the three refused posts left anything
    // behind.
    EXPECT_EQ(db->value(u"select count(*) from PAGAR"_s).toInt(), 1);

    // A message of the program's own passes as it is.
    ScriptedDialogs answers{Answer::Ok};
    dialogs().error(u"Falta Turno!!"_s);
    EXPECT_EQ(answers.shown()[0].text, u"Falta Turno!!"_s);
}

TEST_F(ScreenKit, EscPressesTheCancelButtonOrClosesTheFormThatAsksForIt) {
    Form dialog;
    auto* layout = new QFormLayout(&dialog);
    auto* edit = new QLineEdit;
    auto* cancelar = new QPushButton(u"&Cancelar"_s);
    layout->addRow(u"Texto"_s, edit);
    layout->addRow(cancelar);
    int cancelled = 0;
    QObject::connect(cancelar, &QPushButton::clicked, &dialog, [&] {
        ++cancelled;
        dialog.setModalResult(mrCancel);
    });
    setCancelButton(dialog, cancelar);
    {
        // The step runs while the form is modal. Esc clicks the button, whose handler sets the
        // result that ends showModal.
        ScriptedModals modals{[&](Form&) {
            edit->setFocus();
            QTest::keyClick(edit, Qt::Key_Escape);
        }};
        EXPECT_EQ(dialog.showModal(), mrCancel);
    }
    // The count shows that the button's own handler ran, which the modal result alone would not
    // prove.
    EXPECT_EQ(cancelled, 1);

    // A screen of its own window that asks for nothing leaves on Esc too: by
    // its "Sair", which may ask, when it has one; else it closes.
    Form screen;
    auto* field = new QLineEdit(&screen);
    auto* sair = new QPushButton(u"&Sair"_s, &screen);
    auto* rows = new QVBoxLayout(&screen);
    rows->addWidget(field);
    rows->addWidget(sair);
    int asked = 0;
    QObject::connect(sair, &QPushButton::clicked, &screen, [&] {
        // The first press makes asked 1 and leaves the screen open, as a "no" would; the second
        // makes it 2 and closes.
        if (++asked > 1) screen.close();
    });
    showScreen(screen);
    field->setFocus();
    QTest::keyClick(field, Qt::Key_Escape);
    EXPECT_TRUE(screen.isVisible());  // "Sair" asked, and was answered no
    QTest::keyClick(field, Qt::Key_Escape);
    EXPECT_FALSE(screen.isVisible());
    EXPECT_EQ(asked, 2);

    Form plain;
    auto* box = new QLineEdit(&plain);
    showScreen(plain);
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Escape);
    EXPECT_FALSE(plain.isVisible());
}

TEST_F(ScreenKit, AFormOpensCentredOnTheWindowItOpensOverOrOnTheScreen) {
    form.setGeometry(100, 80, 800, 600);
    // Lets pending window events run, so the form's geometry is settled before a dialog is centred
    // on it.
    QTest::qWait(0);
    Form dialog;
    dialog.resize(300, 200);
    QRect shown;
    {
        // The geometry is read inside the step, while the dialog is open.
        ScriptedModals modals{[&](Form& f) { shown = f.geometry(); }};
        dialog.showModal(&form);
    }
    EXPECT_EQ(shown.center(), form.geometry().center());

    Form alone;
    alone.resize(400, 300);
    showScreen(alone);
    EXPECT_EQ(alone.geometry().center(), alone.screen()->availableGeometry().center());

    // A form that asked for less than its fields need grows as it shows: it
    // is placed at the size it opens with, wholly on the screen.
    Form grown;
    auto* fields = new QVBoxLayout(&grown);
    auto* tall = new QWidget(&grown);
    // Three quarters of the free height is more than the 100 asked for below, yet still fits: on
    // 800 free pixels it is 600. Placing the form by its requested height could push its lower
    // edge off the screen.
    tall->setMinimumHeight(grown.screen()->availableGeometry().height() * 3 / 4);
    fields->addWidget(tall);
    grown.resize(300, 100);
    showScreen(grown);
    EXPECT_GE(grown.height(), tall->minimumHeight());
    EXPECT_TRUE(grown.screen()->availableGeometry().contains(grown.geometry())) << grown.geometry().top();

    // A form that placed itself stays where it asked to be.
    Form placed;
    // setGeometry gives a position as well as a size, unlike the resize calls above, and that
    // position must win over centring.
    placed.setGeometry(10, 20, 200, 100);
    showScreen(placed);
    EXPECT_EQ(placed.geometry().topLeft(), QPoint(10, 20));
}
