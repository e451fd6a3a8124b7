/*
 * Keeps label rows with a current position, expands a selection into one row per label and
 * computes the places left on the last sheet. The position is -1 for an empty list and a valid
 * index otherwise.
 */
#include "labels/reports/labellist.h"

#include <stdexcept>

void LabelList::setCurrentRow(int row) {
    if (row < 0 || row >= size()) throw std::out_of_range("label list row");
    current_ = row;
}

void LabelList::insert(LabelRow row) {
    // Turns the -1 of an empty list into the front position.
    const int at = std::max(current_, 0);
    rows_.insert(rows_.begin() + at, std::move(row));
    current_ = at;
}

void LabelList::removeCurrent() {
    if (current_ < 0) return;
    rows_.erase(rows_.begin() + current_);
    // Removing the only row gives 0 - 1 = -1, the mark of an empty list.
    if (current_ >= size()) current_ = size() - 1;
}

void LabelList::clear() {
    rows_.clear();
    current_ = -1;
}

LabelList expandLabels(const LabelList& selection) {
    LabelList labels;
    for (const LabelRow& row : selection.rows()) {
        LabelRow copy = row;
        copy.fullDescription = row.descricao;
        copy.descricao = row.descricao.left(PrintedDescriptionLength);
        for (int i = 0; i < row.etiquetas; ++i) labels.insert(copy);
    }
    if (!labels.isEmpty()) labels.setCurrentRow(0);
    return labels;
}

int labelsPerSheet(int layout) {
    switch (layout) {
    case 3:
        return 80;
    case 12:
        return 126;
    case 13:
        return 96;
    case 14:
        return 25;
    default:
        return 0;
    }
}

QString leftoverText(int count, int perSheet) {
    if (perSheet <= 0) return QStringLiteral("0");
    const int remainder = count % perSheet;  // takes the sign of the count
    // With 85 labels on sheets of 80 the remainder is 5, so 75 places stay empty.
    const int empty = remainder == 0 ? 0 : perSheet - remainder;
    return QString::number(empty).rightJustified(2, u'0');
}
