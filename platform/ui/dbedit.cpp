#include "platform/ui/dbedit.h"

#include "platform/db/field.h"
#include "platform/ui/datasource.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/fieldeditor.h"

#include <QFocusEvent>

DBEdit::DBEdit(QWidget* parent) : QLineEdit(parent), m_link(this, [this] { showField(); }) {
    // Any change of the text while the row is being edited goes to the field,
    // also one a screen's own change handler makes (its upper case, say), so
    // the field holds what the edit shows. Only typing puts a browsing row in
    // edit (auto edit).
    connect(this, &QLineEdit::textChanged, this, [this] {
        if (!m_link.dataSource() || m_link.dataSource()->state() != Dataset::State::Browse) writeText();
    });
    connect(this, &QLineEdit::textEdited, this, [this] {
        if (m_link.dataSource() && m_link.dataSource()->state() == Dataset::State::Browse) writeText();
    });
    connect(this, &QLineEdit::editingFinished, this, &DBEdit::finishEditing);
    m_link.show();
}

DBEdit::DBEdit(DataSource* source, const QString& field, QWidget* parent) : DBEdit(parent) {
    m_link.setFieldName(field);
    m_link.setDataSource(source);
}

void DBEdit::setDataReadOnly(bool readOnly) {
    m_dataReadOnly = readOnly;
    m_link.show();
}

void DBEdit::writeText() {
    if (m_link.showing()) return;
    m_refusal.clear();
    if (const Field* f = m_link.field()) m_link.writeText(typedText(*this, *f), &m_refusal);
}

void DBEdit::showField() {
    const Field* f = m_link.field();
    setReadOnly(m_dataReadOnly || !m_link.editable());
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
    // A number the screen puts the focus on is typed over, as one reached by
    // Tab is: typed after its decimals, it would become another number.
    const Field* f = m_link.field();
    if (event->reason() == Qt::OtherFocusReason && f && isNumberField(*f)) selectAll();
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
