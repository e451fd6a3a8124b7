/*
 * Reads in-memory rows by field name, ignoring case, at the current row.
 */
#include "platform/report/reportdata.h"

TableData::TableData(QStringList fields, std::vector<QVariantList> rows)
    : fields_(std::move(fields)), rows_(std::move(rows)) {}

QVariant TableData::value(const QString& field) const {
    if (eof()) return {};
    // The first matching column wins; a row shorter than the field list gives an invalid value, as
    // an unknown field does.
    for (qsizetype column = 0; column < fields_.size(); ++column)
        if (fields_[column].compare(field, Qt::CaseInsensitive) == 0) return rows_[row_].value(column);
    return {};
}
