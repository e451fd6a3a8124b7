#pragma once
// The prints of the client account from its current entry: the payment
// receipt in the layout the settings choose (gRecibo, gBobinaM) and the
// statement on the receipt printer.

#include "platform/text/currency.h"

#include <QDate>

class Dataset;
class QWidget;

struct PaymentReceipt {
    enum class Source { OwnCredit, TypedAmount, PickedDate };
    Source source = Source::OwnCredit;
    Currency amount;  // received, and printed
    Currency balance;  // the entry's balance when the money came in
    QDate pickedDate;  // the date picked in the payments panel
};

// `receivables` stands on the entry; the text prints leave it on the last
// entry. Throws std::runtime_error when the printer port fails.
void printPaymentReceipt(Dataset& receivables, const QString& caption, const PaymentReceipt& receipt, QWidget* parent);
void printAccountStatement(Dataset& receivables, const QString& caption);
