// Row colours of the order lists and item grids, the selected row's included.

#include "platform/clock/shopclock.h"
#include "service/tests/serviceorderfixture.h"

#include "platform/db/dataset.h"
#include "platform/ui/datasource.h"
#include "platform/ui/dbgrid.h"
#include "service/ordergrids.h"

#include <QImage>

using namespace Qt::StringLiterals;

namespace {

// Every row is built from SQL with no stored order behind it, through a single dataset that each
// call to row() refills. The reference it returns therefore shows the newest row, and an earlier
// result must be used before the next call.
class OrderGrids : public ServiceOrderFixture {
protected:
    // The rules alone, on orders of the test's own making.
    OrderGrids() { leaveBooksUnchecked(); }
    // One row with a colour mark, a state and a hand-over time.
    Dataset& row(const QString& mark, const QString& state, const QVariant& handedOver) {
        rows.close();
        // rdb$database holds exactly one row, so the select yields one. The casts give each
        // parameter a type, which Firebird needs for a parameter in a select list, null or not.
        rows.setSql(
            u"select cast(:cor as varchar(20)) as ORD_COR, cast(:st as varchar(1)) as ORD_STATUS, "
            "cast(:ent as timestamp) as ITE_ENTREGUE from rdb$database"_s);
        rows.setParam(u"cor"_s, mark);
        rows.setParam(u"st"_s, state);
        rows.setParam(u"ent"_s, handedOver);
        rows.open();
        return rows;
    }
    // Starts without a connection; row() works only after SetUp has handed it one.
    Dataset rows{nullptr};
    void SetUp() override {
        ServiceOrderFixture::SetUp();
        rows.setConnection(db.get());
    }
};

}  // namespace

TEST_F(OrderGrids, EachListPaintsItsRowsAndItsSelectedRow) {
    const QColor none, black(Qt::black), white(Qt::white), blue(Qt::blue), red(Qt::red);
    const QColor paleYellow(0xFF, 0xFF, 0x80), orange(0xFF, 0x80, 0x00);
    const QDateTime now = shopNow();
    // Each pair is background then text, and an invalid QColor means the rule sets no colour. The
    // mark's hex digits run blue, green, red, so $0000FFFF is yellow, QColor(FF, FF, 00). A
    // hand-over time of 2010-01-01 00:00 must paint like no time at all.
    const struct {
        GridRowPaint (*paint)(const DatasetRow&);
        QString mark, state;
        QVariant handedOver;
        RowColors normal, selected;
    } cases[] = {
        {colourMarkPaint, u"clBlack"_s, {}, {}, {black, white}, {blue, white}},
        {colourMarkPaint, u"$0000FFFF"_s, {}, {}, {QColor(0xFF, 0xFF, 0x00), black}, {blue, white}},
        {colourMarkPaint, {}, {}, {}, {none, none}, {none, none}},
        {quotePaint, {}, u"2"_s, {}, {paleYellow, black}, {paleYellow, orange}},
        {quotePaint, {}, u"1"_s, {}, {none, none}, {none, none}},
        {handOverPaint, {}, {}, now, {none, blue}, {none, red}},
        {handOverPaint, {}, {}, QDateTime(QDate(2010, 1, 1), QTime(0, 0)), {none, none}, {none, black}},
        {handOverPaint, {}, {}, {}, {none, none}, {none, black}},
    };
    for (const auto& c : cases) {
        const GridRowPaint painted = c.paint(DatasetRow(row(c.mark, c.state, c.handedOver), 0));
        EXPECT_EQ(painted.normal.background, c.normal.background) << c.mark.toStdString() << c.state.toStdString();
        EXPECT_EQ(painted.normal.foreground, c.normal.foreground) << c.mark.toStdString() << c.state.toStdString();
        EXPECT_EQ(painted.selected.background, c.selected.background) << c.mark.toStdString();
        EXPECT_EQ(painted.selected.foreground, c.selected.foreground) << c.mark.toStdString();
    }
}

// Checks the drawn pixels as well as the rule: the yellow mark must give way to blue once its row
// is selected.
TEST_F(OrderGrids, TheSelectedMarkedOrderIsDrawnBlue) {
    Dataset& marked = row(u"$0000FFFF"_s, {}, {});
    DataSource source(&marked);
    DBGrid grid(&source);
    grid.setSelectionBehavior(QAbstractItemView::SelectRows);
    grid.resize(400, 120);
    paintRows(&grid, colourMarkPaint);
    grid.selectRow(0);
    const QImage image = grid.grab().toImage();
    // visualRect counts from the viewport while the grabbed image covers the whole grid, so the
    // viewport's offset is added before a pixel is read.
    const QRect cell = grid.visualRect(grid.model()->index(0, 0)).translated(grid.viewport()->pos());
    EXPECT_EQ(image.pixelColor(cell.left() + 2, cell.center().y()), QColor(Qt::blue));
}
