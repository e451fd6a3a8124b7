#pragma once
// A goods receipt's header and the totals read back from its lines.

#include "platform/text/currency.h"
#include "purchasing/receiptkey.h"

#include <QList>

class Connection;

bool receiptExists(Connection& db, const ReceiptKey& key);
// A new header with the key and zero discount, taxes, freight and expenses;
// like every new header it is incomplete.
void createReceipt(Connection& db, const ReceiptKey& key);

// A receipt is incomplete from the creation of its header until a save has
// written its prices and payables (or found that its payment form takes
// none): its stock moves line by line before that.
void markReceiptWhole(Connection& db, const ReceiptKey& key);
// A line of a receipt saved whole changed its stock or values: incomplete
// again until the next whole save.
void markReceiptIncomplete(Connection& db, const ReceiptKey& key);
bool receiptIncomplete(Connection& db, const ReceiptKey& key);
struct IncompleteReceipt {
    ReceiptKey key;
    QString supplierName;
};
// Every incomplete receipt, the oldest first.
QList<IncompleteReceipt> incompleteReceipts(Connection& db);
// What the receipt screens show of them: empty when there is none.
QString incompleteReceiptsNotice(const QList<IncompleteReceipt>& receipts);
// Sum of the lines' totals.
Currency receiptProductsTotal(Connection& db, const ReceiptKey& key);
// The same once the line (`product`, `item`) holds `lineTotal`: a line not
// stored yet adds it, a stored one is counted with it instead.
Currency receiptProductsTotalWith(Connection& db, const ReceiptKey& key, int product, int item, Currency lineTotal);
int receiptItemCount(Connection& db, const ReceiptKey& key);
// The receipt's highest line number plus one: a new line never takes over
// another line's row.
int nextReceiptItemNumber(Connection& db, const ReceiptKey& key);

// The header values a reopened receipt gets again from its lines.
struct ReceiptTaxes {
    Currency productsTotal, ipi, substitutionBase, icms, substitutionIcms;
};
ReceiptTaxes receiptTaxes(Connection& db, const ReceiptKey& key);

// What the invoice comes to: IPI + products + freight + expenses +
// substitution ICMS - discount.
Currency invoiceTotal(Currency ipi, Currency products, Currency freight, Currency otherExpenses,
                      Currency substitutionIcms, Currency discount);
