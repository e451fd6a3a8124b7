/*
 * Places figures from right to left, so that each knows the room its right neighbour leaves, then
 * prints them in their given order.
 */
#include "platform/textprint/textfigures.h"

#include "platform/textprint/textreport.h"

#include <algorithm>
#include <climits>

std::vector<int> figureStarts(const std::vector<TextFigure>& figures) {
    std::vector<int> starts(figures.size());
    int limit = INT_MAX;  // the last column free of the figure after
    for (size_t i = figures.size(); i-- > 0;) {
        const int last = std::min(figures[i].lastColumn, limit);
        starts[i] = last - int(figures[i].text.size()) + 1;
        // A 12-character figure ending at 30 starts at 19, so its left neighbour may reach 17 and
        // column 18 stays blank.
        limit = starts[i] - 2;
    }
    return starts;
}

void printFigures(TextReport& report, int line, const std::vector<TextFigure>& figures) {
    const std::vector<int> starts = figureStarts(figures);
    for (size_t i = 0; i < figures.size(); ++i) report.print(line, starts[i], figures[i].text, figures[i].style);
}
