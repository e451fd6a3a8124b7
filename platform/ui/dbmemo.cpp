/*
 * Shows a field's text in a multi-line editor and writes each change back at once.
 */
#include "platform/ui/dbmemo.h"

#include "platform/db/field.h"

DBMemo::DBMemo(QWidget* parent) : QPlainTextEdit(parent), m_link(this, [this] { showField(); }) {
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        // setPlainText also signals textChanged; without this test, showing a value would write it
        // back.
        if (!m_link.showing()) m_link.write(toPlainText());
    });
    showField();
}

DBMemo::DBMemo(DataSource* source, const QString& field, QWidget* parent) : DBMemo(parent) {
    m_link.setFieldName(field);
    m_link.setDataSource(source);
}

void DBMemo::showField() {
    const Field* f = m_link.field();
    setReadOnly(!m_link.editable());
    setPlainText(f ? f->asString() : QString());
}
