#pragma once
// Withdrawals and entries of a cash shift (CAIXAMOV): their numbering within
// the shift and the receipt of one movement.

#include "finance/cashshift.h"
#include "platform/text/currency.h"

#include <QByteArrayList>
#include <QDate>
#include <QDateTime>
#include <QStringList>

class Connection;

// The shift's highest sequence + 1 (1 for its first movement); gaps stay.
int nextMovementSequence(Connection& db, const ShiftKey& shift);

struct MovementReceipt {
    QString company, cnpj, phone;
    QDateTime now;
    Currency value;  // negative: money taken out
    QString destination;
    int feedLines = 7;
};

// The 40-column receipt, line by line.
QStringList movementReceiptLines(const MovementReceipt& receipt);
