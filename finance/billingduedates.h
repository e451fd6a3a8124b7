#pragma once
// The billing due-date change of the "PGM" chooser: each client's purchases
// of a period fall due together, 31 days after the first one plus half the
// span of the purchases, with a boleto number made of that date and the
// client's code. Entries with a boleto number or kept out of billing
// (CTR_MUDAVENCFAT) are left as they are, and so is client 1.

#include <QDate>
#include <QString>

class Connection;

QDate billingDueDate(QDate firstPurchase, QDate lastPurchase);

// "ddmmyy" + the client code in five digits.
QString billingBoletoNumber(QDate dueDate, int client);

// Runs the change over purchases dated `from` to `to`, in one transaction.
void moveBillingDueDates(Connection& db, QDate from, QDate to);
