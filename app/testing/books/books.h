#pragma once
// The books agree with themselves: the shop's invariants stated over its
// database, each row that breaks one named. Where a screen computes a figure
// (the cash closing, the stock a product's movements give) the check calls
// the routine that screen calls.
//
//     Books books(*db);
//     ... a step that moves money or stock ...
//     expectBooksAgree(books);
//
// The shop's days check after every step; the screen suites after each test,
// through BooksChecked (bookschecked.h).

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

class Connection;

enum class Invariant {
    // Each product's stock is the stock its movements give.
    Stock,
    // A customer's balance row is the sum of their receivables.
    CustomerBalance,
    // No receivable, payable or instalment of 0,00.
    ZeroAmount,
    // No receivable or payable paid above its debit.
    PaidAboveDebit,
    // A cancelled, given-up or deleted document leaves no open receivable.
    ReceivableOfGoneDocument,
    // A shift's closing, as the closing screen computes it, is the money rows
    // stamped with the shift.
    ShiftClosing,
    // No money taken without a shift on a day that had one.
    MoneyWithoutShift,
    // A closed shift's closing stays as it was.
    ClosedShiftChanged,
    // A cashier's shift of a day is one drawer, open on one terminal.
    ShiftOnOneTerminal,
    // A closed sale's payment lines add up to its total.
    SalePayments,
    // A closed sale's total is its items less its discount plus its freight
    // and the note's other additions.
    SaleTotal,
    // A closed sale's instalments of each payment form are its payment lines
    // of that form.
    InstalmentsByForm,
    // A closed sale's stored discount is the one its plan carries: its
    // instalments add up to its items less that discount plus its additions.
    PlanDiscount,
    // No lines without their header, no header without lines.
    OrphanRows,
    // A sale is invoiced by at most one authorised, uncancelled note.
    NotesPerSale,
    // A note number is used once per company, model and series, and never
    // inside a voided range.
    NoteNumbers,
    // A receivable has at most one live boleto, and a live boleto a debt.
    LiveBoletos,
    // A remittance file holds the boletos of one bank.
    BoletoFiles,
    // A boleto replaced or settled after it went to the bank is asked off.
    BoletoWriteOff,
    // A nosso número is taken once in its account (company, bank, carteira).
    BoletoNumbers,
    // An order line is received at most as ordered.
    OrderReceived,
    // A receipt marked whole has payables that add up to its total.
    ReceiptPayables,
};

QString invariantName(Invariant invariant);

struct BooksFinding {
    Invariant invariant;
    QString row;  // the row that breaks it and how
};

class Books {
public:
    explicit Books(Connection& db);

    // Every row that breaks an invariant now. A closed shift (one its
    // terminal has opened a later shift after, or of an earlier day) is
    // compared with its closing at the previous check of this object.
    QList<BooksFinding> check();
    // Whether `finding` is told for the first time by this object.
    bool firstTold(const BooksFinding& finding);

private:
    Connection& db_;
    QHash<QString, QString> closedShifts_;  // closing by shift, as last seen
    QSet<QString> told_;
};

// Fails the running test with one line per finding whose invariant is not in
// `exempt`, each told once: a day checked after every step names a row at the
// step that broke it.
void expectBooksAgree(Books& books, const QList<Invariant>& exempt = {});
