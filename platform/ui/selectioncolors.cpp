/*
 * Gives a selected cell the highlight colours its model names. The delegate lets the base class
 * fill the style option first and then changes its palette, so only the painting differs and the
 * selection itself is untouched.
 */
#include "platform/ui/selectioncolors.h"

#include "platform/db/itemroles.h"

#include <QPalette>
#include <QStyleOptionViewItem>

void applySelectionColors(QStyleOptionViewItem& option, const QModelIndex& index) {
    if (!(option.state & QStyle::State_Selected)) return;
    const QVariant background = index.data(SelectedBackgroundRole);
    const QVariant foreground = index.data(SelectedForegroundRole);
    // Both colour groups: a grid without the focus keeps the row's colours.
    for (const auto group : {QPalette::Active, QPalette::Inactive}) {
        // Each colour stands alone: a model that gives only a background keeps the palette's own
        // highlighted text, and without the check an absent colour would be set as an invalid
        // QColor.
        if (background.isValid()) option.palette.setColor(group, QPalette::Highlight, background.value<QColor>());
        if (foreground.isValid()) option.palette.setColor(group, QPalette::HighlightedText, foreground.value<QColor>());
    }
}

void SelectionColorDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const {
    QStyledItemDelegate::initStyleOption(option, index);
    applySelectionColors(*option, index);
}
