#pragma once
// Code 128 as a label printer draws it: symbol characters of 11 modules
// (start, data, check) and a stop of 13, the data in subset B (a character
// each) or subset C (two digits each), with clear space on both sides. From
// them, the module width at which a symbol fits the columns of a label.

#include <QList>
#include <QString>
#include <optional>

// A stretch of the data in one subset.
struct Code128Run {
    bool subsetC = false;
    QString text;

    bool operator==(const Code128Run&) const = default;
};

// The split of `data` into runs that makes the symbol shortest, each change
// of subset costing one code character (on a tie subset C starts and stays).
// Without `digitPairs` the whole data is one run in subset B. The data is
// text Code 128 carries (charactersOutsideCode128 empty).
QList<Code128Run> code128Runs(const QString& data, bool digitPairs);

// Modules from the start character to the end of the stop, quiet zones apart.
int code128Modules(const QList<Code128Run>& runs);

// The clear space a scanner needs on each side, in modules.
inline constexpr int code128QuietZone = 10;

// The widest module, in dots, from `widest` down to one, at which a symbol of
// `modules` modules placed at each of `columnStarts` (dots, left to right)
// keeps its quiet zones clear of the next column's and inside a stock of
// `stockWidth` dots; none when even one dot is too wide.
std::optional<int> widestFittingModule(int modules, const QList<int>& columnStarts, int stockWidth, int widest);
