#pragma once

#include "platform/ui/fieldlink.h"

#include <QPlainTextEdit>

// A multi-line editor of a text field (a text blob) of the current row.
class DBMemo : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit DBMemo(QWidget* parent = nullptr);
    DBMemo(DataSource* source, const QString& field, QWidget* parent = nullptr);

    DataSource* dataSource() const { return m_link.dataSource(); }
    void setDataSource(DataSource* source) { m_link.setDataSource(source); }
    const QString& dataField() const { return m_link.fieldName(); }
    void setDataField(const QString& field) { m_link.setFieldName(field); }
    Field* field() const { return m_link.field(); }

private:
    void showField();

    FieldLink m_link;
};
