#pragma once
// What saving a goods receipt writes besides its header: the new sale prices
// of its products and its payables. Each call is one transaction, or part of
// the caller's when one is open, so a save writes them together. Every
// payable takes its entry number from the generator PAGLCTO (the company's
// counter EMP_PAGAR is advanced too), so two terminals never collide, and
// the supplier's balance is recomputed in the same transaction.

#include "platform/text/currency.h"
#include "purchasing/receiptvariant.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

class Connection;
struct ReceiptKey;

// How the payment form's FPG_CREDITO settles a receipt: "S" paid at once,
// "N" owed, "C" no payables at all.
enum class Settlement { Paid, Owed, NoCash };
Settlement settlementOf(const QString& credit);

// Copies each line's cost (its landed cost when it has one, or always its unit
// value, keeping the previous cost), price, margin and term price into its
// product.
void applyReceiptPrices(Connection& db, const ReceiptKey& key, SavedPrices which = SavedPrices::LandedCostAndPrices);

struct ReceiptPayable {
    QDate due;
    Currency amount;
    QString document;  // CTP_CHEQUE
};

// Header values every payable of the receipt carries.
struct PayableHeader {
    QDateTime invoiceDate;  // COM_DATA: CTP_DATA, and the payment date when paid
    QString account;  // COM_SUBCATEG
    Settlement settlement = Settlement::Owed;
    // Where a payable has no due date of its own (an invoice without a
    // payment section, an empty "Vencimento"): the day the goods came in;
    // the invoice's day when that is empty too.
    QDate receivedOn;
    QDate dueWhenNone() const { return receivedOn.isValid() ? receivedOn : invoiceDate.date(); }
};

// Stores the payables (nothing for "C"); answers their entry numbers.
QList<int> addReceiptPayables(Connection& db, const ReceiptKey& key, const PayableHeader& header,
                              const QList<ReceiptPayable>& payables);

// The imported invoice's instalments, kept with the receipt (in place of
// any kept before) until a complete save raises them.
void keepImportedInstalments(Connection& db, const ReceiptKey& key, const QList<ReceiptPayable>& instalments);
// Raises the kept instalments as payables (nothing for "C") and forgets them.
void raiseImportedInstalments(Connection& db, const ReceiptKey& key, const PayableHeader& header);
void forgetImportedInstalments(Connection& db, const ReceiptKey& key);

// Marks every open payable of the receipt paid on the invoice date ("S");
// a payable paid in part or whole keeps its payment.
void markReceiptPayables(Connection& db, const ReceiptKey& key, const PayableHeader& header);

int receiptPayableCount(Connection& db, const ReceiptKey& key);
// The sum of the receipt's payables (CTP_DEBITO).
Currency receiptPayablesTotal(Connection& db, const ReceiptKey& key);

// Deletes the receipt's payables, within the caller's transaction. A payable
// already paid (CTP_DTPG or CTP_CREDITO set) is never deleted with its
// receipt: PaidReceivablesRefusal names it, and its payment is undone in the
// payables first.
void deleteReceiptPayables(Connection& db, const ReceiptKey& key);

// A fresh payable entry number.
int nextPayableNumber(Connection& db);

// The receipt's payables condition on PAGAR, with the parameters of ReceiptKey.
QString payablesCondition();
