#pragma once

#include <QList>
#include <QMetaObject>
#include <QPointer>
#include <QString>
#include <QVariant>

#include <functional>

class DataSource;
class Field;
class QObject;

// Ties one control to one field of a data source. The control is asked to
// show the field again whenever the row, the dataset's state or the field's
// value changes; what the operator types is written into the field while the
// row is in edit or insert (a browsing row is put in edit first only when the
// data source has auto edit on).
class FieldLink {
public:
    FieldLink(QObject* control, std::function<void()> show);
    ~FieldLink();
    FieldLink(const FieldLink&) = delete;
    FieldLink& operator=(const FieldLink&) = delete;

    DataSource* dataSource() const;
    void setDataSource(DataSource* source);
    const QString& fieldName() const { return m_fieldName; }
    void setFieldName(const QString& name);

    // nullptr while the dataset is closed or has no such field.
    Field* field() const;
    // Whether a value typed now would be taken: the control shows itself
    // read-only otherwise.
    bool editable() const;

    // The link of a data-aware control, if `control` is one.
    static const FieldLink* of(const QObject* control);
    // True while the control is being filled from the field: its change
    // signals are not the operator's.
    bool showing() const { return m_showing; }

    // Writes a value typed by the operator. False, with the field unchanged,
    // when the value does not convert to the field's type (`error` says why)
    // or there is no field to write to.
    bool write(const QVariant& value, QString* error = nullptr);
    // Writes text as the operator typed it: the field applies its case and
    // reads numbers and dates the Brazilian way.
    bool writeText(const QString& text, QString* error = nullptr);

    // Shows the field again.
    void show();

private:
    bool writeWith(const std::function<void(Field&)>& assign, QString* error);

    QObject* m_control;
    std::function<void()> m_show;
    QPointer<DataSource> m_source;
    QString m_fieldName;
    QList<QMetaObject::Connection> m_connections;
    bool m_showing = false;
    bool m_writing = false;
};
