/*
 * Shows a field's display text in a label, empty without a field.
 */
#include "platform/ui/dbtext.h"

#include "platform/db/field.h"

DBText::DBText(QWidget* parent)
    : QLabel(parent), m_link(this, [this] {
          const Field* f = m_link.field();
          setText(f ? f->displayText() : QString());
      }) {
    // Markup characters in a value are shown as they are, not interpreted.
    setTextFormat(Qt::PlainText);
}

DBText::DBText(DataSource* source, const QString& field, QWidget* parent) : DBText(parent) {
    m_link.setFieldName(field);
    m_link.setDataSource(source);
}
