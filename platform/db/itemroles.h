#pragma once
// Item data roles of the project's models beyond Qt's own.

#include <Qt>

enum ItemRole {
    // The background and text colours of a row while it is selected (a
    // QColor; none keeps the view's highlight).
    SelectedBackgroundRole = Qt::UserRole + 0x100,
    SelectedForegroundRole,
};
