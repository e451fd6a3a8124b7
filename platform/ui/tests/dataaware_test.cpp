/*
 * Tests the data-bound controls against a Firebird table, from both sides: a change in a control
 * must reach the dataset's field, and a move, cancel, close or switch of the dataset must reach
 * the controls. What a post wrote is mostly read back with stored(), which asks the database and
 * not the dataset. The fixture's source has auto edit on, so typing alone puts the row in edit.
 * Where a message is expected, a ScriptedDialogs made beforehand answers it and keeps it for the
 * checks.
 */
#include "platform/db/databaseerror.h"
#include "platform/db/dataset.h"
#include "platform/db/firebirdconnection.h"
#include "platform/testing/scripteddialogs.h"
#include "platform/ui/datasource.h"
#include "platform/ui/dbcheckbox.h"
#include "platform/ui/dbcombobox.h"
#include "platform/ui/dbdateedit.h"
#include "platform/ui/dbedit.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dblookupcombobox.h"
#include "platform/ui/dbmemo.h"
#include "platform/ui/dbnavigator.h"
#include "platform/ui/dbtext.h"
#include "platform/ui/tests/clienttable.h"

#include <QFile>
#include <QLineEdit>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {

class DataAware : public ClientTable {
protected:
    // The customer's city, chosen by name from the cities' list.
    void bindCityLookup(DBLookupComboBox& cidade, DataSource& cities) {
        cidade.setListSource(&cities);
        // The same name plays two parts: here the key column of CIDADE, and below, as the data
        // field, the column of CLIENTE that stores the key.
        cidade.setKeyField(u"CID_CODIGO"_s);
        cidade.setListField(u"CID_NOME"_s);
        cidade.setDataField(u"CID_CODIGO"_s);
        cidade.setDataSource(&source);
    }
};

}  // namespace

TEST_F(DataAware, ControlsShowTheCurrentRowAndFollowTheScroll) {
    DBEdit nome(&source, u"CLI_NOME"_s);
    DBText codigo(&source, u"CLI_CODIGO"_s);
    DBCheckBox ativo(&source, u"CLI_ATIVO"_s);
    DBDateEdit nasc(&source, u"CLI_NASC"_s);
    DBMemo obs(&source, u"CLI_OBS"_s);
    DBComboBox uf;
    uf.addItems({u"MG"_s, u"RJ"_s, u"SP"_s});
    uf.setDataField(u"CLI_UF"_s);
    // Bound once the items are there, so that the row's SP is found in the list when the field is
    // first shown.
    uf.setDataSource(&source);

    EXPECT_EQ(nome.text(), u"ANA"_s);
    // Nothing here sets a length: the 10 is that of the varchar(10) column.
    EXPECT_EQ(nome.maxLength(), 10);
    EXPECT_EQ(codigo.text(), u"1"_s);
    EXPECT_TRUE(ativo.isChecked());
    EXPECT_EQ(nasc.date(), QDate(1980, 5, 17));
    EXPECT_EQ(nasc.text(), u"17/05/1980"_s);
    EXPECT_EQ(obs.toPlainText(), u"linha 1\nlinha 2"_s);
    EXPECT_EQ(uf.currentText(), u"SP"_s);

    clientes->next();
    EXPECT_EQ(nome.text(), u"BRUNO"_s);
    EXPECT_EQ(codigo.text(), u"2"_s);
    EXPECT_FALSE(ativo.isChecked());
    // BRUNO's birth date is null, and the edit must say so instead of keeping ANA's date from the
    // row before.
    EXPECT_TRUE(nasc.isNull());
    EXPECT_EQ(nasc.text().trimmed(), QString());
    EXPECT_EQ(obs.toPlainText(), QString());
    EXPECT_EQ(uf.currentText(), u"MG"_s);

    clientes->close();
    EXPECT_EQ(nome.text(), QString());
    // With the dataset closed there is no row to type into, so the edit refuses typing as well as
    // showing nothing.
    EXPECT_TRUE(nome.isReadOnly());
    EXPECT_EQ(codigo.text(), QString());
}

TEST_F(DataAware, TypingEditsTheRowAndPostWritesItToTheDatabase) {
    DBEdit nome(&source, u"CLI_NOME"_s);
    DBEdit limite(&source, u"CLI_LIMITE"_s);
    DBCheckBox ativo(&source, u"CLI_ATIVO"_s);
    DBMemo obs(&source, u"CLI_OBS"_s);
    DBComboBox uf(&source, u"CLI_UF"_s);
    // Only an editable combo has the line edit that the keys are sent to below.
    uf.setEditable(true);

    nome.selectAll();
    QTest::keyClicks(&nome, u"CARLA"_s);
    // No edit() was called: the first key started the edit, and the field follows the text before
    // any post.
    EXPECT_EQ(clientes->state(), Dataset::State::Edit);
    EXPECT_EQ(clientes->fieldByName(u"CLI_NOME"_s).asString(), u"CARLA"_s);

    limite.selectAll();
    QTest::keyClicks(&limite, u"2000.25"_s);  // the "." of a decimal number is its comma
    ativo.click();
    obs.selectAll();
    QTest::keyClicks(&obs, u"nova"_s);
    uf.lineEdit()->selectAll();
    QTest::keyClicks(uf.lineEdit(), u"RJ"_s);

    clientes->post();
    EXPECT_EQ(stored(u"CLI_NOME"_s, 1).toString(), u"CARLA"_s);
    // Compared as Currency, so the text typed with a point and the Brazilian form "2.000,25" have
    // to be the same exact amount.
    EXPECT_EQ(clientes->fieldByName(u"CLI_LIMITE"_s).asCurrency(), Currency::parse(u"2.000,25"_s).value());
    EXPECT_EQ(stored(u"CLI_ATIVO"_s, 1).toString(), u"N"_s);
    EXPECT_EQ(stored(u"CLI_OBS"_s, 1).toString(), u"nova"_s);
    EXPECT_EQ(stored(u"CLI_UF"_s, 1).toString(), u"RJ"_s);
    EXPECT_EQ(nome.text(), u"CARLA"_s);
}

TEST_F(DataAware, CancelShowsTheStoredValuesAgainAndInsertShowsAnEmptyRow) {
    DBEdit nome(&source, u"CLI_NOME"_s);
    DBDateEdit nasc(&source, u"CLI_NASC"_s);
    nome.selectAll();
    QTest::keyClicks(&nome, u"ZÉ"_s);
    clientes->cancel();
    EXPECT_EQ(nome.text(), u"ANA"_s);
    EXPECT_EQ(stored(u"CLI_NOME"_s, 1).toString(), u"ANA"_s);

    // Runs when append makes the new row, so its value must already be on show when append
    // returns.
    const auto newRecord =
        clientes->onNewRecord.add([](Dataset& d) { d.fieldByName(u"CLI_NOME"_s).setValue(u"NOVO"_s); });
    clientes->append();
    EXPECT_EQ(nome.text(), u"NOVO"_s);
    // The handler gives a value to the name alone; ANA's date was on show until now, so a null
    // here proves the edit followed the new row.
    EXPECT_TRUE(nasc.isNull());
    clientes->cancel();
}

TEST_F(DataAware, TextThatIsNotANumberIsRefusedWhenLeavingTheEdit) {
    DBEdit limite(&source, u"CLI_LIMITE"_s);
    limite.selectAll();
    QTest::keyClicks(&limite, u"12a"_s);
    // The field takes each text that reads as a number: "1", then "12". The "a" changes the edit
    // but leaves the field at 12.
    EXPECT_EQ(clientes->fieldByName(u"CLI_LIMITE"_s).asCurrency(), Currency::parse(u"12"_s).value());
    {
        ScriptedDialogs answers{Answer::Ok};
        QTest::keyClick(&limite, Qt::Key_Return);  // leaves the edit
        ASSERT_EQ(answers.shown().size(), 1u);
        EXPECT_EQ(answers.shown()[0].icon, DialogIcon::Error);
        EXPECT_TRUE(answers.shown()[0].text.contains(u"12a"_s));
    }
    EXPECT_EQ(limite.text(), u"12,00"_s);  // what the field holds, and what post will write
}

TEST_F(DataAware, DateEditWritesDatesKeepsTheTimeOfATimestampAndClears) {
    DBDateEdit nasc(&source, u"CLI_NASC"_s);
    DBDateEdit cadastro(&source, u"CLI_CADASTRO"_s);
    nasc.setDate(QDate(1990, 12, 31));
    cadastro.setDate(QDate(2021, 3, 4));
    clientes->post();
    EXPECT_EQ(stored(u"CLI_NASC"_s, 1).toDate(), QDate(1990, 12, 31));
    // The edit changes only the date part: 09:30 is the time the fixture stored, though the date
    // went from 02/01/2020 to 04/03/2021.
    EXPECT_EQ(stored(u"CLI_CADASTRO"_s, 1).toDateTime(), QDateTime(QDate(2021, 3, 4), QTime(9, 30)));

    nasc.setFocus();
    nasc.selectAll();
    // The row was posted just above, so this key has to start a new edit before the second post
    // can write the null.
    QTest::keyClick(&nasc, Qt::Key_Delete);
    EXPECT_TRUE(nasc.isNull());
    clientes->post();
    EXPECT_TRUE(stored(u"CLI_NASC"_s, 1).isNull());
}

TEST_F(DataAware, CheckBoxUsesItsOwnValuesAndComboPicksFromTheList) {
    // Bound to the state column on purpose: SP and RJ are not the S and N that the other tests'
    // check boxes work with.
    DBCheckBox ativo(&source, u"CLI_UF"_s);
    ativo.setValueChecked(u"SP"_s);
    ativo.setValueUnchecked(u"RJ"_s);
    EXPECT_TRUE(ativo.isChecked());
    ativo.click();
    EXPECT_EQ(clientes->fieldByName(u"CLI_UF"_s).asString(), u"RJ"_s);
    // Drops the RJ, so that the combo below starts from the stored SP.
    clientes->cancel();

    DBComboBox uf(&source, u"CLI_UF"_s);
    uf.addItems({u"MG"_s, u"RJ"_s, u"SP"_s});
    uf.setDataSource(&source);  // items added after binding: show the field again
    EXPECT_EQ(uf.currentText(), u"SP"_s);
    // Qt emits this signal only for a user's choice, so the test emits it itself. The box still
    // shows SP, so the MG stored below comes from the text the signal carries.
    emit uf.textActivated(u"MG"_s);
    clientes->post();
    EXPECT_EQ(stored(u"CLI_UF"_s, 1).toString(), u"MG"_s);
}

TEST_F(DataAware, ADatasetSwitchedUnderTheSourceOrDestroyedIsShown) {
    DBEdit nome(&source, u"CLI_NOME"_s);
    Dataset other(db.get());
    other.setSql(u"select * from CLIENTE where CLI_CODIGO = 2"_s);
    other.open();
    // The edit is bound to the source, not to a dataset, so it needs no new binding when the
    // source turns to another one.
    source.setDataset(&other);
    EXPECT_EQ(nome.text(), u"BRUNO"_s);
    source.setDataset(nullptr);
    EXPECT_EQ(nome.text(), QString());

    auto gone = std::make_unique<Dataset>(db.get());
    gone->setSql(u"select * from CLIENTE"_s);
    gone->open();
    source.setDataset(gone.get());
    EXPECT_EQ(nome.text(), u"ANA"_s);
    // The source still points at this dataset when it is destroyed; both the source and the edit
    // must let go of it.
    gone.reset();
    EXPECT_EQ(nome.text(), QString());
    EXPECT_EQ(source.state(), Dataset::State::Inactive);
}

TEST_F(DataAware, NavigatorMovesAndFollowsTheEndsOfTheDataset) {
    DBNavigator navigator(&source);
    DBEdit nome(&source, u"CLI_NOME"_s);
    auto enabled = [&] {
        QList<bool> states;
        for (auto b : {DBNavigator::First, DBNavigator::Prior, DBNavigator::Next, DBNavigator::Last})
            states << navigator.button(b)->isEnabled();
        return states;
    };
    // On the first row there is nothing before it, so First and Prior are off; at the last row it
    // is the other way round.
    EXPECT_EQ(enabled(), QList<bool>({false, false, true, true}));
    QList<DBNavigator::Button> clicks;
    QObject::connect(&navigator, &DBNavigator::clicked, [&](DBNavigator::Button b) { clicks << b; });

    navigator.button(DBNavigator::Last)->click();
    EXPECT_EQ(nome.text(), u"BRUNO"_s);
    EXPECT_EQ(enabled(), QList<bool>({true, true, false, false}));
    navigator.click(DBNavigator::Prior);
    EXPECT_EQ(nome.text(), u"ANA"_s);
    // A click on the button and a call to click() are both reported, once each and in order.
    EXPECT_EQ(clicks, QList<DBNavigator::Button>({DBNavigator::Last, DBNavigator::Prior}));

    clientes->close();
    EXPECT_EQ(enabled(), QList<bool>({false, false, false, false}));
}

TEST_F(DataAware, NavigatorLetsTheFormDropAPendingEditBeforeTheMove) {
    DBNavigator navigator(&source);
    DBEdit nome(&source, u"CLI_NOME"_s);
    // A move posts a pending edit, as the next test shows. This signal comes before the move, so a
    // form that cancels here keeps the typed name out of the database.
    QObject::connect(&navigator, &DBNavigator::beforeAction, [&] { clientes->cancel(); });
    nome.selectAll();
    QTest::keyClicks(&nome, u"ZÉ"_s);
    navigator.click(DBNavigator::Next);
    EXPECT_EQ(nome.text(), u"BRUNO"_s);
    EXPECT_EQ(clientes->state(), Dataset::State::Browse);
    EXPECT_EQ(stored(u"CLI_NOME"_s, 1).toString(), u"ANA"_s);
}

TEST_F(DataAware, NavigatorShowsTheDatabaseRefusalOfAPendingEdit) {
    DBNavigator navigator(&source);
    clientes->edit();
    // Seventeen characters, set through the field because a DBEdit on this column stops at ten.
    clientes->fieldByName(u"CLI_NOME"_s).setValue(u"NOME LONGO DEMAIS"_s);  // varchar(10)
    ScriptedDialogs answers{Answer::Ok};
    navigator.click(DBNavigator::Next);
    ASSERT_EQ(answers.shown().size(), 1u);
    EXPECT_EQ(answers.shown()[0].icon, DialogIcon::Error);
    // A refused post cancels the move too: the row stays current and in edit, so what was typed
    // can still be corrected.
    EXPECT_EQ(clientes->state(), Dataset::State::Edit);
    EXPECT_EQ(clientes->currentRow(), 0);
}

TEST_F(DataAware, LookupComboShowsTheListRowOfTheKeyAndWritesTheChosenKey) {
    Dataset cidades(db.get());
    cidades.setSql(u"select * from CIDADE order by CID_NOME"_s);
    cidades.open();
    DataSource cidadesSource(&cidades);

    DBLookupComboBox cidade;
    bindCityLookup(cidade, cidadesSource);

    EXPECT_EQ(cidade.count(), 2);
    // The list is ordered by name, so CAMPINAS (key 2) is item 0 and SAO PAULO (key 1) item 1;
    // ANA's key 2 therefore shows item 0.
    EXPECT_EQ(cidade.currentText(), u"CAMPINAS"_s);
    clientes->next();
    // BRUNO has no city, which is shown as no item chosen and a null key, not as the first city.
    EXPECT_EQ(cidade.currentIndex(), -1);
    EXPECT_TRUE(cidade.keyValue().isNull());

    cidade.setCurrentIndex(1);
    // Setting the index in code does not emit activated, which Qt keeps for a user's choice, and
    // the key is written on that signal.
    emit cidade.activated(1);  // the operator picks SAO PAULO
    clientes->post();
    EXPECT_EQ(stored(u"CID_CODIGO"_s, 2).toInt(), 1);

    clientes->first();
    // Clearing goes through to the field, starting an edit as a choice does, so the post below
    // stores a null.
    cidade.clearKey();
    EXPECT_EQ(cidade.currentIndex(), -1);
    clientes->post();
    EXPECT_TRUE(stored(u"CID_CODIGO"_s, 1).isNull());

    cidades.close();
    EXPECT_EQ(cidade.count(), 0);
}

// A list source read a row at a time: the rows past its first fetch are
// listed too, and one of them chosen is written.
TEST_F(DataAware, LookupComboListsTheRowsPastTheFirstFetchOfItsSource) {
    Dataset cidades(db.get());
    cidades.setSql(u"select * from CIDADE order by CID_NOME"_s);
    cidades.setFetchSize(1);
    cidades.open();
    // Makes sure of the premise: with a fetch size of 1 only CAMPINAS has been read, so the second
    // item found below shows that the combo had the rest fetched.
    ASSERT_EQ(cidades.recordCount(), 1);
    DataSource cidadesSource(&cidades);

    DBLookupComboBox cidade;
    bindCityLookup(cidade, cidadesSource);

    ASSERT_EQ(cidade.count(), 2);
    EXPECT_EQ(cidade.itemText(1), u"SAO PAULO"_s);
    cidade.setCurrentIndex(1);
    emit cidade.activated(1);
    clientes->post();
    EXPECT_EQ(stored(u"CID_CODIGO"_s, 1).toInt(), 1);
}

TEST_F(DataAware, GridAndDatasetFollowEachOthersCurrentRow) {
    DBGrid grid(&source);
    grid.setColumns({u"CLI_CODIGO"_s, u"CLI_NOME"_s}, {u"Código"_s, u"Nome"_s});
    DBEdit nome(&source, u"CLI_NOME"_s);
    ASSERT_EQ(grid.model()->rowCount(), 2);
    EXPECT_EQ(grid.model()->headerData(1, Qt::Horizontal).toString(), u"Nome"_s);
    EXPECT_EQ(grid.currentIndex().row(), 0);

    // From the grid to the dataset first, with the edit following through the shared source;
    // first() below then checks the way back.
    grid.setCurrentIndex(grid.model()->index(1, 1));
    EXPECT_EQ(clientes->currentRow(), 1);
    EXPECT_EQ(nome.text(), u"BRUNO"_s);
    clientes->first();
    EXPECT_EQ(grid.currentIndex().row(), 0);

    Dataset other(db.get());
    other.setSql(u"select * from CLIENTE where CLI_CODIGO = 2"_s);
    other.open();
    source.setDataset(&other);
    // The model now counts the other dataset's single row, and the columns set above still apply:
    // column 1 is the name.
    EXPECT_EQ(grid.model()->rowCount(), 1);
    EXPECT_EQ(grid.model()->data(grid.model()->index(0, 1)).toString(), u"BRUNO"_s);
}

TEST_F(DataAware, GridShowsTheRefusalWhenLeavingARowThatCannotBePosted) {
    DBGrid grid(&source);
    clientes->edit();
    clientes->fieldByName(u"CLI_NOME"_s).setValue(u"NOME LONGO DEMAIS"_s);  // varchar(10)
    ScriptedDialogs answers{Answer::Ok};
    grid.setCurrentIndex(grid.model()->index(1, 0));
    ASSERT_EQ(answers.shown().size(), 1u);
    EXPECT_EQ(answers.shown()[0].icon, DialogIcon::Error);
    EXPECT_EQ(clientes->currentRow(), 0);
    // The view had been asked for row 1; after the refusal it must return to the row the dataset
    // stayed on, or the two would disagree.
    EXPECT_EQ(grid.currentIndex().row(), 0);
}

// A form's dataset goes before its grid when it was made first, as a
// picker's is. The grid, scrolled down with rows still to fetch, must let go
// of it while it is whole: given no model, the view asks its old one whether
// there is more.
TEST_F(DataAware, AGridScrolledDownLetsGoOfADatasetThatGoesFirst) {
    // Adds the codes 3 to 500, which with ANA and BRUNO makes 500 rows, far more than the 60
    // fetched at a time below.
    db->executeDirect(u"execute block as declare i integer = 3; begin "
                "while (i <= 500) do begin insert into CLIENTE (CLI_CODIGO, CLI_NOME) values (:i, 'C' || :i); "
                "i = i + 1; end end"_s);
    auto window = std::make_unique<QWidget>();
    // A QObject deletes its children in the order they were added, so the dataset, made first,
    // goes before the source and the grid.
    auto* rows = new Dataset(db.get(), window.get());
    rows->setSql(u"select * from CLIENTE order by CLI_CODIGO"_s);
    rows->setFetchSize(60);
    rows->open();
    auto* grid = new DBGrid(new DataSource(rows, window.get()), window.get());
    grid->resize(300, 200);
    window->show();
    QScrollBar* bar = grid->verticalScrollBar();
    // Halfway down, so that the grid is scrolled while rows remain to be fetched; the two
    // assertions below hold the test to both conditions.
    bar->setValue(bar->maximum() / 2);
    ASSERT_GT(bar->value(), 0);
    ASSERT_TRUE(rows->canFetchMore());
    // Nothing is checked after this: the test passes when the window and its children are
    // destroyed without a crash.
    window.reset();
}
