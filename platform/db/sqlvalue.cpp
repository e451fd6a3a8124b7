#include "platform/db/sqlvalue.h"

int ResultSet::indexOf(const QString& name) const {
    // Callers name columns as the database does, most of the time: a plain
    // comparison finds them at a fraction of the cost of ignoring case, which
    // counts when a report looks up each column of each of its rows.
    for (int i = 0; i < columns.size(); ++i)
        if (columns[i].name == name) return i;
    for (int i = 0; i < columns.size(); ++i)
        if (columns[i].name.compare(name, Qt::CaseInsensitive) == 0) return i;
    return -1;
}
