/*
 * Drives the whole demo screen through its controls and checks the outcome both on screen and in
 * the database. Each test gets a new screen, already shown and active, over a client table that
 * starts with two customers. Answers to the screen's dialogs must be scripted before the click
 * that asks for them. Saved values are read back with stored, by column and customer code.
 */
#include "platform/testing/scripteddialogs.h"
#include "platform/ui/dbamountedit.h"
#include "platform/ui/dbedit.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dblookupcombobox.h"
#include "platform/ui/dbradiogroup.h"
#include "platform/ui/screens.h"
#include "platform/ui/tests/clienttable.h"
#include "platform/ui/tests/frmdemo.h"

#include <QCoreApplication>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

class DemoScreen : public ClientTable {
protected:
    void SetUp() override {
        // The base fixture runs first because the form needs its connection. The wait at the end
        // matters because the focus checks need an active window.
        ClientTable::SetUp();
        form = std::make_unique<Tfrmdemo>(db.get());
        form->resize(1280, 800);
        showScreen(*form);
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }
    std::unique_ptr<Tfrmdemo> form;
};

}  // namespace

TEST_F(DemoScreen, SearchesAsTheOperatorTypesAndShowsTheRowInTheFields) {
    EXPECT_EQ(form->DBGrid1->model()->rowCount(), 2);
    EXPECT_EQ(form->DBGrid1->model()->headerData(1, Qt::Horizontal).toString(), u"Nome"_s);
    EXPECT_EQ(form->editlimite->text(), u"1.500,50"_s);
    EXPECT_EQ(form->editcep->displayText(), u"01310-100"_s);
    EXPECT_EQ(form->cbcidade->currentText(), u"CAMPINAS"_s);
    EXPECT_EQ(form->rgtipo->itemIndex(), 0);

    form->editpesquisa->setFocus();
    // Each letter runs a search, "b" and then "br"; lower case still finds BRUNO.
    QTest::keyClicks(form->editpesquisa, u"br"_s);
    EXPECT_EQ(form->DBGrid1->currentIndex().row(), 1);
    EXPECT_EQ(form->editnome->text(), u"BRUNO"_s);
    EXPECT_EQ(form->editlimite->text(), QString());
    EXPECT_EQ(form->DBGrid1->model()->data(form->DBGrid1->model()->index(1, 1), Qt::ForegroundRole).value<QColor>(),
              QColor(Qt::blue));  // BRUNO is inactive
}

TEST_F(DemoScreen, IncludesACustomerTypedThroughTheKeyboard) {
    form->btnincluir->click();
    EXPECT_TRUE(form->editnome->hasFocus());
    QTest::keyClicks(form->editnome, u"carla"_s);
    QTest::keyClick(form->editnome, Qt::Key_Tab);
    EXPECT_TRUE(form->editcep->hasFocus());
    QTest::keyClicks(form->editcep, u"86010020"_s);
    QTest::keyClick(form->editcep, Qt::Key_Tab);
    ASSERT_TRUE(form->cbcidade->hasFocus());
    form->cbcidade->setCurrentIndex(1);  // SAO PAULO
    // Qt emits activated for the user's choice and not for an index set from code, so the test
    // emits it itself.
    emit form->cbcidade->activated(1);
    QTest::keyClick(form->cbcidade, Qt::Key_Tab);
    ASSERT_TRUE(form->editlimite->hasFocus());
    QTest::keyClicks(form->editlimite, u"1.234,5"_s);
    QTest::keyClick(form->editlimite, Qt::Key_Tab);
    form->rgtipo->button(1)->click();
    EXPECT_EQ(form->editlimite->text(), u"1.234,50"_s);

    ScriptedDialogs answers{Answer::Yes};
    form->btngravar->click();
    EXPECT_EQ(answers.texts(), QStringList{u"Confirma a gravação?"_s});
    // The new customer's code is 3, one above the highest of the two already there.
    EXPECT_EQ(stored(u"CLI_NOME"_s, 3).toString(), u"CARLA"_s);
    EXPECT_EQ(stored(u"CLI_CEP"_s, 3).toString(), u"86010020"_s);
    EXPECT_EQ(stored(u"CID_CODIGO"_s, 3).toInt(), 1);
    // Currency counts in ten-thousandths: 1.234,50 is 1234.5 times 10000, or 12345000 units.
    EXPECT_EQ(stored(u"CLI_LIMITE"_s, 3).value<Currency>(), Currency::fromUnits(12345000));
    EXPECT_EQ(stored(u"CLI_TIPO"_s, 3).toString(), u"J"_s);
    EXPECT_EQ(form->DBGrid1->model()->rowCount(), 3);
}

TEST_F(DemoScreen, ANameLeftEmptyIsRefusedAndTheCustomerStaysOpenForTyping) {
    form->btnincluir->click();
    // Yes answers the question; post then refuses the empty name, and Ok answers that message.
    ScriptedDialogs answers{Answer::Yes, Answer::Ok};
    form->btngravar->click();
    EXPECT_EQ(answers.texts(), (QStringList{u"Confirma a gravação?"_s, u"O campo 'Nome' deve ser preenchido."_s}));
    // The refusal must not end the insert, or whatever the operator had typed would be lost.
    EXPECT_EQ(form->tblcliente->state(), Dataset::State::Insert);
    EXPECT_EQ(db->value(u"select count(*) from CLIENTE"_s).toInt(), 2);
}

// Kept in the build folder to be looked at: the screen at the size of a small office screen.
TEST_F(DemoScreen, Screenshot) {
    EXPECT_TRUE(form->grab().save(QDir(QCoreApplication::applicationDirPath()).filePath(u"frmdemo.png"_s)));
}
