#include "platform/ui/dbedit.h"

#include "platform/db/field.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/fieldeditor.h"

#include <QFocusEvent>

DBEdit::DBEdit(QWidget* parent) : QLineEdit(parent), m_link(this, [this] { showField(); }) {
    connect(this, &QLineEdit::textEdited, this, [this] {
        m_refusal.clear();
        if (const Field* f = m_link.field()) m_link.writeText(typedText(*this, *f), &m_refusal);
    });
    connect(this, &QLineEdit::editingFinished, this, &DBEdit::finishEditing);
    showField();
}

DBEdit::DBEdit(DataSource* source, const QString& field, QWidget* parent) : DBEdit(parent) {
    m_link.setFieldName(field);
    m_link.setDataSource(source);
}

void DBEdit::setDataReadOnly(bool readOnly) {
    m_dataReadOnly = readOnly;
    showField();
}

void DBEdit::showField() {
    const Field* f = m_link.field();
    setReadOnly(m_dataReadOnly || !f);
    presentField(*this, f);
    // The same text again would only repaint and move the cursor to the end.
    const QString shown = !f ? QString() : hasFocus() ? editorText(*f) : f->displayText();
    if (shown != text()) setText(shown);
    if (text().isEmpty()) setCursorPosition(0);  // an empty mask is typed from its first place
    m_refusal.clear();
}

void DBEdit::focusInEvent(QFocusEvent* event) {
    m_link.show();
    QLineEdit::focusInEvent(event);
}

void DBEdit::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);  // finishes the editing
    if (event->reason() != Qt::PopupFocusReason) m_link.show();
}

void DBEdit::finishEditing() {
    if (m_refusal.isEmpty()) return;
    const QString refusal = m_refusal;
    m_link.show();
    dialogs().error(refusal);
}
