#pragma once
// The client account inquiry: every client (the walk-in client never) with
// an open balance over the entries of a period, with debits, credits, the
// telephone and the last payment, and the block flag the operator toggles.

#include "platform/text/currency.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

class Connection;

struct InquiryFilter {
    std::optional<int> client;
    QString name;  // part of the name, when no client code
    QDate from, to;
    bool bySaleDate = false;  // CTR_DATA, else CTR_VENCTO
    bool onlyBlocked = false;
    bool includeBlocked = false;
    bool ignoreLaterPayments = false;  // list clients who paid after the end date too
    int billingKind = 0;  // CLI_TIPOVENDA 1, 2 or 3; 0 all
    bool byCode = false;  // else by name
};

struct InquiryRow {
    int code = 0;
    QString name;
    Currency debits, credits, balance;
    QString telephone;
    QDate lastPayment;  // invalid when none
    bool blocked = false;
};

QList<InquiryRow> inquireAccounts(Connection& db, const InquiryFilter& filter);

// Writes CLI_SITUACAO "S" or "N".
void setClientBlocked(Connection& db, int client, bool blocked);

// The client's payments counting the renegotiated debts.
Currency paymentsWithRenegotiations(Connection& db, int client, Currency credits);
