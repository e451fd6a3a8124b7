#pragma once

#include "platform/ui/fieldlink.h"

#include <QLineEdit>

// A line edit showing one field of the current row; what is typed goes into
// the field, and the edit is read-only while the row cannot take it. It presents the field as the field asks: its display text
// ("1.500,50") while the operator is elsewhere and its edit text ("1500,50")
// while he types, its edit mask (storing what the mask keeps), its case as he
// types, its size, numbers on the right (selected as they take the focus,
// unless by a click, so that typing replaces them). Text that does not convert to the
// field's type (a letter in a number) is refused when the operator leaves the
// edit: an error message, and the edit shows the field's value again.
class DBEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit DBEdit(QWidget* parent = nullptr);
    DBEdit(DataSource* source, const QString& field, QWidget* parent = nullptr);

    DataSource* dataSource() const { return m_link.dataSource(); }
    void setDataSource(DataSource* source) { m_link.setDataSource(source); }
    const QString& dataField() const { return m_link.fieldName(); }
    void setDataField(const QString& field) { m_link.setFieldName(field); }
    Field* field() const { return m_link.field(); }

    // Read-only on its own account (a closed dataset makes it read-only too).
    void setDataReadOnly(bool readOnly);

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void showField();
    void writeText();
    void finishEditing();

    FieldLink m_link;
    bool m_dataReadOnly = false;
    QString m_refusal;  // why the text typed last did not go into the field
};
