#pragma once
// The simple client statement: the receivables of a period by client, each
// client's block opening with the balance carried from before the period and
// a running balance after each entry, on 156-column pages of 66 lines.

#include "platform/db/sqlvalue.h"
#include "platform/text/currency.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

#include <deque>
#include <memory>
#include <optional>

class Connection;
class Cursor;
class TextReport;

enum class StatementOrder { Sale, Due };  // "Ordenar por": "Venda" or "Vencimento"
enum class StatementDate { Due, Entry, Payment };  // "Filtrar pela data de "

struct StatementFilter {
    QDate from, to;
    std::optional<int> city, company, paymentForm, client;
    StatementOrder order = StatementOrder::Sale;
    StatementDate dateField = StatementDate::Entry;
    bool advanceCredits = false;  // "Com Créditos Antecipados": no balance columns
    bool omitPaid = true;
    bool billedOnly = false;
};

struct StatementEntry {
    int client = 0;
    QString name;
    int city = 0;
    QDate due, entryDate, paid;
    QString invoice;  // CTR_BANCO
    int order = 0;  // HIS_CODIGO
    Currency debit, credit;
    QString bankNumber;
    bool carriedOnly = false;  // a client with an old debt and no entry in the period
};

// The entries to print in client order (with a placeholder for each client
// who owes from before the period and has none in it), of the chosen city,
// read client by client as they are printed: the first page of a statement
// over a million entries comes without reading the rest. Entries whose
// client is missing from the register come last.
class StatementEntries {
public:
    StatementEntries(Connection& db, const StatementFilter& filter);
    ~StatementEntries();
    StatementEntries(const StatementEntries&) = delete;
    StatementEntries& operator=(const StatementEntries&) = delete;

    // The next entry; none after the last.
    std::optional<StatementEntry> next();

private:
    struct Client {
        int code = 0;
        QString name;
        int city = 0;
    };
    std::optional<Client> nextClient();
    std::optional<Client> nextRegisteredClient();
    void readEntries(const Client& client);

    Connection& db_;
    StatementFilter filter_;
    QString entriesSql_;
    Params entryParams_;
    std::unique_ptr<Cursor> clients_;
    QList<QVariantList> clientRows_;
    qsizetype atClient_ = 0;
    std::deque<Client> sameName_;
    std::optional<Client> followingClient_;
    std::optional<QList<int>> missingClients_;
    std::deque<StatementEntry> entries_;
};

struct StatementHeading {
    QString company;  // the first line's text
    QDateTime printedAt;
};

// What the client owed before the period: by entry date ("Venda") or by due
// date ("Vencimento").
Currency carriedBalance(Connection& db, int client, QDate from, StatementOrder order);

// Prints the statement; `page` carries the page numbers on from earlier
// prints of the run.
void printClientStatement(TextReport& report, Connection& db, StatementEntries& entries, const StatementFilter& filter,
                          const StatementHeading& heading, int& page);
