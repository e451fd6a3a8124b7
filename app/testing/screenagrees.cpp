/*
 * Compares the figures read from a screen with the values that queries find in the database, and
 * words each difference. storedSale only builds the list of places, each with its SQL, parameters
 * and tolerance. screenDisagreements runs the query of each place whose figure was shown and
 * checks every row it returns, money as amounts and codes as text. expectScreenAgrees turns the
 * resulting lines into test failures.
 */
#include "app/testing/screenagrees.h"

#include "app/testing/financedplan.h"

#include "platform/db/connection.h"
#include "platform/db/valueconversion.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

QString figureName(Figure figure) {
    switch (figure) {
    case Figure::Total:
        return u"total"_s;
    case Figure::Discount:
        return u"discount"_s;
    case Figure::Customer:
        return u"customer"_s;
    case Figure::PaymentForm:
        return u"payment form"_s;
    case Figure::Received:
        return u"amount received"_s;
    case Figure::Company:
        return u"company"_s;
    }
    // Reached only by a value outside the enumeration, as each enumerator returns above.
    return {};
}

// Both sides of a message go through this, so 25 reads as 25,00 whether shown or stored.
QString money(Currency value) { return value.format(2); }

// The figure as the screen showed it, nothing when it did not show it.
std::optional<QString> shownText(const ShownFigures& shown, Figure figure) {
    const auto code = [](const std::optional<int>& value) -> std::optional<QString> {
        if (!value) return std::nullopt;
        return QString::number(*value);
    };
    const auto amount = [](const std::optional<Currency>& value) -> std::optional<QString> {
        if (!value) return std::nullopt;
        return money(*value);
    };
    switch (figure) {
    case Figure::Total:
        return amount(shown.total);
    case Figure::Discount:
        return amount(shown.discount);
    case Figure::Customer:
        return code(shown.customer);
    case Figure::PaymentForm:
        return code(shown.paymentForm);
    case Figure::Received:
        return amount(shown.received);
    case Figure::Company:
        return code(shown.company);
    }
    return std::nullopt;
}

// Nothing comes back both for a code and for an amount not shown. The caller asks only after
// shownText found the figure, so there it means a code.
std::optional<Currency> shownAmount(const ShownFigures& shown, Figure figure) {
    if (figure == Figure::Total) return shown.total;
    if (figure == Figure::Discount) return shown.discount;
    if (figure == Figure::Received) return shown.received;
    return std::nullopt;
}

// Names the same figures as shownAmount; the two must change together, or an amount would be
// worded as a whole number.
bool isMoney(Figure figure) {
    return figure == Figure::Total || figure == Figure::Discount || figure == Figure::Received;
}

// A null code becomes a word that no number's text equals, so it differs from whatever code was
// shown.
QString storedText(Figure figure, const QVariant& value) {
    if (isMoney(figure)) return money(valueconversion::toCurrency(value));
    return value.isNull() ? u"nothing"_s : QString::number(value.toLongLong());
}

}  // namespace

QList<StoredFigure> storedSale(int company, int number) {
    const Params key{{u"emp"_s, company}, {u"orc"_s, number}};
    const QString header = u" from orcamento where emp_codigo = :emp and orc_numero = :orc"_s;
    // PAGAMENTO calls its company column emp_numero, where the other three tables have emp_codigo.
    const QString instalments = u" from pagamento where emp_numero = :emp and orc_numero = :orc"_s;
    const QString receivables = u" from receber where emp_codigo = :emp and orc_numero = :orc"_s;
    const QString payments = u" from orcapg where emp_codigo = :emp and orc_numero = :orc"_s;
    // A sum without grouping returns one null row even when nothing matches. The having clause
    // drops that row, so a sale without instalments or receivables is not compared as 0,00.
    const QString plain = u" and not "_s + financedPlan(u":emp"_s, u":orc"_s) + u" having count(*) > 0"_s;
    // The counters take a payment up to four cents short and plan it as taken.
    const Currency shortfall = Currency::fromUnits(400);
    // Only the two sums of the plan carry the shortfall; the other amounts must match exactly. The
    // distinct makes several receivables of one customer count as one value, and the descending
    // order with "first 1" picks the payment line with the highest opg_ordem.
    return {
        {Figure::Total, u"ORCAMENTO.ONF_TOTAL"_s, u"select onf_total"_s + header, key},
        {Figure::Total, u"the sum of its instalments (PAGAMENTO.PAG_VALOR)"_s,
         u"select sum(pag_valor)"_s + instalments + plain, key, shortfall},
        {Figure::Total, u"the sum of its receivables (RECEBER.CTR_DEBITO)"_s,
         u"select sum(ctr_debito)"_s + receivables + plain, key, shortfall},
        {Figure::Discount, u"ORCAMENTO.ORC_DESCONTO"_s, u"select orc_desconto"_s + header, key},
        {Figure::Customer, u"ORCAMENTO.CLI_CODIGO"_s, u"select cli_codigo"_s + header, key},
        {Figure::Customer, u"RECEBER.CLI_CODIGO"_s, u"select distinct cli_codigo"_s + receivables, key},
        {Figure::PaymentForm, u"ORCAMENTO.ORC_FORMAPG"_s, u"select orc_formapg"_s + header, key},
        {Figure::PaymentForm, u"the last payment line (ORCAPG.FPG_CODIGO)"_s,
         u"select first 1 fpg_codigo"_s + payments + u" order by opg_ordem desc"_s, key},
        {Figure::Received, u"the sum of its payment lines (ORCAPG.OPG_VALOR)"_s,
         u"select sum(opg_valor)"_s + payments + u" having count(*) > 0"_s, key},
    };
}

// The lines follow the order of `stored`, then that of the rows. A place gives one line for each
// differing row and none when its query finds no row.
QStringList screenDisagreements(Connection& db, const ShownFigures& shown, const QList<StoredFigure>& stored) {
    QStringList differences;
    for (const StoredFigure& place : stored) {
        const std::optional<QString> onScreen = shownText(shown, place.figure);
        if (!onScreen) continue;
        for (const QVariantList& row : db.query(place.sql, place.params).rows) {
            const QString inRow = storedText(place.figure, row.value(0));
            if (const std::optional<Currency> amount = shownAmount(shown, place.figure)) {
                const Currency stored = valueconversion::toCurrency(row.value(0));
                // The smaller is taken from the larger, so the tolerance works in both directions.
                // With four cents, 24,96 and 25,04 agree with 25,00, while 27,50 leaves a gap of
                // 2,50 and is told.
                const Currency gap = stored > *amount ? stored - *amount : *amount - stored;
                if (!(gap > place.tolerance)) continue;
            } else if (inRow == *onScreen) {
                continue;
            }
            // One arg() call fills all four places in a single pass, so a percent sign inside a
            // value is not taken for a placeholder.
            differences << u"%1: the screen showed %2, %3 holds %4"_s.arg(figureName(place.figure), *onScreen,
                                                                              place.where, inRow);
        }
    }
    return differences;
}

// ADD_FAILURE does not stop the test, so each difference is reported as a failure of its own.
void expectScreenAgrees(Connection& db, const ShownFigures& shown, const QList<StoredFigure>& stored) {
    for (const QString& difference : screenDisagreements(db, shown, stored))
        ADD_FAILURE() << "The screen and the rows disagree: " << difference.toStdString();
}
