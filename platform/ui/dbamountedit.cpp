/*
 * Keeps an amount edit and a field in step: showField copies the field to the edit, write sends a
 * typed amount back, and a refused write shows the field again.
 */
#include "platform/ui/dbamountedit.h"

#include "platform/db/field.h"

DBAmountEdit::DBAmountEdit(QWidget* parent) : AmountEdit(parent), m_link(this, [this] { showField(); }) {
    connect(this, &AmountEdit::amountEdited, this, &DBAmountEdit::write);
    showField();
}

DBAmountEdit::DBAmountEdit(DataSource* source, const QString& field, QWidget* parent) : DBAmountEdit(parent) {
    m_link.setFieldName(field);
    m_link.setDataSource(source);
}

void DBAmountEdit::showField() {
    const Field* f = m_link.field();
    setReadOnly(!m_link.editable());
    // A null field shows blank, not zero.
    setValue(f && !f->isNull() ? std::optional(f->asCurrency()) : std::nullopt);
}

void DBAmountEdit::write(const std::optional<Currency>& amount) {
    if (!m_link.write(amount ? currencyValue(*amount) : QVariant())) showField();
}
