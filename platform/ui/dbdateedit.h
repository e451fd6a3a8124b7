#pragma once

#include "platform/ui/fieldlink.h"

#include <QDate>
#include <QLineEdit>

#include <optional>

class QCalendarWidget;

// A date edit over a date or timestamp field: "15/01/2027", "15012027" and
// "15/1/27" are typed as they come; the field takes the date once the text is
// a whole date (or when the operator leaves the edit), and the edit shows it
// as "dd/mm/yyyy" again. An empty text is no date (null). A text that is no
// date is refused when the operator leaves the edit: an error message, and
// the edit shows the field's value again. The calendar (the button inside the
// edit, F4 or Alt+Down) opens on the date shown, or on today. Changing the
// date of a timestamp keeps its time of day.
class DBDateEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit DBDateEdit(QWidget* parent = nullptr);
    DBDateEdit(DataSource* source, const QString& field, QWidget* parent = nullptr);

    DataSource* dataSource() const { return m_link.dataSource(); }
    void setDataSource(DataSource* source) { m_link.setDataSource(source); }
    const QString& dataField() const { return m_link.fieldName(); }
    void setDataField(const QString& field) { m_link.setFieldName(field); }
    Field* field() const { return m_link.field(); }

    // The date shown; invalid when the edit is empty.
    QDate date() const { return m_date; }
    bool isNull() const { return !m_date.isValid(); }
    // Writes the date into the field as if the operator had typed it.
    void setDate(QDate date);

    void showCalendar();
    // The calendar pop-up, once it has been opened.
    QCalendarWidget* calendar() const { return m_calendar; }

signals:
    void dateChanged(QDate date);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void showField();
    void typed(const QString& text);
    void finishEditing();
    bool write(QDate date);

    FieldLink m_link;
    QDate m_date;
    QCalendarWidget* m_calendar = nullptr;
};
