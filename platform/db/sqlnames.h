#pragma once
// Names of the dataset's columns as its generated statements write them
// (internal to platform/db).

#include "platform/db/sqlvalue.h"

#include <QString>

#include <algorithm>

namespace sqlnames {

// A column name as it must appear in statement text: plain names as they
// are, anything else quoted.
inline QString sqlName(const QString& name) {
    const auto letter = [](QChar c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); };
    const bool plain = !name.isEmpty() && letter(name.front()) && std::all_of(name.begin(), name.end(), [&](QChar c) {
        return letter(c) || (c >= u'0' && c <= u'9') || c == u'_' || c == u'$';
    });
    if (plain) return name;
    return u'"' + QString(name).replace(u'"', QStringLiteral("\"\"")) + u'"';
}

// The table's name of a column of the query.
inline QString baseName(const Column& column) { return column.baseName.isEmpty() ? column.name : column.baseName; }

inline const QString RegistroNaoEncontrado =
    QStringLiteral("O registro não foi encontrado: foi excluído ou teve a chave alterada por outro terminal.");

}  // namespace sqlnames
