/*
 * Colours grid rows by the data they show and builds the items grid. A paint function turns one
 * dataset row into two colour pairs, and paintRows connects that one function at two points: the
 * grid's row colouring takes the normal pair, while a delegate writes the selected pair over the
 * highlight colours of each selected cell. A new list needs only its own paint function.
 */
#include "service/ordergrids.h"

#include "platform/db/dataset.h"
#include "platform/ui/dbgrid.h"
#include "service/ordercolor.h"
#include "service/orderitems.h"

#include <QStyledItemDelegate>

using namespace Qt::StringLiterals;

namespace {

// Gives a selected row the colours of its paint in place of the highlight.
class SelectedRowDelegate : public QStyledItemDelegate {
public:
    SelectedRowDelegate(GridRowPaint (*paint)(const DatasetRow&), QObject* parent)
        : QStyledItemDelegate(parent), paint_(paint) {}

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        if (!(option->state & QStyle::State_Selected)) return;
        // Another kind of model, or one without a dataset, keeps the grid's own highlight.
        const auto* model = qobject_cast<const DatasetTableModel*>(index.model());
        if (!model || !model->dataset()) return;
        const RowColors selected = paint_(DatasetRow(*model->dataset(), index.row())).selected;
        if (selected.background.isValid()) option->palette.setColor(QPalette::Highlight, selected.background);
        if (selected.foreground.isValid()) option->palette.setColor(QPalette::HighlightedText, selected.foreground);
    }

private:
    GridRowPaint (*paint_)(const DatasetRow&);
};

}  // namespace

GridRowPaint colourMarkPaint(const DatasetRow& row) {
    // Empty or unreadable text yields an invalid colour, and the row stays plain even when
    // selected.
    const QColor mark = colorFromText(row.value(u"ORD_COR"_s).toString());
    if (!mark.isValid()) return {};
    return {{mark, isDarkMark(mark) ? QColor(Qt::white) : QColor(Qt::black)}, {QColor(Qt::blue), QColor(Qt::white)}};
}

GridRowPaint quotePaint(const DatasetRow& row) {
    if (row.value(u"ORD_STATUS"_s).toString() != QuoteStatus) return {};
    const QColor paleYellow(0xFF, 0xFF, 0x80);
    return {{paleYellow, QColor(Qt::black)}, {paleYellow, QColor(0xFF, 0x80, 0x00)}};
}

GridRowPaint handOverPaint(const DatasetRow& row) {
    // Only text colours are given here; the invalid backgrounds leave the grid's own in place.
    if (isHandedOver(row.value(u"ITE_ENTREGUE"_s).toDateTime())) return {{{}, QColor(Qt::blue)}, {{}, QColor(Qt::red)}};
    return {{}, {{}, QColor(Qt::black)}};
}

void paintRows(DBGrid* grid, GridRowPaint (*paint)(const DatasetRow&)) {
    grid->setRowColoring([paint](const DatasetRow& row) { return paint(row).normal; });
    // The grid is made the delegate's parent because setItemDelegate does not take ownership; this
    // way it is deleted with the grid.
    grid->setItemDelegate(new SelectedRowDelegate(paint, grid));
}

DBGrid* makeOrderItemsGrid(QWidget* parent, const QString& name, DataSource* items, int descriptionWidth,
                           int numberWidth) {
    auto* grid = new DBGrid(items, parent);
    grid->setObjectName(name);
    grid->setColumns({{u"PRO_CODIGO"_s, u"Produto"_s, 70},
                      {u"PRO_DESCRICAO"_s, u"Descrição"_s, descriptionWidth},
                      {u"ITE_QUANTIDADE"_s, u"Quantidade"_s, numberWidth},
                      {u"ITE_UNITARIO"_s, u"Unitário"_s, numberWidth},
                      {u"ITE_TOTAL"_s, u"Total"_s, numberWidth}});
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    paintRows(grid, handOverPaint);
    return grid;
}
