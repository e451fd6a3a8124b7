#pragma once
// The selection list of the sheet screen with its running count of labels:
// rows added or removed while a layout with a known sheet (3, 12, 13, 14) is
// chosen change the count, so the screen can show what the last sheet leaves
// empty; rows included all at once always count.

#include "labels/reports/labellist.h"

class LabelSelection {
public:
    const LabelList& list() const { return list_; }
    LabelList& list() { return list_; }
    int count() const { return count_; }
    void resetCount() { count_ = 0; }

    void add(LabelRow row, int layout);
    // Nothing happens on an empty list.
    void removeCurrent(int layout);
    // A new list of these rows, counted whatever the layout.
    void replaceAll(std::vector<LabelRow> rows);
    void clear() { list_.clear(); }

    // The leftover display for the layout's sheet.
    QString leftover(int layout) const { return leftoverText(count_, labelsPerSheet(layout)); }

private:
    LabelList list_;
    int count_ = 0;
};
