#pragma once
// The write-offs of a client's receivables: a payment is written into the
// entries themselves (credit, payment date, the cash shift that took it, the
// payment form, the operator's name in the notes); an instalment paid in part
// keeps the paid part and a new entry carries the rest. Each operation runs
// in one transaction: it is written whole or not at all.

#include "finance/latecharges.h"
#include "finance/receivablerows.h"
#include "platform/db/sqlvalue.h"

#include <QDate>
#include <QList>

#include <optional>

class Connection;

// The cash-register shift that takes the money (the terminal's current CAIXA row).
struct CashShift {
    QVariant cashier;  // CAX_CODIGO
    QVariant turn;  // CAX_TURNO
    QVariant date;  // CAX_DATA
};

// What the write-off dialogs gathered.
struct PaymentDetails {
    int form = 0;  // FPG_CODIGO
    QDate date;  // "Data do Pagamento"
    QString operatorName;  // "Caixa"
    CashShift shift;
    int terminal = 0;
};

// An entry of RECEBER by its key.
struct EntryKey {
    QVariant company;
    QVariant entry;
};

// A due-date group of the summary: its entries share due date and boleto number.
struct DueDateGroup {
    QVariant dueDate;
    QVariant boletoNumber;
};

struct SpreadResult {
    Currency settled;  // paid into the instalments, plus the rest kept as a payment row
    QVariant firstEntry;  // CTR_LCTO of the first instalment that took part, null when none
};

class ReceivableWriteOff {
public:
    // `companyForNewRows`: EmpresaReceber, the company of a payment row; when
    // it does not exist, the row goes to the entry's own company. What is left
    // of an entry paid in part always stays in the entry's company.
    ReceivableWriteOff(Connection& db, int client, PaymentDetails payment, QString companyForNewRows,
                       ChargeOptions charges);

    // Each write-off reads the rows it changes again under lock, so that
    // another terminal's payment of them is never written over nor paid again.

    // The entry paid in full (credit = debit) on the payment's date. An entry
    // with a payment already is left as it is: false. `shownDebit`, the debit
    // the screen showed, must still be the entry's (EntryChanged otherwise).
    bool payInFull(const EntryKey& entry, std::optional<Currency> shownDebit = std::nullopt);

    // `edited`: the entry's row with the credit paid (and whatever else the
    // operator changed). The debit becomes the credit; the rest of the old
    // debit goes to a new entry. The entry must still be open and owe
    // `oldDebit`, as the screen read it (EntryChanged otherwise); a credit
    // of zero or below is refused (std::invalid_argument) and nothing is
    // written.
    void payPart(const EntryKey& entry, Params edited, Currency oldDebit);

    // Spreads the amount over the client's open instalments from the oldest
    // (or over one due-date group's). A rest above every open instalment
    // becomes a payment row copied from `template_` (not for a group). An
    // instalment another terminal paid meanwhile takes none of it.
    SpreadResult spread(Currency amount, const EntryKey& template_, const std::optional<DueDateGroup>& group = {});

    // Every marked instalment paid in full. With one of them paid already
    // (in any part, here or by another terminal) nothing is written and its
    // due date is answered. `shown`, when given: the amount the screen showed
    // open on each entry, which must still be its debit (EntryChanged otherwise).
    std::optional<QDate> paySelection(const QList<int>& entries, const QList<Currency>& shown = {});

    // "A parcela com vencimento em … já está paga!"
    static QString paidMessage(const QDate& due);

    // A payment row as "Incluir Pagto - F2" starts it: a copy of the entry
    // with no debit nor surcharge, dated today.
    static Params paymentRowFrom(const Params& entry, QDate today);

    // The notes with " - " and the name appended, cut to the column's 50 characters.
    static QString notesWithName(const QVariant& notes, const QString& name);

private:
    Params paidInFull(const Params& row) const;
    Params paidInFullHere(const Params& row) const;
    static void requireShownDebit(const Params& row, std::optional<Currency> shownDebit);
    void stampShift(Params& row, const QVariant& cashDate) const;
    bool companyExists(const QVariant& company);
    QVariant companyForNewRow(const QVariant& entryCompany);
    // The rest of a debt paid in part, owed in the entry's payment form `form`,
    // carrying the late charges `charges` left unpaid.
    void addRemainder(Params copy, Currency remainder, const QVariant& form, const Params& charges);
    void chargeAfterRemainder();

    Connection& db_;
    int client_;
    PaymentDetails payment_;
    QString companyForNewRows_;
    ChargeOptions charges_;
};
