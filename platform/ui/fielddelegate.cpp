/*
 * Edits a cell of the current record in a line edit shaped by the field behind it. The editor is
 * created, filled and read back in separate calls, and each looks the field up again through
 * fieldOf, so a cell whose record is no longer current is not written.
 */
#include "platform/ui/fielddelegate.h"

#include "platform/db/dataset.h"
#include "platform/db/datasettablemodel.h"
#include "platform/ui/fieldeditor.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace {

// The field of a cell, when the cell is on the dataset's current record (the
// only row a grid edits).
Field* fieldOf(const QModelIndex& index) {
    const auto* model = qobject_cast<const DatasetTableModel*>(index.model());
    Dataset* dataset = model ? model->dataset() : nullptr;
    if (!dataset || !dataset->isActive() || model->currentRecordRow() != index.row()) return nullptr;
    return dataset->findField(model->fieldAt(index.column()));
}

}  // namespace

QWidget* FieldDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const {
    auto* editor = new QLineEdit(parent);
    editor->setFrame(false);
    presentField(*editor, fieldOf(index));
    return editor;
}

void FieldDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    auto* edit = qobject_cast<QLineEdit*>(editor);
    if (!edit) return;
    const Field* field = fieldOf(index);
    // setText also clears the edit's modified flag, which setModelData relies on.
    edit->setText(field ? editorText(*field) : index.data(Qt::DisplayRole).toString());
}

void FieldDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const {
    auto* edit = qobject_cast<QLineEdit*>(editor);
    const Field* field = fieldOf(index);
    // An untouched cell is not written back, so merely opening it changes nothing.
    if (!edit || !field || !edit->isModified()) return;
    model->setData(index, typedText(*edit, *field), Qt::EditRole);
}

bool FieldDelegate::eventFilter(QObject* editor, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            auto* widget = static_cast<QWidget*>(editor);
            // The commit must come first, while the editor still holds the text; closeEditor then
            // ends it and asks the view for the next cell. Returning true keeps the base class
            // from handling Enter as well.
            emit commitData(widget);
            emit closeEditor(widget, EditNextItem);
            return true;
        }
    }
    return QStyledItemDelegate::eventFilter(editor, event);
}
