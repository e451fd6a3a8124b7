#pragma once
// The grid of "Etiquetas pelas entradas" over its list: the columns of the
// screen, and the items marked for the shelf label drawn on their colour.

#include "labels/screens/receiptlabelitems.h"

#include <QAbstractTableModel>
#include <QStyledItemDelegate>

class ReceiptItemsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit ReceiptItemsModel(QObject* parent = nullptr);

    // A new list (empty when closed).
    void setItems(std::vector<ReceiptLabelItem> items);
    const std::vector<ReceiptLabelItem>& items() const { return items_; }
    ReceiptLabelItem& item(int row) { return items_.at(size_t(row)); }
    // The row changed in place.
    void itemChanged(int row);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // The column widths of the screen.
    static int columnWidth(int column);

private:
    std::vector<ReceiptLabelItem> items_;
};

// Marked items on their colour, in white when selected and in black otherwise.
class MarkedItemDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};
