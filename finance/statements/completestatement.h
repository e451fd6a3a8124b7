#pragma once
// The complete client statement: for each chosen client the balance carried
// from before the period, the period's entries with a running balance, the
// products of each sale (or the service order it came from) and a summary,
// on 156-column pages of 66 lines.

#include "finance/statements/clientstatement.h"

#include <QDateTime>

struct CompleteFilter {
    QDate from, to;
    std::optional<int> company, client;
    StatementOrder order = StatementOrder::Sale;
    StatementDate dateField = StatementDate::Entry;
    int billingKind = 0;  // CLI_TIPOVENDA 1, 2 or 3; 0 all
    bool byCode = false;  // clients by code, else by name
};

struct CompleteEntry {
    int client = 0;
    QString name;
    bool sendsStatement = false;  // CLI_ENVIACONTA "S": chosen at first
    int company = 0, document = 0, serviceOrder = 0, parent = 0, order = 0;
    QString notes, invoice;
    QDate due, entryDate, paid;
    Currency debit, credit;
};

// The period's entries in client order; by due date, a payment row shows its
// payment date as its entry date.
QList<CompleteEntry> completeStatementEntries(Connection& db, const CompleteFilter& filter);

struct StatementClient {
    int code = 0;
    QString name;
    bool chosen = false;
};

// The clients of the entries, in their order, chosen as their register says.
QList<StatementClient> statementClients(const QList<CompleteEntry>& entries);

// "Ignorar saldo zero": the clients whose carried balance and entries end at
// exactly nothing.
void dropSettledClients(Connection& db, QList<StatementClient>& clients, const QList<CompleteEntry>& entries,
                        const CompleteFilter& filter);

struct StatementItem {
    QString product;
    Currency quantity, unitPrice, total;
};

// The items of an entry's sales document.
QList<StatementItem> documentItems(Connection& db, int company, int document);

struct CompleteLayout {
    bool clientPerPage = false;
    bool withoutProducts = false;
    bool withoutSummary = false;
};

struct CompanyHeading {
    QString description, address, district, telephone, email;
    QDateTime printedAt;
};

// Prints the chosen clients; `page` carries the page numbers on from earlier
// prints of the run.
void printCompleteStatement(TextReport& report, Connection& db, const QList<CompleteEntry>& entries,
                            const QList<StatementClient>& clients, const CompleteFilter& filter,
                            const CompleteLayout& layout, const CompanyHeading& heading, int& page);
