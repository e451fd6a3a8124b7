/*
 * Keeps the running label count in step with the selection as rows enter and leave it.
 */
#include "labels/reports/labelselection.h"

void LabelSelection::add(LabelRow row, int layout) {
    if (labelsPerSheet(layout) > 0) count_ += row.etiquetas;
    list_.insert(std::move(row));
}

void LabelSelection::removeCurrent(int layout) {
    if (list_.isEmpty()) return;
    // The row's labels are subtracted first, since removal makes another row current.
    if (labelsPerSheet(layout) > 0) count_ -= list_.current().etiquetas;
    list_.removeCurrent();
}

void LabelSelection::replaceAll(std::vector<LabelRow> rows) {
    list_.clear();
    count_ = 0;
    for (LabelRow& row : rows) {
        count_ += row.etiquetas;
        list_.insert(std::move(row));
    }
}
