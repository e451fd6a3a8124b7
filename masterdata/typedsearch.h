#pragma once
// Typed codes and texts looked up in the product columns. A parameter takes
// the type of the column it is compared with, so a text longer than that
// column would fail in the database instead of finding nothing: it is bound as
// wide as the widest product column, and a longer text finds nothing at all.

#include <QString>

#include <optional>

// "cast(:name as varchar(250))".
QString wideTextParam(const QString& name);

// Whether a typed text can be held by a product column at all.
bool fitsProductColumns(const QString& text);

// A typed product code as the INTEGER column holds it; nothing when it is not
// a whole number within its range.
std::optional<int> typedProductCode(const QString& text);
