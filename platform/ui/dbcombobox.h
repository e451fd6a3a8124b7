#pragma once

#include "platform/ui/fieldlink.h"

#include <QComboBox>

// A combo box whose chosen (or, when editable, typed) text goes into the
// field; it shows the field's text, selecting the matching item.
class DBComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit DBComboBox(QWidget* parent = nullptr);
    DBComboBox(DataSource* source, const QString& field, QWidget* parent = nullptr);

    DataSource* dataSource() const { return m_link.dataSource(); }
    void setDataSource(DataSource* source) { m_link.setDataSource(source); }
    const QString& dataField() const { return m_link.fieldName(); }
    void setDataField(const QString& field) { m_link.setFieldName(field); }
    Field* field() const { return m_link.field(); }

    // Hides QComboBox::setEditable so that typed text reaches the field too.
    void setEditable(bool editable);

private:
    void showField();
    void write(const QString& text);

    FieldLink m_link;
};
