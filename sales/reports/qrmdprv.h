#pragma once
// TQRMDprv: the analytic products-sold report, A4 landscape: sales per date,
// product and client with cost, gross profit and margin, the rows kept by
// the margin threshold, and the period's sums of the rows printed.

#include "platform/db/sqlvalue.h"
#include "platform/report/report.h"

#include <QDate>
#include <QDateTime>
#include <optional>

struct PageModel;

struct AnalyticHeading {
    QString client;  // trimmed CLI_NOME when a client code was typed, else empty
    QString salesperson, brand;  // empty: none chosen
    QString company;  // the company header text
    QDate from, to;
    QDateTime now;
};

// Whether a row of margin `rowMargin` prints: every row without a threshold
// above 0; with "Exibir" (`below`) only margins below it; with "Não exibir"
// every margin but those below it.
bool marginPrints(Currency rowMargin, std::optional<Currency> threshold, bool below);

class TQRMDprv {
public:
    // `qryitped`: the analytic selection.
    TQRMDprv(const AnalyticHeading& heading, const ResultSet& qryitped, std::optional<Currency> threshold, bool below);

    PageModel pages();

    Report QuickRep1;

private:
    bool detailBeforePrint(ReportBand& band);

    const ResultSet& rows_;
    std::optional<Currency> threshold_;
    bool below_;
    int row_ = 0;
    Currency total_, cost_, profit_, discount_;
};
