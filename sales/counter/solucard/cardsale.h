#pragma once
// What a benefit-card sale sends: the items as the provider's receipt lines,
// the amounts as Singles of the value in cents, and the sale's NSU.

#include "sales/counter/solucard/servicossoaptypes.h"

#include <QDateTime>
#include <QString>
#include <vector>

class Connection;
class Currency;
class Dataset;

// The amount rounded to cents, then as a Single: 12.34 for R$ 12,34.
float cardAmount(Currency amount);

// A prescription dated after 01/01/2010 goes with every item; without a typed
// number the time of the sale stands for it (MMDDHHMM).
struct Prescription {
    QDate date;
    QString number;
};

// One line per item of `items` (ITENSORCA rows), in their order.
std::vector<CamposEspelhoCupom> receiptLines(Dataset& items, const Prescription& prescription, const QDateTime& now);

// The sale's own NSU: six digits from a database generator, so no two
// authorisations share one, also across terminals.
QString nextCardNsu(Connection& db);
