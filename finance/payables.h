#pragma once
// Rules of the supplier payables account (PAGAR): what a new entry starts
// with, what a save stamps on it, and which terminals may work on it.

#include <QDate>
#include <QString>
#include <optional>
#include <stdexcept>

class Connection;
class Dataset;

// The cash shift a payment is stamped with (the terminal's current one).
struct ShiftStamp {
    QDate date;
    int cashier = 0;
    int shift = 0;
};

// The current shift of the data module's tblcaixa, when it stands on one.
std::optional<ShiftStamp> currentShift(const Dataset& caixa);

// Terminals above 100 work without a shift; the others need one opened today.
bool mayWorkOnPayables(int terminal, const std::optional<ShiftStamp>& shift, const QDate& today);

// The values of a new entry: a placeholder number, not paid with the cash,
// and today in its three dates for a current-account supplier (type "C").
void startPayable(Dataset& payable, bool currentAccountSupplier, const QDate& today);

// The payment date that the paid amount gives an entry, on every screen that
// writes one: nothing paid leaves the entry open, with no payment date (a
// payment taken back to 0 is no payment on its old date); an amount paid
// without a date (or with one before 2000) is dated today.
void stampPaymentDate(Dataset& payable, const QDate& today);

// What "Gravar" writes before the post: the payment date as above; a
// payment dated on the shift's day takes the shift; a new entry takes the
// supplier, today as its creation date, the next number of the generator and
// the shift whatever its payment date.
void stampPayable(Dataset& payable, Connection& db, bool inserting, int supplier, int terminal,
                  const std::optional<ShiftStamp>& shift, const QDate& today);

// A payable this screen read unpaid that another terminal paid since (both
// "Baixar Conta" at once): saving over it would move that payment here while
// both drawers paid it out. Nothing is written; the message names the entry.
class PayablePaidElsewhere : public std::runtime_error {
public:
    explicit PayablePaidElsewhere(const QString& message) : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromStdString(what()); }
};

// Reads the entry being saved again under lock, inside the save's
// transaction, and throws PayablePaidElsewhere when it carries a payment the
// screen did not read. A new entry, or one read paid already, passes.
void refusePaidSinceRead(Connection& db, const Dataset& payable);
