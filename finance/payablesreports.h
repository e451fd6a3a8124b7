#pragma once
// The supplier statement and the payables listings ("Analítico" and
// "Sintético"). Entries of current-account suppliers (type "C") are never
// listed.

#include "platform/text/currency.h"

#include <QDate>
#include <QList>
#include <optional>

class Connection;
struct PageModel;

struct PayableLine {
    QDate vencto, data, dtpg;
    QString cheque, banco, nota, supplier, company, remarks;
    Currency debito, credito, saldo;
};

struct StatementInput {
    int supplier = 0;
    QDate from, to;
    std::optional<int> company;
};

// Entries due in the period, of existing companies and suppliers.
QList<PayableLine> supplierStatement(Connection& db, const StatementInput& input);

struct SupplierStatementHeading {
    QString company;  // the chosen company's name, or company 1's + " Todas"
    QString phone;
    QString supplier;
    bool companyChosen = false;  // then no balance column, and the totals
};

PageModel statementPages(const QList<PayableLine>& lines, const SupplierStatementHeading& heading);

enum class Classification { APagar, Pagos, Lancamentos };

struct ListingInput {
    QDate from, to;
    std::optional<int> company;
    std::optional<int> supplier;
    Classification classification = Classification::APagar;
};

QList<PayableLine> payablesListing(Connection& db, const ListingInput& input);

struct SupplierTotal {
    QString category, supplier;
    Currency credito, debito;
};

// Paid in the period, by category and supplier.
QList<SupplierTotal> payablesByCategory(Connection& db, const ListingInput& input);

struct ListingHeading {
    QString company;  // the chosen company's name, or company 1's + " - Todas"
    Classification classification = Classification::APagar;
    QDate from, to;
};

PageModel listingPages(const QList<PayableLine>& lines, const ListingHeading& heading);  // TQRMDcheq1
PageModel categoryPages(const QList<SupplierTotal>& totals, const ListingHeading& heading);  // TQRMDcheq3
