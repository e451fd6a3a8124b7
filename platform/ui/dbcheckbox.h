#pragma once

#include "platform/ui/fieldlink.h"

#include <QCheckBox>

// A check box over a flag field: checked when the field holds `valueChecked`
// ("S" unless set; a boolean field by its own value). Clicking it writes
// `valueChecked` or `valueUnchecked` ("N").
class DBCheckBox : public QCheckBox {
    Q_OBJECT
public:
    explicit DBCheckBox(QWidget* parent = nullptr);
    DBCheckBox(DataSource* source, const QString& field, QWidget* parent = nullptr);

    DataSource* dataSource() const { return m_link.dataSource(); }
    void setDataSource(DataSource* source) { m_link.setDataSource(source); }
    const QString& dataField() const { return m_link.fieldName(); }
    void setDataField(const QString& field) { m_link.setFieldName(field); }
    Field* field() const { return m_link.field(); }

    void setValueChecked(const QString& value);
    void setValueUnchecked(const QString& value);

private:
    void showField();
    void write(bool checked);

    FieldLink m_link;
    QString m_valueChecked = QStringLiteral("S");
    QString m_valueUnchecked = QStringLiteral("N");
};
