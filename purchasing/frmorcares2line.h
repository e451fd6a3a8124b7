#pragma once
// The item being entered on the transfers screen, between the product field
// and its posting.

#include "platform/text/currency.h"
#include "purchasing/frmorcares2.h"

#include <QString>
#include <optional>

struct Tfrmorcares2::PendingLine {
    std::optional<int> editingItem;  // the item number of a row taken from the grid
    Currency commission;
    std::optional<QString> cfop, complement;
};
