#pragma once

#include "platform/ui/selectioncolors.h"

class DatasetTableModel;

// Edits a grid cell through its field: the editor has the field's mask, case
// and size and starts from its edit text; what is typed goes to the model as
// text. Enter takes the text and goes on to the next cell. A selected row
// keeps the colours its model gives it.
class FieldDelegate : public SelectionColorDelegate {
    Q_OBJECT
public:
    using SelectionColorDelegate::SelectionColorDelegate;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

protected:
    bool eventFilter(QObject* editor, QEvent* event) override;
};
