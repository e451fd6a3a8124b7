#pragma once
// `:name` parameters turned into positional `?` for the database, leaving
// string literals, quoted identifiers and comments untouched.

#include <QString>
#include <QStringList>

struct PositionalSql {
    QString sql;  // the text with each `:name` replaced by `?`
    QStringList names;  // one upper-case name per `?`, in order; a name may repeat
};

PositionalSql toPositional(const QString& sql);
