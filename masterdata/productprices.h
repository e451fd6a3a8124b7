#pragma once
// The prices and costs a product register shows (retail, second and
// wholesale price, cost, last purchase value): none is stored below zero.
// Margins may be (selling under cost can be meant), and the stock is a count
// that sales may take below zero.

#include <QHash>
#include <QString>

class Dataset;
class QWidget;

// False when a price or a cost shown in `edits` (by column) is below zero:
// refused where it was typed, naming its caption.
bool productPricesAccepted(const Dataset& products, const QHash<QString, QWidget*>& edits);
