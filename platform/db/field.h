#pragma once
// One column of a dataset, read and written on the dataset's current row
// (or on the row being edited or inserted).

#include "platform/db/sqlvalue.h"
#include "platform/text/editmask.h"

class Dataset;
class QDate;
class QDateTime;
class QTime;

// Case applied to the text typed into a field.
enum class CharCase { Normal, Upper, Lower };

class Field {
public:
    const QString& name() const { return column_.name; }
    FieldType type() const { return column_.type; }
    int index() const { return index_; }
    int size() const { return column_.size; }
    int scale() const { return column_.scale; }
    // Computed by the dataset, never written (Dataset::addCalculatedField).
    bool isCalculated() const { return calculated_; }

    QVariant value() const;
    // The value before the current edit: what the database holds.
    QVariant oldValue() const;
    bool isNull() const { return value().isNull(); }

    QString asString() const;
    int asInteger() const;
    qint64 asInt64() const;
    Currency asCurrency() const;
    double asDouble() const;
    QDate asDate() const;
    QTime asTime() const;
    QDateTime asDateTime() const;
    bool asBool() const;
    QByteArray asBytes() const;

    // Only while the dataset edits or inserts a row; the value is converted
    // to the column's type (empty text clears a non-text field).
    template <typename T>
    void setValue(const T& value) {
        assign(sqlValue(value));
    }
    void clear() { assign(QVariant()); }

    // How the field presents itself. Set on the dataset's field definition
    // (Dataset::defineField) before or after the dataset opens; kept across
    // closing and reopening.
    QString displayLabel() const { return label_.isEmpty() ? name() : label_; }
    Field& setDisplayLabel(const QString& label);
    // A number mask ("#,##0.00") or, for a date column, a date pattern
    // ("dd/mm/yyyy"). Without one, decimals show with the column's scale.
    const QString& displayFormat() const { return displayFormat_; }
    Field& setDisplayFormat(const QString& format);
    // See EditMask for the syntax ("99999-999;0;_").
    const EditMask& editMask() const { return editMask_; }
    Field& setEditMask(const QString& mask);
    CharCase charCase() const { return charCase_; }
    Field& setCharCase(CharCase charCase);
    // A required field left empty refuses the post, naming its label.
    bool isRequired() const { return required_; }
    Field& setRequired(bool required);

    // The value as screens, grids and reports show it: through the display
    // format, or laid into the edit mask for text.
    QString displayText() const { return displayText(value()); }
    // Another value of this column (another row's) as the field shows it.
    QString displayText(const QVariant& value) const;
    // The value as an edit shows it for typing: no grouping, every decimal
    // the value holds and at least those the field shows ("1500,50" for
    // 1500.5 shown as "#,##0.00"), dates as dd/mm/yyyy.
    QString editText() const;
    // Takes what the operator typed: case applied, Brazilian numbers and
    // dates read; empty text clears a non-text field. Throws DatabaseError
    // when the text is not a value of the field's type.
    void setText(const QString& text);

private:
    friend class Dataset;
    void assign(const QVariant& value);
    Field(Dataset* dataset, int index, Column column) : dataset_(dataset), index_(index), column_(std::move(column)) {}

    Dataset* dataset_;
    int index_;
    Column column_;
    QString label_;
    QString displayFormat_;
    EditMask editMask_;
    CharCase charCase_ = CharCase::Normal;
    bool required_ = false;
    bool calculated_ = false;
};
