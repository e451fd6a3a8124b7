#pragma once
// The lines of a goods receipt and what they do to their products. A line
// is applied to its product the moment it is committed (a purchase order's
// lines when their receipt is saved), and only once: cost, weighted
// average cost, last purchase, stock, tax fields, bar code, the components
// of a produced product and the supplier's code in PRODFOR. Each operation
// (committing, deleting a line or a receipt, splitting a line) is one
// transaction: a failure leaves lines, products and payables as they were.
// Stock moves by relative updates, so two terminals receiving the same
// product both count.

#include "platform/text/currency.h"

#include <QDateTime>
#include <QStringList>
#include <QVariantMap>

class Connection;
struct ReceiptKey;

// One line as the screen holds it: ITENSCOMPRA columns by upper-case name.
using ReceiptLine = QVariantMap;

// The header values the product update reads.
struct ReceiptHeaderValues {
    Currency freight;  // COM_FRETE
    Currency otherExpenses;  // COM_OUTRAS
    QDateTime invoiceDate;  // COM_DATA
};

// How a line changes its product beyond cost and stock.
struct ProductUpdate {
    bool costLessDiscount = true;  // the landed cost takes the line's discount off
    bool activatesProduct = true;  // ATIVO "N" and the invoice's bar code
};

// Stores the line (a new one, or the stored one with its product and number)
// and applies it to its product, an edited line by its change of quantity.
// Answers the calculation failures met (the cost they concern is left as it
// was); the line is committed all the same.
QStringList commitReceiptLine(Connection& db, const ReceiptKey& key, const ReceiptLine& line,
                              const ReceiptHeaderValues& header, const ProductUpdate& update = {});

// Applies the receipt's lines that wait for their receipt to be saved (the
// lines a purchase order prepared), each once, within the caller's
// transaction when one is open. Answers the calculation failures met.
QStringList applyWaitingReceiptLines(Connection& db, const ReceiptKey& key, const ReceiptHeaderValues& header,
                                     const ProductUpdate& update = {});

// Within the caller's transaction: stores a new line and, unless it is a
// placeholder, applies it to its product; `base` is the products total its
// landed cost is shared by. Answers the calculation failures met.
QStringList addReceiptLine(Connection& db, const ReceiptKey& key, const ReceiptLine& line, Currency base,
                           const ReceiptHeaderValues& header, const ProductUpdate& update = {});

// Gives back the stock the line added and deletes it; false when there is no
// such line.
bool deleteReceiptLine(Connection& db, const ReceiptKey& key, int product, int item);

// Gives back the stock of every line, deletes lines, payables and header,
// and recomputes the supplier's balance. Payables already paid refuse it all
// (PaidReceivablesRefusal).
void deleteReceipt(Connection& db, const ReceiptKey& key);

// Replaces a line by `parts` (each a line of its own product): the replaced
// line's stock goes back and every part is numbered and applied.
void splitReceiptLine(Connection& db, const ReceiptKey& key, int product, int item, const QList<ReceiptLine>& parts,
                      const ReceiptHeaderValues& header, const ProductUpdate& update = {});

// A placeholder line (an imported line with no product yet) takes `product`
// with its description, margin and prices, and is applied to it.
void replacePlaceholderProduct(Connection& db, const ReceiptKey& key, int placeholder, int item, int product,
                               const ReceiptHeaderValues& header, const ProductUpdate& update = {});

// Makes a new product of a placeholder line and applies the line to it;
// answers its code: the highest code plus one, or, on series "888", the
// line's own code. A line without a bar code (or "SEM GTIN") gives the
// product the internal one of `now`, or the next free one after it.
// `simples`: the company is in Simples Nacional; `group`: the product's
// group. `keepBarcode`: the product takes the line's bar code as it is (blank
// or "SEM GTIN" too) and the next code on every series.
int registerPlaceholderProduct(Connection& db, const ReceiptKey& key, int placeholder, int item,
                               const ReceiptHeaderValues& header, const QDateTime& now, bool simples, int group,
                               bool keepBarcode = false, const ProductUpdate& update = {});

// Placeholder codes begin "99999".
bool isPlaceholderProduct(int product);
