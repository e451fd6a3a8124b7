/*
 * Gathers the invariant queries of every area, runs those the database can answer as one combined
 * statement, and turns each selected row into a readable finding. The cash shifts are checked
 * afterwards, with closings remembered in the Books object from one check to the next. Test code
 * enters through expectBooksAgree, which drops exempt and already told findings and reports the
 * others as test failures. One Books object therefore has to live through all the steps it is to
 * compare.
 */
#include "app/testing/books/books.h"

#include "app/globals.h"
#include "app/testing/books/booksqueries.h"
#include "platform/db/connection.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace Qt::StringLiterals;

// The name is shown in failures and is also part of the key in firstTold, so two invariants must
// not share one.
QString invariantName(Invariant invariant) {
    switch (invariant) {
    case Invariant::Stock:
        return u"stock = movements"_s;
    case Invariant::CustomerBalance:
        return u"customer balance = receivables"_s;
    case Invariant::ZeroAmount:
        return u"no entry of 0,00"_s;
    case Invariant::PaidAboveDebit:
        return u"nothing paid above its debit"_s;
    case Invariant::ReceivableOfGoneDocument:
        return u"no open receivable of a cancelled or deleted document"_s;
    case Invariant::ShiftClosing:
        return u"shift closing = money rows of the shift"_s;
    case Invariant::MoneyWithoutShift:
        return u"no money without a shift on a day that had one"_s;
    case Invariant::ClosedShiftChanged:
        return u"a closed shift's closing stays"_s;
    case Invariant::ShiftOnOneTerminal:
        return u"a cashier's shift is open on one terminal"_s;
    case Invariant::SalePayments:
        return u"sale payments = sale total"_s;
    case Invariant::SaleTotal:
        return u"sale total = items - discount + freight"_s;
    case Invariant::InstalmentsByForm:
        return u"sale instalments of a form = its payment lines of that form"_s;
    case Invariant::PlanDiscount:
        return u"sale instalments = items - stored discount + freight"_s;
    case Invariant::OrphanRows:
        return u"no lines without header, no header without lines"_s;
    case Invariant::NotesPerSale:
        return u"one authorised note per sale"_s;
    case Invariant::NoteNumbers:
        return u"note numbers used once, none voided"_s;
    case Invariant::LiveBoletos:
        return u"one live boleto per debt"_s;
    case Invariant::BoletoFiles:
        return u"a remittance file holds one bank"_s;
    case Invariant::BoletoWriteOff:
        return u"a boleto gone after it was sent is asked off"_s;
    case Invariant::BoletoNumbers:
        return u"a nosso número once per account"_s;
    case Invariant::OrderReceived:
        return u"an order line received at most as ordered"_s;
    case Invariant::ReceiptPayables:
        return u"a whole receipt's payables = its total"_s;
    }
    // Reached only by a value outside the enumerators, as each of them has its case.
    return {};
}

Books::Books(Connection& db) : db_(db) {}

QList<BooksFinding> Books::check() {
    QList<RowCheck> checks;
    // While DocumentoAberto is 1, the document being entered is passed along so that its header
    // may stand without items; otherwise 0 exempts none.
    checks << receivableChecks() << documentChecks(DocumentoAberto == 1 ? NumeroOrcamento : 0) << fiscalChecks()
           << boletoChecks() << purchaseChecks() << stockChecks();
    QList<BooksFinding> findings;
    addRowFindings(db_, checks, findings);
    addCashFindings(db_, closedShifts_, findings);
    return findings;
}

namespace {

// The "TABLE.COLUMN" of `wanted` the database has.
QStringList presentColumns(Connection& db, const QStringList& wanted) {
    QStringList present;
    // An empty list would leave "in ()", which is not valid SQL.
    if (wanted.isEmpty()) return present;
    QStringList names;
    Params params;
    for (qsizetype i = 0; i < wanted.size(); ++i) {
        // Each name gets its own parameter, :c0, :c1 and so on, matching the keys put in params.
        names << u":c%1"_s.arg(i);
        params.insert(u"c%1"_s.arg(i), wanted.at(i));
    }
    // The system tables pad names with blanks, hence the trims. Firebird keeps unquoted names in
    // upper case, so a check's needs must be written in upper case to match.
    for (const QVariantList& row :
         db.query(u"select trim(rdb$relation_name) || '.' || trim(rdb$field_name) from rdb$relation_fields "
                  "where trim(rdb$relation_name) || '.' || trim(rdb$field_name) in (%1)"_s.arg(names.join(u", "_s)),
                  params)
             .rows)
        present << row.at(0).toString();
    return present;
}

}  // namespace

void addRowFindings(Connection& db, const QList<RowCheck>& checks, QList<BooksFinding>& findings) {
    QStringList wanted;
    for (const RowCheck& check : checks)
        for (const QString& column : check.needs)
            if (!wanted.contains(column)) wanted << column;
    const QStringList present = presentColumns(db, wanted);
    QStringList branches;
    for (qsizetype i = 0; i < checks.size(); ++i) {
        // One absent column drops the whole check, because a statement naming it would fail and
        // take all the other checks down with it.
        if (std::any_of(checks[i].needs.cbegin(), checks[i].needs.cend(),
                        [&](const QString& column) { return !present.contains(column); }))
            continue;
        // Casting to one text type lets checks whose columns differ in type stand in the same
        // union.
        QStringList columns;
        for (const char* c : {"a", "b", "c", "d"})
            columns << u"coalesce(cast(q.%1 as varchar(80)), '-')"_s.arg(QLatin1StringView(c));
        // The leading number is the check's position in `checks`, not among the branches: if check
        // 1 is skipped, the rows of check 2 still carry 2 and find their own template below.
        branches << u"select %1, %2 from (%3) q (a, b, c, d)"_s.arg(i).arg(columns.join(u", "_s), checks[i].sql);
    }
    if (branches.isEmpty()) return;
    for (const QVariantList& r : db.query(branches.join(u" union all "_s)).rows) {
        const RowCheck& check = checks.at(r.at(0).toInt());
        QString row = check.row;
        // Fills the template from columns 1 to 4, column 0 being the check's number. Values 1 and
        // 250 turn "sale %1/%2" into "sale 1/250".
        for (int column = 1; column <= 4; ++column)
            row.replace(u'%' + QString::number(column), r.at(column).toString().trimmed());
        findings.append({check.invariant, row});
    }
}

// The row's text is part of the key, so the same sale with a different figure counts as a new
// finding and is told again.
bool Books::firstTold(const BooksFinding& finding) {
    const QString told = invariantName(finding.invariant) + u'\n' + finding.row;
    if (told_.contains(told)) return false;
    told_.insert(told);
    return true;
}

// The exemption is tested before firstTold, so an exempt finding is not marked as told and a later
// call without the exemption still reports it. ADD_FAILURE does not stop the test, so one call
// lists every finding.
void expectBooksAgree(Books& books, const QList<Invariant>& exempt) {
    for (const BooksFinding& finding : books.check())
        if (!exempt.contains(finding.invariant) && books.firstTold(finding))
            ADD_FAILURE() << "The books disagree: " << invariantName(finding.invariant).toStdString() << ": "
                          << finding.row.toStdString();
}
