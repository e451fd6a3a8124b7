// Cash shifts: each closing, as the closing screen and its prints compute it
// (loadCashClosing), against the money rows stamped with the shift.

#include "app/receivedmoney.h"
#include "app/testing/books/booksqueries.h"
#include "finance/cashclosing.h"
#include "platform/db/connection.h"
#include "platform/db/valueconversion.h"

#include <QDate>

using namespace Qt::StringLiterals;
using valueconversion::toCurrency;

namespace {

// What the money rows stamped with the shift add up to.
struct ShiftMoney {
    // `drawerSales` is the part of `sales` whose payment form has FPG_SOMAREL 'S'.
    Currency opening, movements, payments, drawerSales, sales, receipts;
    // `sales` stays out, since its drawer part is already added. Opening 100, movements -20,
    // payments 30, drawer sales 200 and receipts 50 give 300.
    Currency cash() const { return opening + movements - payments + drawerSales + receipts; }
};

// A sale standing: closed with an order number, not cancelled, of the kinds
// the closing counts; its payment line names the shift that took it, or
// counts in the document's.
const QString SaleLineOfShift =
    u"from orcapg p join orcamento o on o.emp_codigo = p.emp_codigo and o.orc_numero = p.orc_numero "
    "join formapg f on f.fpg_codigo = p.fpg_codigo where o.orc_pedido > 0 and o.orc_datacancel is null "
    "and coalesce(trim(o.orc_tipo), 'O') in ('O', 'S') and f.fpg_credito <> 'C' "
    "and ((p.opg_data is null and cast(o.cax_data as date) = :data and o.orc_caixa = :cax and o.cax_turno = :turno) "
    "or (p.opg_data is not null and cast(p.opg_data as date) = :data and p.opg_caixa = :cax "
    "and p.opg_turno = :turno))"_s;

// Adds up the shift's money straight from the tables, independently of loadCashClosing, so that
// the two results can be held against each other.
ShiftMoney moneyOfShift(Connection& db, const QDate& date, int cashier, int shift) {
    const Params key{{u"data"_s, date}, {u"cax"_s, cashier}, {u"turno"_s, shift}};
    // Every query below is run with the same three parameters, so each must use the names :data,
    // :cax and :turno.
    const auto sum = [&](const QString& sql) { return toCurrency(db.value(sql, key)); };
    ShiftMoney money;
    money.opening =
        sum(u"select sum(cax_inicial) from caixa where cax_data = :data and cax_codigo = :cax "
            "and cax_turno = :turno"_s);
    money.movements =
        sum(u"select sum(cax_valor) from caixamov where cax_data = :data and cax_codigo = :cax "
            "and cax_turno = :turno"_s);
    // Only payables marked as paid from the cash count here; cash() takes them off.
    money.payments =
        sum(u"select sum(ctp_credito) from pagar where ctp_docaixa = 'S' and ctp_credito > 0 "
            "and cax_codigo = :cax and cax_turno = :turno and cast(ctp_dtpg as date) = :data"_s);
    money.sales = sum(u"select sum(p.opg_real) "_s + SaleLineOfShift);
    // The extra condition can simply be appended because SaleLineOfShift ends inside its where
    // clause. A sale paid 60 in a form marked 'S' and 40 in another adds 100 to sales and 60 to
    // drawerSales.
    money.drawerSales = sum(u"select sum(p.opg_real) "_s + SaleLineOfShift + u" and f.fpg_somarel = 'S'"_s);
    // The text ends in "and", so receivedBeyondTheSale() has to supply a condition. It keeps out
    // entries that the sale's own payment lines already cover, which would otherwise count twice.
    money.receipts =
        sum(u"select sum(r.ctr_credito) from receber r join formapg f on f.fpg_codigo = r.fpg_codigo "
            "where r.ctr_credito > 0 and r.cax_codigo = :cax and r.cax_turno = :turno "
            "and cast(r.ctr_pgto as date) = :data and f.fpg_somarel = 'S' and "_s +
            receivedBeyondTheSale());
    return money;
}

QString money(Currency value) { return value.format(2); }

// Also the key under which a closed shift's closing is remembered, so it must carry date, cashier
// and shift number together.
QString shiftName(const QDate& date, int cashier, int shift) {
    return u"shift %1 of cashier %2 on %3"_s.arg(shift).arg(cashier).arg(date.toString(u"dd/MM/yyyy"_s));
}

// The closing as a person compares two prints of it.
QString closingText(const CashClosing& closing, Currency opening) {
    // Closings are compared as this text, so a change in any amount, in a form's description or in
    // the order of the forms counts as a changed closing.
    QStringList forms;
    for (const auto& [description, value] : closing.totalsByForm) forms << description.trimmed() + u' ' + money(value);
    return u"sales %1, receipts %2, payments %3, cash %4 (%5)"_s.arg(
        money(closing.salesTotal()), money(closing.receiptsTotal()), money(closing.paymentsTotal()),
        money(closing.cashTotal(opening)), forms.join(u", "_s));
}

// Money a closed sale, a payment or a supplier payment took on a day that
// had a shift, naming none. An entry its sale settled is paid by the sale's
// payment lines, which name it.
QList<RowCheck> shiftlessMoney() {
    // Looks only at days with at least one CAIXA row, whichever cashier it belongs to. A
    // receivable or payable is selected when either its cashier or its shift number is null, a
    // sale only when neither the document nor the payment line names a cashier. The last query is
    // of another kind: it finds one shift opened on several terminals.
    return {
        {Invariant::MoneyWithoutShift,
         u"select r.emp_codigo, r.ctr_lcto, r.ctr_credito, cast(r.ctr_pgto as date) from receber r "
         "where r.ctr_credito > 0 and (r.cax_codigo is null or r.cax_turno is null) and exists (select 1 from caixa c "
         "where c.cax_data = cast(r.ctr_pgto as date)) and "_s +
             receivedBeyondTheSale(),
         u"receivable %1/%2 was paid %3 on %4 in no shift"_s},
        {Invariant::MoneyWithoutShift,
         u"select o.emp_codigo, o.orc_numero, sum(p.opg_real), cast(o.orc_data as date) from orcapg p "
         "join orcamento o on o.emp_codigo = p.emp_codigo and o.orc_numero = p.orc_numero "
         "join formapg f on f.fpg_codigo = p.fpg_codigo where o.orc_pedido > 0 and o.orc_datacancel is null "
         "and f.fpg_credito <> 'C' and coalesce(p.opg_real, 0) <> 0 and o.orc_caixa is null and p.opg_caixa is null "
         "and exists (select 1 from caixa c where c.cax_data = cast(o.orc_data as date)) "
         "group by o.emp_codigo, o.orc_numero, o.orc_data"_s,
         u"sale %1/%2 took %3 on %4 in no shift"_s},
        {Invariant::MoneyWithoutShift,
         u"select p.emp_codigo, p.ctp_lcto, p.ctp_credito, cast(p.ctp_dtpg as date) from pagar p "
         "where p.ctp_docaixa = 'S' and p.ctp_credito > 0 and (p.cax_codigo is null or p.cax_turno is null) "
         "and exists (select 1 from caixa c where c.cax_data = cast(p.ctp_dtpg as date))"_s,
         u"payable %1/%2 was paid %3 from the cash on %4 in no shift"_s},
        {Invariant::ShiftOnOneTerminal,
         u"select cast(cax_data as date), cax_codigo, cax_turno, list(cax_terminal, ', ') from caixa "
         "group by cax_data, cax_codigo, cax_turno having count(distinct cax_terminal) > 1"_s,
         u"shift %3 of cashier %2 on %1 is open on terminals %4"_s},
    };
}

}  // namespace

// Runs the plain queries first, then takes the shifts one by one: each is compared with its money
// rows, and a closed one also with the closing remembered for it. The caller must pass the same
// `closedShifts` each time, or no change can be noticed.
void addCashFindings(Connection& db, QHash<QString, QString>& closedShifts, QList<BooksFinding>& findings) {
    addRowFindings(db, shiftlessMoney(), findings);
    // A shift is closed once its terminal opened a later one, or its day is over.
    const ResultSet shifts = db.query(
        u"select c.cax_data, c.cax_codigo, c.cax_turno, sum(c.cax_inicial), min(iif(c.cax_data < cast(shop_now() as date) "
        "or exists (select 1 from caixa n where n.cax_terminal = c.cax_terminal and n.cax_id > c.cax_id), 1, 0)) "
        "from caixa c group by c.cax_data, c.cax_codigo, c.cax_turno"_s);
    // A shift may have several CAIXA rows, which the query merges: openings are summed, and min()
    // makes the last column 1 only if every row is closed. Rows flagged 1 and 0 give 0, so the
    // shift is still open.
    for (const QVariantList& row : shifts.rows) {
        const QDate date = valueconversion::toDate(row.at(0));
        const int cashier = row.at(1).toInt(), shift = row.at(2).toInt();
        const Currency opening = toCurrency(row.at(3));
        const QString name = shiftName(date, cashier, shift);
        const CashClosing closing = loadCashClosing(db, date, cashier, shift);
        const ShiftMoney rows = moneyOfShift(db, date, cashier, shift);
        // Currency values are compared exactly, with no tolerance, and a difference in either cash
        // or sales is enough for a finding.
        if (closing.cashTotal(opening) != rows.cash() || closing.salesTotal() != rows.sales)
            findings.append(
                {Invariant::ShiftClosing,
                 u"%1: the closing counts sales %2 and cash %3; its money rows sales %4 and cash %5 (opening %6, "
                 "movements %7, supplier payments %8, sales in the drawer %9, receipts %10)"_s
                     .arg(name, money(closing.salesTotal()), money(closing.cashTotal(opening)), money(rows.sales),
                          money(rows.cash()), money(rows.opening), money(rows.movements), money(rows.payments),
                          money(rows.drawerSales))
                     .arg(money(rows.receipts))});
        // An open shift's closing still moves with each sale, so it is not remembered.
        if (row.at(4).toInt() != 1) continue;
        const QString now = closingText(closing, opening);
        const auto seen = closedShifts.constFind(name);
        // The first closing seen is kept and not replaced when a later one differs. If cash 300
        // becomes 280, every further check finds the change again until the closing returns to
        // 300; firstTold keeps the repeats out of the test's output.
        if (seen == closedShifts.cend()) closedShifts.insert(name, now);
        else if (*seen != now)
            findings.append({Invariant::ClosedShiftChanged,
                             u"%1 was closed with %2, and now closes with %3"_s.arg(name, *seen, now)});
    }
}
