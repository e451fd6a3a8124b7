#pragma once
// The where clause of a report selection, built from the filters chosen:
// every value travels as a named parameter, never inside the statement text.

#include "platform/db/sqlvalue.h"

#include <QDate>
#include <QStringList>

struct Statement {
    QString sql;
    Params params;
};

class Conditions {
public:
    Conditions& add(const QString& clause);
    Conditions& add(const QString& clause, const QString& param, const QVariant& value);
    // Whole days from `from` to `to` of a timestamp column, as `datai` and
    // `dataf` (the day after the last: a time of day on the last day counts).
    Conditions& addPeriod(const QString& column, const QDate& from, const QDate& to);

    // " where a and b", or nothing.
    QString where() const;
    const Params& params() const { return params_; }

private:
    QStringList clauses_;
    Params params_;
};
