#pragma once
// The day-by-day cash flow of a period: money received and paid on each day
// ("Saldo Realizado") and money due to be received and paid ("Saldo a
// Realizar"). A figure never fed for a day stays empty and counts as 0.

#include "platform/text/currency.h"

#include <QDate>
#include <QList>
#include <optional>

class Connection;
struct PageModel;

struct CashFlowDay {
    QDate date;
    std::optional<Currency> receber, pagar, saldo, areceber, apagar, saldoa;
};

// By date. Receivables of a finance company are left out.
QList<CashFlowDay> buildCashFlow(Connection& db, const QDate& from, const QDate& to);

// TQRMDfluxo: landscape, with the accumulated balances and the column totals.
PageModel cashFlowPages(const QList<CashFlowDay>& days, const QString& company, const QDate& from, const QDate& to);
