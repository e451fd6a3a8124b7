#pragma once

#include "platform/ui/amountedit.h"
#include "platform/ui/fieldlink.h"

// An amount edit over a number field of the current row: what is typed goes
// into the field exactly, a blank edit clears it.
class DBAmountEdit : public AmountEdit {
    Q_OBJECT
public:
    explicit DBAmountEdit(QWidget* parent = nullptr);
    DBAmountEdit(DataSource* source, const QString& field, QWidget* parent = nullptr);

    DataSource* dataSource() const { return m_link.dataSource(); }
    void setDataSource(DataSource* source) { m_link.setDataSource(source); }
    const QString& dataField() const { return m_link.fieldName(); }
    void setDataField(const QString& field) { m_link.setFieldName(field); }
    Field* field() const { return m_link.field(); }

private:
    void showField();
    void write(const std::optional<Currency>& amount);

    FieldLink m_link;
};
