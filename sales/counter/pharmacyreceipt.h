#pragma once
// The pharmacy document browser's 40-column receipt of a document already
// saved: the company heading, the customer, the items on two lines each, the
// totals and payments, a signature line, the notes and the on-account
// instalments two to a line. Plain lines; the caller writes them as the
// receipt printer takes them (receiptBytes).

#include <QDate>
#include <QStringList>

struct OrderPrintData;

// `today` stands for due dates of before 2010 and decides whether a lone
// instalment is listed.
QStringList pharmacyReceiptLines(const OrderPrintData& document, QDate today);
