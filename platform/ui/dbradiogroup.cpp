/*
 * Translates between the index of the chosen item and the value stored in the field, using
 * m_values as the table for both directions.
 */
#include "platform/ui/dbradiogroup.h"

#include "platform/db/field.h"

DBRadioGroup::DBRadioGroup(QWidget* parent) : RadioGroup(parent), m_link(this, [this] { showField(); }) {
    connect(this, &RadioGroup::itemChosen, this, &DBRadioGroup::write);
}

DBRadioGroup::DBRadioGroup(DataSource* source, const QString& field, QWidget* parent) : DBRadioGroup(parent) {
    m_link.setFieldName(field);
    m_link.setDataSource(source);
}

void DBRadioGroup::setItems(const QStringList& captions, const QStringList& values) {
    // Missing values are filled from the captions: "Normal" and "Revenda" with only "N" give "N"
    // and "Revenda".
    m_values = values;
    while (m_values.size() < captions.size()) m_values << captions[m_values.size()];
    RadioGroup::setItems(captions);
    showField();
}

void DBRadioGroup::showField() {
    const Field* f = m_link.field();
    const int index = f && !f->isNull() ? int(m_values.indexOf(f->asString())) : -1;
    setItemIndex(index);
}

void DBRadioGroup::write(int index) {
    // When the write is refused, the choice goes back to the field's value.
    if (!m_link.writeText(m_values.value(index))) showField();
}
