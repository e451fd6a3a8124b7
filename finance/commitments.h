#pragma once
// Financial commitments of a range of due dates: the payables with nothing
// paid and the receivables with nothing received, with their totals.

#include "platform/text/currency.h"

#include <QDate>

class Connection;
class Dataset;

enum class Commitment { Payables, Receivables };

// Sets the query of `list` and opens it on the range (both ends included).
void openCommitments(Dataset& list, Commitment kind, const QDate& from, const QDate& to);

// The sum of the debits of the same rows.
Currency commitmentTotal(Connection& db, Commitment kind, const QDate& from, const QDate& to);
