/*
 * Prepares typed product searches for the database: a widened text parameter, a length test and a
 * whole-number code.
 */
#include "masterdata/typedsearch.h"

using namespace Qt::StringLiterals;

namespace {
constexpr int widestProductColumn = 250;  // DESCRICAO
}

QString wideTextParam(const QString& name) {
    return u"cast(:%1 as varchar(%2))"_s.arg(name).arg(widestProductColumn);
}

bool fitsProductColumns(const QString& text) { return text.size() <= widestProductColumn; }

std::optional<int> typedProductCode(const QString& text) {
    bool whole = false;
    // A failed conversion also returns 0, so the flag decides: "12a" and "2147483648" both give
    // nothing.
    const int code = text.trimmed().toInt(&whole);
    return whole ? std::optional<int>(code) : std::nullopt;
}
