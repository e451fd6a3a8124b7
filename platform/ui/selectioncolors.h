#pragma once
// Rows that keep a colour of their own while selected: a view's delegate
// takes the model's SelectedBackgroundRole and SelectedForegroundRole
// (platform/db/itemroles.h) as the highlight of a selected cell.

#include <QStyledItemDelegate>

class QStyleOptionViewItem;

void applySelectionColors(QStyleOptionViewItem& option, const QModelIndex& index);

// The plain item delegate with those colours, for views that edit nothing.
class SelectionColorDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
};
