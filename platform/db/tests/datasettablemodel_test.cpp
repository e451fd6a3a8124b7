/*
 * Checks how a DatasetTableModel shows a Dataset as a grid and keeps the two on the same row.
 * Every test begins with the same three-row table, opened through `cities`, and reads the grid's
 * content back through the model. Movement is tested both ways: a change of the selection moves
 * the dataset, posting a pending row first, and a move of the dataset shifts the selection. When
 * the pending row cannot be posted, the move is undone and the model reports it through
 * moveFailed.
 */
#include "platform/db/databaseerror.h"
#include "platform/db/dataset.h"
#include "platform/db/datasettablemodel.h"
#include "platform/db/tests/dbfixture.h"

#include <QItemSelectionModel>

namespace {

// Fills a small table and opens `cities` on it. The rows are chosen for their last column: a value
// with a fraction, a null and a zero.
class TableModel : public FirebirdTest {
protected:
    // The base SetUp has to run first because it creates `db`, which the statements and the
    // dataset below use.
    void SetUp() override {
        FirebirdTest::SetUp();
        db->executeDirect(
            "create table cidade (cid_codigo integer not null primary key, cid_nome varchar(40) not null, "
            "cid_aliquota numeric(15,2))");
        db->execute("insert into cidade values (1, 'LONDRINA', 1234.5)");
        db->execute("insert into cidade values (2, 'MARINGÁ', null)");
        db->execute("insert into cidade values (3, 'CURITIBA', 0)");
        cities.setConnection(db.get());
        cities.setSql("select * from cidade order by cid_codigo");
        cities.setUpdateTable("CIDADE");
        cities.open();
    }
    // Given the raw pointer of `db`. As a member of the derived class it is destroyed before `db`,
    // so the connection outlives the dataset.
    Dataset cities;
};

}  // namespace

TEST_F(TableModel, ShowsChosenColumnsWithCaptions) {
    DatasetTableModel model(&cities);
    // Until setColumns is called the model offers all the columns of the query, captioned with
    // their upper-case names.
    EXPECT_EQ(model.columnCount(), 3);
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), "CID_NOME");
    // Two columns but one caption: the second gets its caption from setCaption, which finds the
    // column although the name is in lower case. From here on model column 0 is CID_NOME, not
    // CID_CODIGO.
    model.setColumns({"CID_NOME", "CID_ALIQUOTA"}, {"Cidade"});
    model.setCaption("cid_aliquota", QString::fromUtf8("Alíquota"));
    EXPECT_EQ(model.rowCount(), 3);
    EXPECT_EQ(model.columnCount(), 2);
    EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), "Cidade");
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), QString::fromUtf8("Alíquota"));
    // 1234.5 gains a thousands point, a decimal comma and the two decimals of numeric(15,2).
    EXPECT_EQ(model.data(model.index(0, 1)).toString(), "1.234,50");
    EXPECT_EQ(model.data(model.index(1, 0)).toString(), QString::fromUtf8("MARINGÁ"));
    // A null shows as empty text, not as 0,00.
    EXPECT_EQ(model.data(model.index(1, 1)).toString(), "");
    EXPECT_TRUE(model.data(model.index(0, 1), Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignRight);

    // The model stays attached while the dataset closes and reopens: it goes from 3 rows to 0 and
    // back to 3 without being made again.
    cities.close();
    EXPECT_EQ(model.rowCount(), 0);
    cities.open();
    EXPECT_EQ(model.rowCount(), 3);
}

TEST_F(TableModel, CurrentRowFollowsTheGrid) {
    DatasetTableModel model(&cities);
    QItemSelectionModel selection(&model);
    model.followSelection(&selection);
    // followSelection itself puts the selection on the dataset's current row; nothing has been
    // selected yet.
    EXPECT_EQ(selection.currentIndex().row(), 0);

    // Grid to dataset: selecting row 2 makes CURITIBA the current record. The call to first()
    // below tests the opposite direction.
    selection.setCurrentIndex(model.index(2, 0), QItemSelectionModel::ClearAndSelect);
    EXPECT_EQ(cities.fieldByName("CID_NOME").asString(), "CURITIBA");
    cities.first();
    EXPECT_EQ(selection.currentIndex().row(), 0);

    // A row posted by leaving it shows at once; one that cannot be posted keeps the grid on it.
    cities.edit();
    cities.fieldByName("CID_NOME").setValue("LONDRINA PR");
    // The model reads the edited value before it is posted. setColumns was not called here, so
    // column 1 is CID_NOME.
    EXPECT_EQ(model.data(model.index(0, 1)).toString(), "LONDRINA PR");
    selection.setCurrentIndex(model.index(1, 0), QItemSelectionModel::ClearAndSelect);
    // Read with a separate query, so it proves that the move wrote the row to the database and not
    // just to the dataset's own copy.
    EXPECT_EQ(db->value("select cid_nome from cidade where cid_codigo = 1").toString(), "LONDRINA PR");

    QString failure;
    QObject::connect(&model, &DatasetTableModel::moveFailed, [&](const QString& message) { failure = message; });
    // The previous move succeeded, so this edits row 1, MARINGÁ.
    cities.edit();
    cities.fieldByName("CID_NOME").clear();  // NOT NULL
    // The grid asks for row 2, but the post fails: the dataset remains on row 1 in Edit, and the
    // selection is brought back from 2 to 1.
    selection.setCurrentIndex(model.index(2, 0), QItemSelectionModel::ClearAndSelect);
    EXPECT_FALSE(failure.isEmpty());
    EXPECT_EQ(cities.state(), Dataset::State::Edit);
    EXPECT_EQ(cities.currentRow(), 1);
    EXPECT_EQ(selection.currentIndex().row(), 1);

    // Drops the refused edit, so that the cleared name is no longer pending when the new row is
    // begun.
    cities.cancel();
    cities.append();
    cities.fieldByName("CID_CODIGO").setValue(4);
    cities.fieldByName("CID_NOME").setValue("CAMBÉ");
    cities.post();
    EXPECT_EQ(model.rowCount(), 4);
    EXPECT_EQ(selection.currentIndex().row(), 3);
}

// A posted or deleted row is signalled as that row alone: a view keeps its
// layout and selection instead of starting over.
TEST_F(TableModel, PostedAndDeletedRowsAreSignalledAlone) {
    DatasetTableModel model(&cities);
    QItemSelectionModel selection(&model);
    model.followSelection(&selection);
    QStringList signalled;
    QObject::connect(&model, &QAbstractItemModel::modelReset, [&] { signalled << "reset"; });
    QObject::connect(&model, &QAbstractItemModel::rowsInserted, [&](const QModelIndex&, int first, int last) {
        // The row count is read inside the handler, so the expected texts also prove that the
        // model already has its new size when the signal arrives.
        signalled << QString("inserted %1-%2 of %3").arg(first).arg(last).arg(model.rowCount());
    });
    QObject::connect(&model, &QAbstractItemModel::rowsRemoved, [&](const QModelIndex&, int first, int last) {
        signalled << QString("removed %1-%2 of %3").arg(first).arg(last).arg(model.rowCount());
    });

    cities.append();
    cities.fieldByName("CID_CODIGO").setValue(4);
    cities.fieldByName("CID_NOME").setValue("CAMBÉ");
    cities.post();
    EXPECT_EQ(model.data(model.index(3, 1)).toString(), QString::fromUtf8("CAMBÉ"));
    EXPECT_EQ(selection.currentIndex().row(), 3);
    // selectedRows counts a row only when all its columns are selected, so the new row is selected
    // whole and is not merely the current one.
    EXPECT_EQ(selection.selectedRows().size(), 1);

    // Inserted before the current row, the new row takes its place.
    cities.setCurrentRow(1);
    // MARINGÁ is at row 1 and moves down to 2. The new row stays at 1 although its code, 5, would
    // come last in the query's order.
    cities.insert();
    cities.fieldByName("CID_CODIGO").setValue(5);
    cities.fieldByName("CID_NOME").setValue("ARAPONGAS");
    cities.post();
    EXPECT_EQ(model.data(model.index(1, 1)).toString(), "ARAPONGAS");
    EXPECT_EQ(model.data(model.index(2, 1)).toString(), QString::fromUtf8("MARINGÁ"));
    EXPECT_EQ(selection.currentIndex().row(), 1);

    cities.setCurrentRow(2);
    // Deletes MARINGÁ at row 2. CURITIBA moves up from 3 to 2 and becomes current, so the row
    // number stays while the record changes.
    cities.deleteRecord();
    EXPECT_EQ(model.data(model.index(2, 1)).toString(), "CURITIBA");
    EXPECT_EQ(selection.currentIndex().row(), 2);
    EXPECT_EQ(cities.fieldByName("CID_NOME").asString(), "CURITIBA");

    // Comparing the whole list also rules out a reset or a repeated signal. The counts run from 3
    // to 4, 5 and 4.
    EXPECT_EQ(signalled, QStringList({"inserted 3-3 of 4", "inserted 1-1 of 5", "removed 2-2 of 4"}));
}

// While a row is being inserted the rows already there keep showing what they
// hold; the new row is a row of its own where it will be posted.
TEST_F(TableModel, ARowBeingInsertedShowsAsItsOwnRowBesideTheOthers) {
    DatasetTableModel model(&cities);
    QItemSelectionModel selection(&model);
    model.followSelection(&selection);
    model.setRowColoring([](const DatasetRow& row) {
        // An invalid QColor means no colour of its own; the model then returns an invalid variant
        // for the background.
        return RowColors{row.value("CID_NOME").toString() == "CAMBÉ" ? QColor(Qt::green) : QColor(), {}};
    });
    auto names = [&model] {
        QStringList shown;
        for (int row = 0; row < model.rowCount(); ++row) shown << model.data(model.index(row, 1)).toString();
        return shown;
    };

    // Leaves the first row so that cancel has a distinct place to return to: row 1, not 0.
    cities.setCurrentRow(1);
    cities.append();
    cities.fieldByName("CID_NOME").setValue("CAMBÉ");
    EXPECT_EQ(names(), QStringList({"LONDRINA", "MARINGÁ", "CURITIBA", "CAMBÉ"}));
    EXPECT_EQ(selection.currentIndex().row(), 3);
    EXPECT_EQ(model.data(model.index(3, 1), Qt::BackgroundRole).value<QColor>(), QColor(Qt::green));
    // Row 1 was current before the append. It must be coloured from its own values, not from those
    // of the row being inserted.
    EXPECT_FALSE(model.data(model.index(1, 1), Qt::BackgroundRole).isValid());
    cities.cancel();
    EXPECT_EQ(names(), QStringList({"LONDRINA", "MARINGÁ", "CURITIBA"}));
    EXPECT_EQ(cities.currentRow(), 1);
    EXPECT_EQ(selection.currentIndex().row(), 1);

    // Inserted before the current row; the grid moving to another row posts
    // it and lands on the row chosen.
    cities.insert();
    // The cancel left the dataset on row 1, so the insert opens at 1 and pushes MARINGÁ to 2.
    cities.fieldByName("CID_CODIGO").setValue(4);
    cities.fieldByName("CID_NOME").setValue("CAMBÉ");
    EXPECT_EQ(names(), QStringList({"LONDRINA", "CAMBÉ", "MARINGÁ", "CURITIBA"}));
    EXPECT_EQ(selection.currentIndex().row(), 1);
    // Index 3 counts the row still being inserted, so it means CURITIBA. Posting must not shift
    // the target.
    selection.setCurrentIndex(model.index(3, 0), QItemSelectionModel::ClearAndSelect);
    EXPECT_EQ(cities.state(), Dataset::State::Browse);
    EXPECT_EQ(db->value("select cid_nome from cidade where cid_codigo = 4").toString(), "CAMBÉ");
    EXPECT_EQ(cities.fieldByName("CID_NOME").asString(), "CURITIBA");
    EXPECT_EQ(names(), QStringList({"LONDRINA", "CAMBÉ", "MARINGÁ", "CURITIBA"}));

    // A new row the database refuses keeps the grid on it.
    QString failure;
    QObject::connect(&model, &DatasetTableModel::moveFailed, [&](const QString& message) { failure = message; });
    cities.append();
    cities.fieldByName("CID_CODIGO").setValue(5);  // no name: NOT NULL
    // The new row is at index 4 after the four posted ones. The refused move to 0 returns there,
    // and the row still counts, giving 5.
    selection.setCurrentIndex(model.index(0, 0), QItemSelectionModel::ClearAndSelect);
    EXPECT_FALSE(failure.isEmpty());
    EXPECT_EQ(cities.state(), Dataset::State::Insert);
    EXPECT_EQ(selection.currentIndex().row(), 4);
    EXPECT_EQ(model.rowCount(), 5);
}
