#pragma once
// A dataset filter written as text: comparisons of a field with a constant,
// joined by and/or, negated by not, grouped by parentheses.
//
//   CLI_SITUACAO = 'A' and (CLI_LIMITE > 0 or CLI_TIPO <> 'F')
//   CLI_NASC is null
//
// Operators: = <> != < <= > >=, "is null", "is not null". Constants: 'text'
// (a quote doubled inside), numbers with a decimal point. Text compares with
// regard to case. The text is parsed into a predicate; it never reaches SQL.

#include <QString>

#include <functional>

class Dataset;

using RowFilter = std::function<bool(const Dataset&)>;

// Throws DatabaseError naming what it could not read. Field names are looked
// up when the predicate runs (a missing one throws there).
RowFilter parseFilterExpression(const QString& text);
