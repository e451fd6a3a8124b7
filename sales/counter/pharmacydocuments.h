#pragma once
// The pharmacy document browser without a window: its list and selections,
// the word a privileged user types over an invoiced document, and its
// deletions. Each deletion is one transaction: a failure leaves every row
// and every stock as it was.

#include <QString>

class Connection;
struct DocumentListQuery;

// Every column of the document with its NF-e row, the service order's
// equipment, the payment form's FPG_CREDITO and the supplier's name.
DocumentListQuery pharmacyDocumentList();
// The opening list: quotes, orders and returns, newest first.
QString pharmacyOpeningListSql();

// The privileged user's answer over an invoiced document: KIEQHVIK, in any
// case and between blanks.
bool reopeningWordGiven(const QString& answer);

// The whole document on the data module's connection: an order's stock back
// by the write-off's rules (not for kind "A"), then its items, ingredient
// lines, lots, payments, instalments, receivables and header. False when the
// document is not there; PaidReceivablesRefusal, changing nothing, when
// money was received on the receivables.
bool deletePharmacyDocument(int empresa, int numero);

// The document's line `item` of `produto`, with its ingredient lines; for an
// order its stock back by the write-off's rules. Totals, commission and
// receivables stay as they are. Other lines of the product stay.
void deletePharmacyItem(Connection& db, int empresa, int numero, int produto, int item);
