#pragma once
// Financial commitments of a range of due dates: the payables and the
// receivables still open, each listed and totalled by what is still owed on
// it, so an entry paid in part shows its rest.

#include "platform/text/currency.h"

#include <QDate>

class Connection;
class Dataset;

enum class Commitment { Payables, Receivables };

// Sets the query of `list` and opens it on the range (both ends included).
void openCommitments(Dataset& list, Commitment kind, const QDate& from, const QDate& to);

// The sum of what is still owed on the same rows.
Currency commitmentTotal(Connection& db, Commitment kind, const QDate& from, const QDate& to);
