/*
 * Shows a field's text in a combo box and writes back what the operator chooses or types; a
 * refused write shows the field again.
 */
#include "platform/ui/dbcombobox.h"

#include "platform/db/field.h"

#include <QLineEdit>

DBComboBox::DBComboBox(QWidget* parent) : QComboBox(parent), m_link(this, [this] { showField(); }) {
    connect(this, &QComboBox::textActivated, this, &DBComboBox::write);
}

DBComboBox::DBComboBox(DataSource* source, const QString& field, QWidget* parent) : DBComboBox(parent) {
    m_link.setFieldName(field);
    m_link.setDataSource(source);
}

void DBComboBox::setEditable(bool editable) {
    QComboBox::setEditable(editable);
    // Unique, because a second setEditable(true) keeps the same line edit and would write each
    // keystroke twice.
    if (editable) connect(lineEdit(), &QLineEdit::textEdited, this, &DBComboBox::write, Qt::UniqueConnection);
    showField();
}

void DBComboBox::showField() {
    const Field* f = m_link.field();
    const QString text = f ? f->displayText() : QString();
    // Text not among the items gives -1, which clears the selection.
    setCurrentIndex(findText(text));
    if (isEditable()) setEditText(text);
}

void DBComboBox::write(const QString& text) {
    if (!m_link.write(text)) showField();
}
