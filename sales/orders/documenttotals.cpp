/*
 * Adds up a document's lines in the database and derives the discount and the amount to pay. The
 * reading functions share one key of company and number, the arithmetic ones touch no data, and
 * writeHeaderTotals stores the line sums in the header. Lines must be posted before their sums are
 * read here.
 */
#include "sales/orders/documenttotals.h"

#include "platform/db/connection.h"
#include "platform/db/sqlvalue.h"
#include "platform/db/valueconversion.h"

using namespace Qt::StringLiterals;
using namespace valueconversion;

namespace {

Params totalsKey(int company, int number) { return {{u"emp"_s, company}, {u"orc"_s, number}}; }

}  // namespace

LineTotals readLineTotals(Connection& db, int company, int number) {
    const ResultSet rows = db.query(
        u"select sum(ite_total), sum(ite_baseicms), sum(ite_icms) from itensorca "
        "where emp_codigo = :emp and orc_numero = :orc"_s,
        totalsKey(company, number));
    // A sum without "group by" returns one row even for a document without lines, so there is a
    // first row to read.
    const QVariantList& row = rows.rows.first();
    return {toCurrency(row[0]), toCurrency(row[1]), toCurrency(row[2])};
}

Currency readQuantitySum(Connection& db, int company, int number) {
    return toCurrency(
        db.value(u"select sum(ite_quantidade) from itensorca where emp_codigo = :emp and orc_numero = :orc"_s,
                 totalsKey(company, number)));
}

int readLineCount(Connection& db, int company, int number) {
    return db
        .value(u"select count(*) from itensorca where emp_codigo = :emp and orc_numero = :orc"_s,
               totalsKey(company, number))
        .toInt();
}

Currency discountFromPercent(Currency total, Currency percent) {
    // Multiplied before dividing, then rounded: 5 percent of 10.10 is 0.505 and gives 0.51.
    return (total * percent / Currency(100)).rounded(2, Rounding::HalfUp);
}

bool quoteDiscountFits(Currency discount, Currency goods) { return discount >= Currency() && discount <= goods; }

Currency amountToPay(Currency goods, Currency discount, Currency charges) {
    // Goods of 100 with a discount of 30 and charges of 12.50 give 82.50; a discount of 120
    // without charges gives 0, not -20.
    return std::max(Currency(), goods - discount + charges);
}

Currency percentFromDiscount(Currency discount, Currency total) {
    // Not rounded to cents here. A total of 0 would be a division by zero.
    return total.isZero() ? Currency() : discount * Currency(100) / total;
}

// The discount and charges are taken from the stored header, with null counting as 0, so pending
// header edits must be posted first. Lines of 200, a discount of 15 and freight of 20 give 205.
void writeHeaderTotals(Connection& db, int company, int number, bool simplesNacional) {
    const LineTotals lines = readLineTotals(db, company, number);
    Params values = totalsKey(company, number);
    values.insert(u"total"_s, currencyValue(lines.total));
    values.insert(u"base"_s, currencyValue(simplesNacional ? Currency() : lines.base));
    values.insert(u"icms"_s, currencyValue(simplesNacional ? Currency() : lines.icms));
    db.execute(
        u"update orcamento set onf_total = maxvalue(0, cast(:total as numeric(18,4)) - coalesce(orc_desconto, 0) "
        "+ coalesce(onf_valorfrete, 0) + coalesce(onf_outras, 0)), onf_baseicms = :base, onf_icms = :icms "
        "where emp_codigo = :emp and orc_numero = :orc"_s,
        values);
}
