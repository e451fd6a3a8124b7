/*
 * Shows a flag field as a tick and writes the operator's clicks back through the field link, as a
 * boolean or as one of two texts, by the field's type.
 */
#include "platform/ui/dbcheckbox.h"

#include "platform/db/field.h"

DBCheckBox::DBCheckBox(QWidget* parent) : QCheckBox(parent), m_link(this, [this] { showField(); }) {
    // setChecked does not emit clicked, so showing a field never writes it back; toggled would.
    connect(this, &QCheckBox::clicked, this, &DBCheckBox::write);
}

DBCheckBox::DBCheckBox(DataSource* source, const QString& field, QWidget* parent) : DBCheckBox(parent) {
    m_link.setFieldName(field);
    m_link.setDataSource(source);
}

void DBCheckBox::setValueChecked(const QString& value) {
    m_valueChecked = value;
    showField();
}

void DBCheckBox::setValueUnchecked(const QString& value) {
    m_valueUnchecked = value;
    showField();
}

void DBCheckBox::showField() {
    const Field* f = m_link.field();
    bool checked = false;
    if (f && !f->isNull())
        checked = f->type() == FieldType::Boolean ? f->asBool()
                                                  : f->asString().compare(m_valueChecked, Qt::CaseInsensitive) == 0;
    setChecked(checked);
}

void DBCheckBox::write(bool checked) {
    const Field* f = m_link.field();
    const QVariant value = f && f->type() == FieldType::Boolean ? QVariant(checked)
                                                                : QVariant(checked ? m_valueChecked : m_valueUnchecked);
    // The click has already flipped the box, so a refused write must put it back.
    if (!m_link.write(value)) showField();
}
