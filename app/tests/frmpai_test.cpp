/*
 * Works a register form over a Firebird table by clicking its buttons, and checks the outcome in
 * the dataset's state, the enabled controls and the rows stored. open() must come first: it fills
 * the table, binds the dataset to the form's data source and builds the form with a memo and an
 * edit. Where a step raises a question, a ScriptedDialogs in scope gives the answers in the order
 * they are needed and keeps what was shown for the checks.
 */
#include "app/frmpai.h"
#include "platform/db/dataset.h"
#include "platform/testing/scripteddialogs.h"
#include "platform/ui/datasource.h"
#include "platform/ui/dbedit.h"
#include "platform/ui/dbmemo.h"
#include "platform/ui/dbnavigator.h"
#include "app/testing/testdatabase.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

namespace {

// A register screen of standard texts over TEXTO.
class RegisterForm : public ::testing::Test {
protected:
    // The order of these members matters: the dataset uses the connection and the form uses the
    // dataset, and members are destroyed in reverse, so the form goes first and the database last.
    TestDatabase database;
    std::unique_ptr<FirebirdConnection> db = database.connect();
    Dataset texts{db.get()};
    std::unique_ptr<Tfrmpai> form;
    // Both controls belong to the form through its layout, so these pointers hold only until
    // open() builds the next form.
    DBEdit* code = nullptr;
    DBMemo* text = nullptr;

    // Rows are added to those already in the table, so a second call in the same test builds on
    // the first. With no argument nothing is inserted.
    void open(std::initializer_list<int> rows = {}) {
        for (int row : rows) db->execute("insert into texto (tex_codigo, tex_texto) values (:c, 'T')", {{"c", row}});
        texts.setSql("select * from texto order by tex_codigo");
        texts.setUpdateTable("TEXTO");
        form = std::make_unique<Tfrmpai>();
        form->dts->setDataset(&texts);
        auto* page = new QVBoxLayout(form->Ficha);
        page->addWidget(text = new DBMemo(form->dts, "TEX_TEXTO"));
        // The edit is added after the memo; the test of the Enter key counts on it being the last
        // data control.
        page->addWidget(code = new DBEdit(form->dts, "TEX_CODIGO"));
        form->show();
    }
    // Gives captions in the fixed order of this list, not in screen order, so the expected strings
    // must follow it.
    QString enabledButtons() const {
        QStringList names;
        for (QPushButton* b : {form->btnincluir, form->btngravar, form->btnexcluir, form->btnprocurar,
                               form->btncancelar, form->btnalterar})
            if (b->isEnabled()) names << b->text();
        return names.join(',');
    }
    // Asks the database itself, so an entry still being edited in the dataset does not count until
    // it is posted.
    int rowsInDatabase() { return db->value("select count(*) from texto").toInt(); }
};

TEST_F(RegisterForm, ButtonsFollowTheDatasetState) {
    open({1});
    EXPECT_EQ(enabledButtons(), "Incluir,Excluir,Procurar,Alterar");
    EXPECT_FALSE(code->isEnabled());
    EXPECT_FALSE(text->isEnabled());
    form->btnalterar->click();
    EXPECT_EQ(enabledButtons(), "Gravar,Cancelar");
    EXPECT_TRUE(code->isEnabled());
    EXPECT_TRUE(text->isEnabled());
    form->btncancelar->click();
    form->btnincluir->click();
    EXPECT_EQ(texts.state(), Dataset::State::Insert);
    EXPECT_EQ(enabledButtons(), "Gravar,Cancelar");
    form->btncancelar->click();
    texts.close();
    // A closed dataset differs from one being browsed only in Excluir, which goes off.
    EXPECT_EQ(enabledButtons(), "Incluir,Procurar,Alterar");
}

TEST_F(RegisterForm, SavingAsksAndPostsOrDiscards) {
    open();
    {
        ScriptedDialogs answers{Answer::Yes};
        form->btnincluir->click();
        texts.fieldByName("TEX_CODIGO").setValue(7);
        form->btngravar->click();
        EXPECT_EQ(answers.shown().at(0).title, "Confirmação");
        EXPECT_EQ(answers.shown().at(0).text, "Deseja gravar este registro?");
        EXPECT_EQ(answers.shown().at(0).icon, DialogIcon::Question);
    }
    EXPECT_EQ(rowsInDatabase(), 1);
    EXPECT_FALSE(code->isEnabled());
    {
        ScriptedDialogs answers{Answer::No};
        form->btnalterar->click();
        texts.fieldByName("TEX_CODIGO").setValue(8);
        form->btngravar->click();
    }
    EXPECT_EQ(texts.state(), Dataset::State::Browse);
    // The refused 8 never reached the table: the row saved in the first half still has code 7.
    EXPECT_EQ(db->value("select tex_codigo from texto").toInt(), 7);
    EXPECT_FALSE(code->isEnabled());
}

TEST_F(RegisterForm, ARefusedPostIsLoggedShownAndStaysInEdit) {
    open({7});
    const QString previous = QDir::currentPath();
    QDir::setCurrent(database.folder());  // the error log is written here
    // Two dialogs are due: Yes to the saving question, then Ok to the error that the taken key
    // brings.
    ScriptedDialogs answers{Answer::Yes, Answer::Ok};
    form->btnincluir->click();
    texts.fieldByName("TEX_CODIGO").setValue(7);  // the key is taken
    form->btngravar->click();
    // The working directory belongs to the whole process, so it is put back before the ASSERT
    // lines, which leave the test at once when they fail.
    QDir::setCurrent(previous);
    ASSERT_EQ(answers.shown().size(), 2u);
    EXPECT_EQ(answers.shown().at(1).title, "Erro");
    // The operator reads what to do; the log keeps the database's own words.
    EXPECT_EQ(answers.shown().at(1).text, "Já existe um registro com este código. Informe outro código.");
    QFile log(QDir(database.folder()).filePath("LogMenu.log"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(log.readAll()).contains("violation of PRIMARY or UNIQUE KEY"));
    // A refused post does not lose the entry: the operator can correct the code and save again.
    EXPECT_EQ(texts.state(), Dataset::State::Insert);
    EXPECT_TRUE(code->isEnabled());
}

TEST_F(RegisterForm, DeletingAsksFirstAndNeedsARow) {
    open();
    {
        ScriptedDialogs answers{Answer::Ok};
        // The handler is called directly because click() does nothing on a disabled button, and
        // this message must be reached either way.
        form->btnexcluirClick();
        EXPECT_EQ(answers.texts(), QStringList{"Não há registro a ser excluído!"});
    }
    texts.close();
    open({1, 2});
    {
        // The first click is answered No and leaves both rows; the second is answered Yes and
        // leaves one.
        ScriptedDialogs answers{Answer::No, Answer::Yes};
        form->btnexcluir->click();
        EXPECT_EQ(rowsInDatabase(), 2);
        form->btnexcluir->click();
        EXPECT_EQ(answers.texts().at(1), "Deseja realmente excluir este registro?");
        EXPECT_EQ(answers.shown().at(1).enterAnswer, Answer::No);  // Enter alone deletes nothing
    }
    EXPECT_EQ(rowsInDatabase(), 1);
}

TEST_F(RegisterForm, TheNavigatorDiscardsAnInsert) {
    open({1, 2});
    form->btnincluir->click();
    form->DBNavigator1->click(DBNavigator::First);
    EXPECT_EQ(texts.state(), Dataset::State::Browse);
    // The unsaved new row is gone from the dataset too, so its count matches the two stored rows.
    EXPECT_EQ(texts.recordCount(), 2);
    EXPECT_EQ(rowsInDatabase(), 2);
}

TEST_F(RegisterForm, LeavingDropsTheEntryAfterOneQuestionWhenItHoldsChanges) {
    open({1});
    form->btnincluir->click();
    code->setFocus();
    // Typed through the keyboard, not set on the field, so the form has to notice a change made in
    // the edit itself.
    QTest::keyClicks(code, "5");
    {
        ScriptedDialogs answers{Answer::No};
        form->BitBtn1->click();
        EXPECT_EQ(answers.texts(), QStringList{"Descartar as alterações não gravadas?"});
    }
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(texts.state(), Dataset::State::Insert);
    EXPECT_EQ(code->text(), "5");
    {
        ScriptedDialogs answers{Answer::Yes};
        form->close();  // the window's X
    }
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(texts.state(), Dataset::State::Browse);
    EXPECT_EQ(rowsInDatabase(), 1);

    // Closing only hid the form, which the fixture still owns, so it can be shown again.
    form->show();
    form->btnalterar->click();  // nothing changed: no question
    form->BitBtn1->click();
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(texts.state(), Dataset::State::Browse);
    EXPECT_FALSE(code->isEnabled());
}

TEST_F(RegisterForm, EnterInTheLastDataControlMovesOnToTheButtons) {
    open({1});
    form->activateWindow();
    // QApplication::focusWidget() reports a widget only in the active window, so the test waits
    // for activation before it relies on focus.
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    form->btnalterar->click();
    code->setFocus();
    QTest::keyClick(code, Qt::Key_Return);
    EXPECT_TRUE(qobject_cast<QPushButton*>(QApplication::focusWidget()))
        << QApplication::focusWidget()->metaObject()->className();
}

}  // namespace
