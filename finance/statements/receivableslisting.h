#pragma once
// The receivables listing: entries still to receive or received in a date
// range, optionally broken down by client, or only the received totals by
// payment form; 156-column pages of 66 lines.

#include "platform/text/currency.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariant>

#include <deque>
#include <memory>
#include <optional>

class Connection;
class Cursor;
class TextReport;

enum class ListingDate { Due, Issue, Payment, Execution };

struct ListingFilter {
    QDate from, to;
    ListingDate dateField = ListingDate::Due;
    bool received = false;  // "Recebidas", else "Receber"
    std::optional<int> city, company, client, paymentForm;
    bool formOfTheSale = false;  // "Original na venda"
    bool byClient = false;  // "Quebrar por Cliente"
    bool byPaymentDate = false;  // "Classificar por data de Recebimento"
};

struct ListingEntry {
    QDate due, issue, paid;
    int client = 0;
    QString name, cityName;
    int serviceOrder = 0, order = 0;
    QString invoice;
    Currency debit, credit;
    QVariant paymentForm;
};

// The rows of the listing in print order, of the chosen city only, read
// from the database as they are printed: the first page of a listing over a
// million entries comes without reading the rest.
class ListingEntries {
public:
    ListingEntries(Connection& db, const ListingFilter& filter);
    ~ListingEntries();
    ListingEntries(const ListingEntries&) = delete;
    ListingEntries& operator=(const ListingEntries&) = delete;

    // The next row; none after the last.
    std::optional<ListingEntry> next();

private:
    std::optional<ListingEntry> nextRead();

    std::optional<int> city_;
    bool byDueDateOnly_;
    std::unique_ptr<Cursor> cursor_;
    QList<QVariantList> batch_;
    qsizetype atRow_ = 0;
    std::deque<ListingEntry> sorted_;
    std::optional<ListingEntry> following_;
};

struct ListingHeading {
    QString company;
    QString paymentForm;  // the chosen form's name, or empty
    QDateTime printedAt;
};

void printReceivablesListing(TextReport& report, ListingEntries& entries, const ListingFilter& filter,
                             const ListingHeading& heading);

// Totals of the credits by payment form, in the order the forms first appear.
void printPaymentFormSummary(TextReport& report, Connection& db, ListingEntries& entries, const ListingFilter& filter,
                             const ListingHeading& heading);
