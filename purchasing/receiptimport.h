#pragma once
// A supplier's NF-e made a new goods receipt: the supplier found by its
// whole CNPJ or CPF (letters kept, punctuation dropped) or registered (with
// its town), the header from the
// invoice's identification and totals, one line per item matched through the
// supplier's codes (PRODFOR) or the product's reference, the matched lines
// applied to their products at once. The whole import is one transaction: a
// failure anywhere leaves no supplier, town, header, line or product change.

#include "purchasing/receiptitems.h"
#include "purchasing/receiptkey.h"
#include "purchasing/receiptpayables.h"

#include <functional>

class Connection;
class TNFe;

struct InvoiceImportOptions {
    int company = 1;
    int unitDivisor = 1;  // UNITXML: every unit cost is divided by it
    // Series "888" names this system's own product codes.
    bool series888 = true;
    // Supplier codes are trimmed (and cut to 20 characters past 15).
    bool trimsSupplierCode = true;
    ProductUpdate update;
    // Called before each item (zero-based) is stored, inside the transaction.
    std::function<void(int item)> beforeItem;
};

struct ImportedReceipt {
    // The company already has this supplier's invoice: nothing was written.
    bool alreadyReceived = false;
    ReceiptKey key;
    QString supplierName;
    Currency productsTotal;  // vProd
    // The invoice's instalments, kept with the receipt and raised as payables
    // when it is saved complete.
    QList<ReceiptPayable> instalments;
    // Landed costs that could not be computed (left empty).
    QStringList failures;
};

// Throws, writing nothing, for an invoice without the issuer's CNPJ/CPF or
// addressed to a CNPJ/CPF other than the company's.
ImportedReceipt importSupplierInvoice(Connection& db, const TNFe& nfe, const InvoiceImportOptions& options);

// "99.999.999/9999-99".
QString formattedCnpj(const QString& digits);

// Copies the file into "importados" beside it and removes it; a file of that
// name already there is never overwritten: the file then stays where it was.
bool moveToImported(const QString& path);
