#include "platform/testing/scripteddialogs.h"
#include "platform/ui/selectioncolors.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/tests/clienttable.h"

#include <QStyleOptionViewItem>
#include <QHeaderView>
#include <QLineEdit>
#include <QProxyStyle>
#include <QScrollBar>
#include <QThread>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

class GridEditing : public ClientTable {
protected:
    void SetUp() override {
        ClientTable::SetUp();
        grid.setDataSource(&source);
        grid.setReadOnly(false);
        grid.setColumns(QList<GridColumn>{{u"CLI_CODIGO"_s, u"Código"_s, 60, true},
                                          {u"CLI_NOME"_s, u"Nome"_s, 200},
                                          {u"CLI_LIMITE"_s, u"Limite"_s, 90}});
        grid.resize(500, 300);
        grid.show();
        grid.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&grid));
    }

    // Starts typing in a cell, as the operator does.
    QLineEdit* typeInto(int row, int column, const QString& text) {
        const QModelIndex cell = grid.model()->index(row, column);
        grid.setCurrentIndex(cell);
        grid.edit(cell);
        auto* editor = qobject_cast<QLineEdit*>(grid.indexWidget(cell));
        if (!editor) editor = grid.viewport()->findChild<QLineEdit*>();
        if (!editor) return nullptr;
        editor->selectAll();
        QTest::keyClicks(editor, text);
        return editor;
    }

    DBGrid grid;
};

}  // namespace

TEST_F(GridEditing, ACellTakesTypedTextThroughItsFieldAndEnterGoesOnToTheNextCell) {
    EXPECT_EQ(grid.model()->headerData(2, Qt::Horizontal).toString(), u"Limite"_s);
    EXPECT_EQ(grid.columnWidth(1), 200);
    EXPECT_FALSE(grid.model()->flags(grid.model()->index(0, 0)) & Qt::ItemIsEditable);
    EXPECT_TRUE(grid.model()->flags(grid.model()->index(0, 2)) & Qt::ItemIsEditable);

    QLineEdit* editor = typeInto(0, 2, u"12.5"_s);
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->alignment() & Qt::AlignRight);
    EXPECT_EQ(editor->text(), u"12,5"_s);  // the "." is the decimal comma
    QTest::keyClick(editor, Qt::Key_Return);
    // On to the first cell of the next row: the row left behind is posted.
    EXPECT_EQ(grid.currentIndex().row(), 1);
    EXPECT_EQ(grid.currentIndex().column(), 0);
    EXPECT_EQ(clientes->state(), Dataset::State::Browse);
    EXPECT_EQ(stored(u"CLI_LIMITE"_s, 1).value<Currency>(), Currency::fromUnits(125000));
    EXPECT_EQ(grid.model()->data(grid.model()->index(0, 2)).toString(), u"12,50"_s);

    // Enter without an editor goes on to the next cell too.
    QTest::keyClick(&grid, Qt::Key_Return);
    EXPECT_EQ(grid.currentIndex().column(), 1);
}

// A row appended by the screen (its edits outside the grid) shows below the
// others, which keep their values, and is typed into like any other row.
TEST_F(GridEditing, ARowBeingAppendedShowsBelowTheOthersAndTakesTypedText) {
    clientes->append();
    clientes->fieldByName(u"CLI_CODIGO"_s).setValue(3);
    const QAbstractItemModel* model = grid.model();
    ASSERT_EQ(model->rowCount(), 3);
    EXPECT_EQ(grid.currentIndex().row(), 2);
    EXPECT_EQ(model->data(model->index(0, 1)).toString(), u"ANA"_s);
    EXPECT_EQ(model->data(model->index(1, 1)).toString(), u"BRUNO"_s);
    EXPECT_EQ(model->data(model->index(2, 0)).toString(), u"3"_s);

    QLineEdit* editor = typeInto(2, 1, u"CARLA"_s);
    ASSERT_NE(editor, nullptr);
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_EQ(model->data(model->index(2, 1)).toString(), u"CARLA"_s);
    EXPECT_EQ(model->data(model->index(0, 1)).toString(), u"ANA"_s);
    EXPECT_EQ(clientes->state(), Dataset::State::Insert);

    grid.setCurrentIndex(model->index(0, 1));
    EXPECT_EQ(stored(u"CLI_NOME"_s, 3).toString(), u"CARLA"_s);
    EXPECT_EQ(clientes->fieldByName(u"CLI_NOME"_s).asString(), u"ANA"_s);
    EXPECT_EQ(model->rowCount(), 3);
}

TEST_F(GridEditing, TextAFieldDoesNotTakeIsRefusedWithItsMessage) {
    QLineEdit* editor = typeInto(1, 2, u"1x"_s);
    ASSERT_NE(editor, nullptr);
    ScriptedDialogs answers{Answer::Ok};
    QTest::keyClick(editor, Qt::Key_Return);
    ASSERT_EQ(answers.shown().size(), 1u);
    EXPECT_TRUE(answers.shown()[0].text.contains(u"1x"_s));
    EXPECT_TRUE(stored(u"CLI_LIMITE"_s, 2).isNull());
}

TEST_F(GridEditing, TheColourRulePaintsRowsByTheirValues) {
    grid.setRowColoring([](const DatasetRow& row) {
        RowColors colors;
        if (row.value(u"CLI_ATIVO"_s).toString() == u"N"_s) colors.foreground = Qt::blue;
        if (!row.value(u"CLI_LIMITE"_s).isNull()) colors.background = QColor(0x00, 0x80, 0x00);
        return colors;
    });
    const QAbstractItemModel* model = grid.model();
    EXPECT_EQ(model->data(model->index(0, 1), Qt::BackgroundRole).value<QColor>(), QColor(0x00, 0x80, 0x00));
    EXPECT_FALSE(model->data(model->index(0, 1), Qt::ForegroundRole).isValid());
    EXPECT_FALSE(model->data(model->index(1, 0), Qt::BackgroundRole).isValid());
    EXPECT_EQ(model->data(model->index(1, 0), Qt::ForegroundRole).value<QColor>(), QColor(Qt::blue));

    // The row being edited is painted by what was typed.
    clientes->next();
    clientes->edit();
    clientes->fieldByName(u"CLI_ATIVO"_s).setValue(u"S"_s);
    EXPECT_FALSE(model->data(model->index(1, 0), Qt::ForegroundRole).isValid());
}

TEST_F(GridEditing, ARowKeepsItsOwnColoursWhileSelectedAndOneColumnCanStandApart) {
    grid.setRowColoring([](const DatasetRow& row) {
        RowColors colors{Qt::black, Qt::white, QColor(0x03, 0xC7, 0x87), Qt::yellow};
        if (row.cellField() == u"CLI_NOME"_s) colors.background = Qt::red;
        return colors;
    });
    const QAbstractItemModel* model = grid.model();
    EXPECT_EQ(model->data(model->index(0, 1), Qt::BackgroundRole).value<QColor>(), QColor(Qt::red));
    EXPECT_EQ(model->data(model->index(0, 2), Qt::BackgroundRole).value<QColor>(), QColor(Qt::black));

    QStyleOptionViewItem option;
    option.state = QStyle::State_Selected;
    applySelectionColors(option, model->index(0, 2));
    EXPECT_EQ(option.palette.color(QPalette::Active, QPalette::Highlight), QColor(0x03, 0xC7, 0x87));
    EXPECT_EQ(option.palette.color(QPalette::Inactive, QPalette::HighlightedText), QColor(Qt::yellow));

    // Not selected: the view's own highlight stays.
    QStyleOptionViewItem plain;
    const QColor highlight = plain.palette.color(QPalette::Highlight);
    applySelectionColors(plain, model->index(0, 2));
    EXPECT_EQ(plain.palette.color(QPalette::Highlight), highlight);
}

TEST_F(GridEditing, ATitleClickOrdersByItsColumnThenTheOtherWay) {
    QHeaderView* header = grid.horizontalHeader();
    auto clickTitle = [header](int column) {
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(column) + 5, header->height() / 2));
    };
    clickTitle(2);  // Limite: BRUNO has none
    EXPECT_EQ(clientes->order(), QStringList{u"CLI_LIMITE"_s});
    clickTitle(1);
    EXPECT_EQ(clientes->order(), QStringList{u"CLI_NOME"_s});
    EXPECT_EQ(clientes->sortOrder(), Qt::AscendingOrder);
    EXPECT_EQ(grid.model()->data(grid.model()->index(0, 1)).toString(), u"ANA"_s);
    clickTitle(1);
    EXPECT_EQ(clientes->sortOrder(), Qt::DescendingOrder);
    EXPECT_EQ(grid.model()->data(grid.model()->index(0, 1)).toString(), u"BRUNO"_s);
    EXPECT_EQ(header->sortIndicatorOrder(), Qt::DescendingOrder);
}

TEST_F(GridEditing, AGridOverALargeTableFetchesRowsAsItScrolls) {
    db->executeDirect(u"create table PRODUTO (PRO_CODIGO integer not null primary key, DESCRICAO varchar(40))"_s);
    db->executeDirect(
        u"execute block as declare i integer = 1; begin while (i <= 3000) do begin"
        " insert into PRODUTO values (:i, 'PRODUTO ' || :i); i = i + 1; end end"_s);
    Dataset produtos(db.get());
    produtos.setFetchSize(100);
    produtos.setSql(u"select * from PRODUTO order by PRO_CODIGO"_s);
    produtos.open();
    DataSource list(&produtos);
    DBGrid big(&list);
    big.resize(400, 300);
    big.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(big.model()->rowCount(), 100);

    QScrollBar* bar = big.verticalScrollBar();
    // The view lays its rows out on a timer: on a busy machine the scroll bar
    // may take a few rounds of events to get the range of the rows it holds.
    auto waitUntil = [](const auto& done) {
        for (int i = 0; i < 400 && !done(); ++i) {
            QCoreApplication::processEvents();
            QThread::msleep(5);
        }
    };
    waitUntil([&] { return bar->maximum() > 0; });
    auto scrollToTheEnd = [&] {
        const int end = bar->maximum();
        bar->setValue(end);
        waitUntil([&] { return bar->maximum() != end || !big.model()->canFetchMore({}); });
    };
    scrollToTheEnd();
    const int afterOneScroll = big.model()->rowCount();
    EXPECT_GT(afterOneScroll, 100);
    EXPECT_LT(afterOneScroll, 3000);
    for (int i = 0; i < 100 && big.model()->canFetchMore({}); ++i) scrollToTheEnd();
    EXPECT_EQ(big.model()->rowCount(), 3000);
    EXPECT_EQ(big.model()->data(big.model()->index(2999, 1)).toString(), u"PRODUTO 3000"_s);
}

namespace {

// The parts of a widget painted while it is being watched.
class PaintedRegion : public QObject {
public:
    explicit PaintedRegion(QWidget* widget) { widget->installEventFilter(this); }
    QRegion painted;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) painted += static_cast<QPaintEvent*>(event)->region();
        return false;
    }
};

}  // namespace

// Rows posted or deleted repaint from the first of them down; the rows above
// stay as they were painted.
TEST_F(GridEditing, RowsThatComeOrGoRepaintOnlyFromThemDown) {
    QApplication::processEvents();
    const auto rowRect = [&](int row) {
        return QRect(0, grid.rowViewportPosition(row), grid.viewport()->width(), grid.rowHeight(row));
    };
    const auto postNew = [&](int code, bool append) {
        append ? clientes->append() : clientes->insert();
        clientes->fieldByName(u"CLI_CODIGO"_s).setValue(code);
        clientes->fieldByName(u"CLI_NOME"_s).setValue(u"NOVO %1"_s.arg(code));
        clientes->post();
    };

    // Row 0 is left unselected, so that the selection moving paints it not.
    clientes->setCurrentRow(1);
    QApplication::processEvents();
    PaintedRegion region(grid.viewport());
    postNew(3, true);
    QApplication::processEvents();
    ASSERT_EQ(grid.model()->rowCount(), 3);
    EXPECT_EQ(grid.currentIndex().row(), 2);
    EXPECT_TRUE(region.painted.contains(rowRect(2)));
    EXPECT_FALSE(region.painted.intersects(rowRect(0)));

    // Inserted before the second row: every row from there moves down.
    clientes->setCurrentRow(1);
    QApplication::processEvents();
    region.painted = {};
    postNew(4, false);
    QApplication::processEvents();
    EXPECT_EQ(grid.model()->data(grid.model()->index(1, 1)).toString(), u"NOVO 4"_s);
    for (int row = 1; row < 4; ++row) EXPECT_TRUE(region.painted.contains(rowRect(row))) << row;
    EXPECT_FALSE(region.painted.intersects(rowRect(0)));

    // A deleted row leaves the space below the last row to paint as well.
    clientes->setCurrentRow(2);
    QApplication::processEvents();
    region.painted = {};
    clientes->deleteRecord();
    QApplication::processEvents();
    EXPECT_EQ(grid.model()->rowCount(), 3);
    EXPECT_TRUE(region.painted.contains(rowRect(2)));
    EXPECT_TRUE(region.painted.contains(rowRect(2).translated(0, grid.rowHeight(2))));
    EXPECT_FALSE(region.painted.intersects(rowRect(0)));

    // Anything else paints the whole grid again.
    region.painted = {};
    clientes->refresh();
    QApplication::processEvents();
    EXPECT_TRUE(region.painted.contains(rowRect(0)));
}

// The style that draws the scroll bars, counting what it draws.
class CountingStyle : public QProxyStyle {
public:
    int scrollBars = 0;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget) const override {
        if (control == CC_ScrollBar) ++const_cast<CountingStyle*>(this)->scrollBars;
        QProxyStyle::drawComplexControl(control, option, painter, widget);
    }
};

// A grid growing by a row gets a new range and value each time while its
// slider moves by less than a pixel: the scroll bar is drawn again only when
// the slider moves on screen, and always looks as a plain one would.
TEST_F(GridEditing, TheScrollBarIsDrawnAgainOnlyWhenItsSliderMoves) {
    CountingStyle style;
    QScrollBar* bar = grid.verticalScrollBar();
    bar->setStyle(&style);
    grid.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    const auto appendRows = [&](int from, int to) {
        for (int code = from; code < to; ++code) {
            clientes->append();
            clientes->fieldByName(u"CLI_CODIGO"_s).setValue(code);
            clientes->fieldByName(u"CLI_NOME"_s).setValue(u"NOVO %1"_s.arg(code));
            clientes->post();
            QApplication::processEvents();
        }
    };
    const auto looksPlain = [&] {
        QScrollBar plain(Qt::Vertical);
        plain.setStyle(&style);
        plain.resize(bar->size());
        plain.setRange(bar->minimum(), bar->maximum());
        plain.setPageStep(bar->pageStep());
        plain.setValue(bar->value());
        // A bar alone is a window, drawn without transparency.
        const auto picture = [](QWidget& widget) {
            return widget.grab().toImage().convertToFormat(QImage::Format_ARGB32);
        };
        return picture(plain) == picture(*bar);
    };
    appendRows(10, 60);
    ASSERT_EQ(bar->value(), bar->maximum());
    EXPECT_TRUE(looksPlain());

    style.scrollBars = 0;
    appendRows(60, 90);
    EXPECT_EQ(bar->value(), bar->maximum());
    EXPECT_GT(style.scrollBars, 0);
    EXPECT_LT(style.scrollBars, 20);
    EXPECT_TRUE(looksPlain());

    // Scrolled back to the top, the arrow there may look spent.
    style.scrollBars = 0;
    bar->setValue(0);
    QApplication::processEvents();
    EXPECT_EQ(style.scrollBars, 1);
    EXPECT_TRUE(looksPlain());
    bar->setStyle(nullptr);
}

// While a row is selected every title shows it: the selection moving from row
// to row leaves the titles as they were painted.
TEST_F(GridEditing, TheTitlesStayAsTheyAreWhileTheSelectionMovesFromRowToRow) {
    QHeaderView* titles = grid.horizontalHeader();
    clientes->setCurrentRow(0);
    QApplication::processEvents();
    const QImage before = titles->grab().toImage();
    PaintedRegion region(titles->viewport());
    clientes->setCurrentRow(1);
    QApplication::processEvents();
    EXPECT_EQ(grid.currentIndex().row(), 1);
    EXPECT_TRUE(region.painted.isEmpty());
    EXPECT_EQ(titles->grab().toImage(), before);

    // No row selected any more: the titles show it.
    grid.selectionModel()->clearSelection();
    QApplication::processEvents();
    EXPECT_FALSE(region.painted.isEmpty());
}
