#pragma once
// Withdrawals and entries of a cash shift (CAIXAMOV): their numbering within
// the shift, what the drawer holds before one, and the receipt of one
// movement.

#include "finance/cashshift.h"
#include "platform/text/currency.h"

#include <QByteArrayList>
#include <QDate>
#include <QDateTime>
#include <QStringList>

class Connection;

// The shift's highest sequence + 1 (1 for its first movement); gaps stay.
int nextMovementSequence(Connection& db, const ShiftKey& shift);

// What the shift's drawer holds, as its closing counts it ("Total do Caixa"
// from `opening`), leaving out movement `seq` as stored (the one being
// changed; none for a new one).
Currency drawerWithout(Connection& db, const ShiftKey& shift, Currency opening, int seq);

// The question asked before `movement` takes more out of a drawer holding
// `drawer` than it holds; empty when it leaves the drawer at 0 or above.
QString overdrawQuestion(Currency drawer, Currency movement);

struct MovementReceipt {
    QString company, cnpj, phone;
    QDateTime now;
    Currency value;  // negative: money taken out
    QString destination;
    int feedLines = 7;
};

// The 40-column receipt, line by line.
QStringList movementReceiptLines(const MovementReceipt& receipt);
