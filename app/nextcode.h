#pragma once
// New codes taken as "the highest plus one" (customers, suppliers, cities,
// items of a document...). The code is read inside the transaction that
// inserts the row, and when another terminal took the same code first the
// insert is tried again with the next one instead of failing. Terminals that
// collide wait a moment of their own (a few milliseconds) before they try
// again, so that several numbering at once do not keep meeting.

#include "platform/db/sqlvalue.h"

#include <functional>

class Connection;

struct NextCodeQuery {
    QString table;  // plain identifiers only
    QString codeColumn;
    QString condition;  // optional, limits the codes counted: "emp_codigo = :emp"
    Params params;  // parameters of `condition`
    // Optional: a select of the last code ever given, kept where the rows
    // may be deleted, so that a deleted row's code is never given again.
    QString lastGiven;
};

// Calls `insert` with the transaction's connection and a free code, commits,
// and answers the code. Called inside a transaction of the caller, it joins
// it: the caller commits. Other failures, or too many collisions, are thrown.
int insertWithNextCode(Connection& db, const NextCodeQuery& query,
                       const std::function<void(Connection&, int code)>& insert, int attempts = 200);
