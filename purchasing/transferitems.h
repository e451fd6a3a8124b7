#pragma once
// Items and totals of a transfer document, written as they are entered.

#include "platform/text/currency.h"

#include <QString>
#include <optional>

class Connection;

struct TransferLine {
    int company = 0;
    int number = 0;
    int item = 0;  // ITE_ITEM
    int product = 0;
    QString description;
    Currency quantity, price;
    Currency commission;  // rate
    std::optional<QString> cfop;  // nothing: left as it is
    std::optional<QString> complement;  // nothing: left as it is
};

// Writes the item (a new row, or the row of that product and item number)
// with its amounts and taxes from the product; answers the item total.
Currency postTransferLine(Connection& db, const TransferLine& line);

struct TransferTotals {
    int items = 0;
    Currency total, baseIcms, icms;
};

// The sums of the document's items, written on its header (the ICMS base and
// ICMS as 0 under the Simples Nacional, `simples` "1").
TransferTotals refreshTransferTotals(Connection& db, int company, int number, const QString& simples);

int transferItemCount(Connection& db, int company, int number);

// Removes one item of the document.
void deleteTransferLine(Connection& db, int company, int number, int product, int item);

// A document loaded again: its items numbered by their order, each taking
// its product's fixed complement and its group's CFOP (else the header's).
void renumberTransferItems(Connection& db, int company, int number, const QString& headerCfop);

// The next free item number of the document.
int nextTransferItem(Connection& db, int company, int number);
