#pragma once
// Renegotiation of a client's receivables: a dated copy of the entries in
// RENEGOCIA, its balance, and the undo that brings the copied entries of one
// date back. Each change runs in one transaction.

#include "platform/db/sqlvalue.h"

#include <QDate>

class Connection;

// ModoRenegociacao: "S" the client's whole debt in the company, "N" one
// document, "V" only view, "X" no current entry (only view).
enum class RenegotiationMode { Whole, Document, View, NoEntry };
RenegotiationMode renegotiationMode(const QString& code);
// Only "S" and "N" copy anything.
bool copiesEntries(RenegotiationMode mode);

// The current entry of the client account: what is renegotiated.
struct RenegotiationSubject {
    int company = 0;
    int client = 0;
    int document = 0;
};

// Today's copy of the entries, paid ones included; a payment date before
// 2010 is copied empty. The table keeps one copy per entry, so an earlier
// copy of an entry is replaced.
void copyForRenegotiation(Connection& db, RenegotiationMode mode, const RenegotiationSubject& subject, QDate today);

// Debit minus credit of the copies: "S" today's of the client, "N" the
// document's of every date.
Currency renegotiationBalance(Connection& db, RenegotiationMode mode, const RenegotiationSubject& subject, QDate today);

// The copies the screen lists, in account order, and their parameters.
QString renegotiationListSql(RenegotiationMode mode);
Params renegotiationListParams(RenegotiationMode mode, const RenegotiationSubject& subject, QDate today);

// Brings back the copies of `date` (of `document` only, when given) whose
// entries are no longer in RECEBER, and the debit of those the plan settled
// at what was received, removes the unpaid instalments the plan wrote on
// that date and deletes the copies. Answers false, changing
// nothing, when one of those instalments already has a payment.
bool undoRenegotiation(Connection& db, int client, QDate date, const QVariant& document = {});
