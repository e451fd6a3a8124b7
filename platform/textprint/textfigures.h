#pragma once
// The figures of one line of a text report, kept apart whatever their size:
// each right-aligned to the last column of its field and, when it is wider
// than its field, moved left only as far as keeps one blank between it and
// the figure after it.

#include <QString>
#include <vector>

class TextReport;

struct TextFigure {
    int lastColumn;  // where the figure ends when it fits its field
    QString text;
    int style = 0;
};

// The first column of each figure, in order, laid out from the right.
std::vector<int> figureStarts(const std::vector<TextFigure>& figures);

// Prints the figures on `line` at those columns.
void printFigures(TextReport& report, int line, const std::vector<TextFigure>& figures);
