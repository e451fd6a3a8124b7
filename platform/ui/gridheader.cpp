/*
 * Passes a selection change on to the base header only when it can alter how the titles look.
 */
#include "platform/ui/gridheader.h"

GridHeader::GridHeader(Qt::Orientation orientation, QWidget* parent) : QHeaderView(orientation, parent) {
    // As the table's own titles are.
    setSectionsClickable(true);
    setHighlightSections(true);
}

bool GridHeader::coversEveryColumn(const QItemSelection& selection) const {
    // An empty side means a selection begins or ends, so the titles do change.
    if (selection.isEmpty()) return false;
    const int last = model()->columnCount(rootIndex()) - 1;
    // A row split into ranges 0-1 and 2-4 fails this test, which costs only a redraw.
    for (const QItemSelectionRange& range : selection)
        if (range.left() != 0 || range.right() != last) return false;
    return true;
}

void GridHeader::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) {
    // With one row, that row selected is every title's whole column.
    const bool sameLook = orientation() == Qt::Horizontal && model() && model()->rowCount(rootIndex()) > 1 &&
                          coversEveryColumn(selected) && coversEveryColumn(deselected);
    if (!sameLook) QHeaderView::selectionChanged(selected, deselected);
}
