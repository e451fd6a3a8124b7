#pragma once

#include "platform/ui/fieldlink.h"
#include "platform/ui/radiogroup.h"

// A radio group over a field: each item stands for a stored value ("Física"
// for "F", "Jurídica" for "J"); the item whose value the field holds is
// chosen (none for another value), and choosing an item writes its value.
//
//   auto* tipo = make<DBRadioGroup>(Ficha, u"rgtipo"_s, dts, u"CLI_TIPO"_s);
//   tipo->setItems({u"Normal"_s, u"Revenda"_s}, {u"N"_s, u"R"_s});
class DBRadioGroup : public RadioGroup {
    Q_OBJECT
public:
    explicit DBRadioGroup(QWidget* parent = nullptr);
    DBRadioGroup(DataSource* source, const QString& field, QWidget* parent = nullptr);

    DataSource* dataSource() const { return m_link.dataSource(); }
    void setDataSource(DataSource* source) { m_link.setDataSource(source); }
    const QString& dataField() const { return m_link.fieldName(); }
    void setDataField(const QString& field) { m_link.setFieldName(field); }
    Field* field() const { return m_link.field(); }

    // The captions and the value each stores (the caption itself when no value given).
    void setItems(const QStringList& captions, const QStringList& values = {});
    const QStringList& values() const { return m_values; }

private:
    void showField();
    void write(int index);

    FieldLink m_link;
    QStringList m_values;
};
