#pragma once
// Money already received is never deleted. A sales document's receivables
// may go when the document is reversed, reopened or its receivables are
// written again, but not what a customer paid on them: such an action is
// refused with a message that names each entry, and changes nothing.

#include "platform/text/currency.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <stdexcept>

class Connection;
class Dataset;

// Whether a payment in a form of this kind (its FPG_CREDITO) is money: paid
// at once ("S") or owed on account ("N"), it enters the cash or makes a
// receivable. A form "Sem Caixa" ("C": goods handed over on approval, or any
// other that does neither) takes no money, so its payment lines and
// instalments hold none: a sale taken up again pays them afresh.
bool formTakesMoney(const QString& fpgCredito);
// The same test as an SQL condition on the form's FPG_CREDITO column `column`.
QString formTakesMoneySql(const QString& column);

// An action that would delete money already received; the message names it.
class PaidReceivablesRefusal : public std::runtime_error {
public:
    explicit PaidReceivablesRefusal(const QString& message) : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromStdString(what()); }
};

// Entries that carry money received: one line each naming it
// ("Lcto 12, venc. 10/01/2027, valor 50,00, pago 20,00"), and their debits.
struct PaidReceivables {
    QStringList lines;
    Currency debit;
    bool isEmpty() const { return lines.isEmpty(); }
};

// Every receivable of the service order paid in part or whole (CTR_CREDITO
// not 0 or CTR_PGTO set): a closing keeps them all.
PaidReceivables paidOnServiceOrder(Connection& db, int company, int order);

// What counts as received on a sales document. By default the entries its
// own closing wrote already settled (a form that settles at once, the down
// payment, the customer's instalments a financing party pays) are the sale's
// own payment, which goes and comes back with the sale: they do not count.
// A shop that reverses no sale with any money on it counts them too.
enum class ReceivedScope { BeyondTheSale, AnyPayment };

// What was received on the sales document: its receivables paid in part or
// whole, and its entries kept apart as received (RECEBIDO).
PaidReceivables receivedOnDocument(Connection& db, int company, int number,
                                   ReceivedScope scope = ReceivedScope::BeyondTheSale);

// Throws PaidReceivablesRefusal naming what was received on the document.
void refuseReceivedOnDocument(Connection& db, int company, int number,
                              ReceivedScope scope = ReceivedScope::BeyondTheSale);

// The form the sale itself gave an entry, as an SQL expression over RECEBER
// aliased `r`: the counter's instalment line of the order its CTR_TITULAR
// names, a quote's payment line of its CTR_ORDEM, else the document's form.
// The entry's own FPG_CODIGO cannot tell: paying it later in the customer's
// account writes there the form it was paid with.
QString saleFormOfReceivable();

// The condition, over RECEBER aliased `r`, of an entry that carries money
// received beyond its sale's own payment (as ReceivedScope::BeyondTheSale
// counts it): what a shift took in as a receipt.
QString receivedBeyondTheSale();

// Whether the document's receivables may go: when money was received on
// them the operator is told what, and they may not.
bool receivablesMayGo(Connection& db, int company, int number, ReceivedScope scope = ReceivedScope::BeyondTheSale);

// Deletes the document's receivables, in the caller's transaction: throws
// PaidReceivablesRefusal, deleting nothing, when money was received on them.
void deleteDocumentReceivables(Connection& db, int company, int number);

// Money paid to a supplier is never deleted either. Throws
// PaidReceivablesRefusal naming the payables (PAGAR) that `condition`, the
// caller's fixed SQL condition with its `params`, selects and that were paid
// in part or whole (CTP_CREDITO not 0 or CTP_DTPG set).
void refusePaidPayables(Connection& db, const QString& condition, const QVariantMap& params);

// One entry of RECEBER or PAGAR as the account screens show it.
struct LedgerEntry {
    QVariant number;  // CTR_LCTO or CTP_LCTO
    QDate due;
    Currency debit, credit;
    bool paymentDated = false;  // CTR_PGTO or CTP_DTPG set
};

// The current row of an account screen's entries.
enum class Ledger { Receivables, Payables };
LedgerEntry currentEntry(const Dataset& entries, Ledger ledger);

// The question asked before deleting one entry by hand: an entry with money
// paid on it is named first, as going with it.
QString deletionQuestion(const QString& question, const LedgerEntry& entry);
