#pragma once

#include "platform/ui/fieldlink.h"

#include <QComboBox>
#include <QPointer>

// A combo box listing the rows of another dataset (the list source) by one
// of its fields, and writing the chosen row's key into the bound field:
// e.g. the cities by CID_NOME, writing CID_CODIGO into the customer's city.
// A key with no row in the list shows nothing.
class DBLookupComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit DBLookupComboBox(QWidget* parent = nullptr);

    DataSource* dataSource() const { return m_link.dataSource(); }
    void setDataSource(DataSource* source) { m_link.setDataSource(source); }
    const QString& dataField() const { return m_link.fieldName(); }
    void setDataField(const QString& field) { m_link.setFieldName(field); }
    Field* field() const { return m_link.field(); }

    DataSource* listSource() const;
    void setListSource(DataSource* source);
    void setKeyField(const QString& field);
    // The field the list shows; several joined by ";" ("CID_NOME;CID_ESTADO")
    // show side by side, "FORMOSO / GO".
    void setListField(const QString& field);

    // The key of the row shown; null when none.
    QVariant keyValue() const;
    // Sets the bound field to no key.
    void clearKey();

private:
    void fillList();
    void showField();
    void write(int index);

    FieldLink m_link;
    QPointer<DataSource> m_listSource;
    QString m_keyField;
    QString m_listField;
};
