#pragma once
// The monthly financial summary: per month and payment form, sales,
// purchases, money received and money paid.

#include "platform/text/currency.h"

#include <QDate>
#include <QList>
#include <optional>

class Connection;
struct PageModel;

struct SummaryLine {
    QString ano, mes, description;  // "0000", "00"
    std::optional<Currency> vendas, compras, recebidos, pagos;
};

struct SummaryInput {
    QDate from, to;
    std::optional<int> company;  // all companies when empty
    // Where a payment with no purchase form is filed (the first payment form).
    QString firstForm;
};

// By year, month and description. A second figure for the same month and
// description is added to the first line of that description.
QList<SummaryLine> buildMonthlySummary(Connection& db, const SummaryInput& input);

// Tfrmresfinrel: a group per month with its totals and results.
PageModel monthlySummaryPages(const QList<SummaryLine>& lines, const QString& company, const QDate& from,
                              const QDate& to);
