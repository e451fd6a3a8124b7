#pragma once
// The monthly financial summary: per month and payment form, sales,
// purchases, money received and money paid.

#include "platform/db/backgroundreading.h"
#include "platform/text/currency.h"

#include <QDate>
#include <QList>
#include <optional>
#include <vector>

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

// The four sums of the period by month and form as read.
struct SummarySums {
    QList<QVariantList> sales, purchases, received, paid;
};

// The four sums read into `sums`, each on the connection it is given: on
// connections of their own they are read at the same time.
std::vector<Reading> monthlySummaryReadings(const SummaryInput& input, SummarySums& sums);

// By year, month and description. A second figure for the same month and
// description is added to the first line of that description.
QList<SummaryLine> monthlySummaryLines(const SummarySums& sums, const SummaryInput& input);
QList<SummaryLine> buildMonthlySummary(Connection& db, const SummaryInput& input);

// Tfrmresfinrel: a group per month with its totals and results.
PageModel monthlySummaryPages(const QList<SummaryLine>& lines, const QString& company, const QDate& from,
                              const QDate& to);
