#pragma once

#include "platform/ui/fieldlink.h"

#include <QDateEdit>

// A date edit ("dd/mm/yyyy", calendar pop-up) over a date or timestamp field.
// A null field shows blank; Delete or Backspace over the whole text clears
// the field. Changing the date of a timestamp keeps its time of day.
class DBDateEdit : public QDateEdit {
    Q_OBJECT
public:
    explicit DBDateEdit(QWidget* parent = nullptr);
    DBDateEdit(DataSource* source, const QString& field, QWidget* parent = nullptr);

    DataSource* dataSource() const { return m_link.dataSource(); }
    void setDataSource(DataSource* source) { m_link.setDataSource(source); }
    const QString& dataField() const { return m_link.fieldName(); }
    void setDataField(const QString& field) { m_link.setFieldName(field); }
    Field* field() const { return m_link.field(); }

    bool isNull() const { return date() == minimumDate(); }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void showField();
    void write(QDate date);

    FieldLink m_link;
};
