#include "platform/ui/dbedit.h"

#include "platform/db/field.h"
#include "platform/ui/dialogs.h"

DBEdit::DBEdit(QWidget* parent) : QLineEdit(parent), m_link(this, [this] { showField(); }) {
    connect(this, &QLineEdit::textEdited, this, [this](const QString& text) {
        m_refusal.clear();
        m_link.write(text, &m_refusal);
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
    setMaxLength(f && f->type() == FieldType::String && f->size() > 0 ? f->size() : 32767);
    setText(f ? f->asString() : QString());
    m_refusal.clear();
}

void DBEdit::finishEditing() {
    if (m_refusal.isEmpty()) return;
    const QString refusal = m_refusal;
    m_link.show();
    dialogs().error(refusal);
}
