#pragma once
// The closing of one cashier's shift on one date, across terminals: sales by
// payment form, receipts, supplier payments from the cash, the withdrawals
// and entries, totals by payment form and the cash total.

#include "platform/text/currency.h"

#include <QByteArrayList>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QStringList>
#include <utility>

class Connection;
struct PageModel;

struct ClosingShift {
    int terminal = 0;
    QString cashierName;
    Currency opening;
};

// A sale or receipt line summed by payment form.
struct ClosingFormLine {
    QString somaRel;  // FPG_SOMAREL: "S" = money in the drawer
    QString credito;  // FPG_CREDITO ("C": brings no money), sales only
    QString description;
    Currency total;
    QString client;  // receipts only
};

struct ClosingPayment {
    QString supplier;
    Currency value;
    QString remarks;
};

struct ClosingMovement {
    QString destination;
    Currency value;
};

struct CashClosing {
    QDate date;
    int cashier = 0;
    int shift = 0;
    QList<ClosingShift> shifts;  // by terminal
    QList<ClosingFormLine> sales, receipts;
    QList<ClosingPayment> payments;
    QList<ClosingMovement> movements;  // from the highest value down
    QList<std::pair<QString, Currency>> totalsByForm;  // sales, then receipts, merged by description

    Currency salesTotal() const;  // forms that bring money
    Currency receiptsTotal() const;  // money in the drawer only
    Currency paymentsTotal() const;
    Currency cashTotal(Currency opening) const;
};

CashClosing loadCashClosing(Connection& db, const QDate& date, int cashier, int shift);

// The condensed-print start COMPACTA chooses (none for 0 or an unknown value).
QByteArrayList closingRollStart(int compacta);
// The 49-column roll text, the first shift's opening cash.
QStringList closingRollLines(const CashClosing& closing, const QString& company, const QDateTime& now);
// The A4 report "Caixa", one block per shift row.
PageModel closingPages(const CashClosing& closing, const QString& company);
