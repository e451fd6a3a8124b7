#include "sales/orders/quoteplan.h"

#include "platform/db/connection.h"
#include "platform/text/numberformat.h"
#include "sales/orders/documenttotals.h"

#include <QSet>

using namespace Qt::StringLiterals;

namespace {

// Whether the payment condition of a form adds interest to its instalments: the
// finance company's conditions for a financed form, else the form's own.
bool chargesInterest(Connection& db, int form) {
    return db.value(
                 u"select count(*) from formapg f join condicaopgto c on "
                 "(coalesce(f.cli_codigo, 0) <> 0 and c.cli_codigo = f.cli_codigo) or "
                 "(coalesce(f.cli_codigo, 0) = 0 and coalesce(c.cli_codigo, 0) = 0 and c.con_codigo = f.con_codigo) "
                 "where f.fpg_codigo = :fpg and c.con_juros > 0"_s,
                 {{u"fpg"_s, form}})
               .toInt() > 0;
}

QString refusalAmount(Currency value) { return formatFloat(u"###,##0.00", value); }

}  // namespace

Currency quoteAmountDue(Connection& db, QuoteVariant variant, int company, int number, const QuoteCharges& charges) {
    Currency added = charges.freight;
    if (variant == QuoteVariant::Reseller) added += charges.others;
    return amountToPay(readLineTotals(db, company, number).total, charges.discount, added).rounded(2, Rounding::HalfUp);
}

QString planRefusal(Connection& db, const QuotePlanFigures& figures, const std::vector<Instalment>& plan,
                    int chosenForm) {
    Currency planned;
    QSet<int> forms;
    for (const Instalment& row : plan) {
        planned += row.valor;
        forms.insert(row.formCode > 0 ? row.formCode : chosenForm);
    }
    if (planned == figures.total) return {};
    // Interest makes the instalments come to more than the order: they stand
    // as long as the amount they were made for is still the order's.
    if (planned > figures.total && figures.basis == figures.total)
        for (const int form : forms)
            if (chargesInterest(db, form)) return {};
    return u"O pedido soma R$ %1 e as parcelas R$ %2: itens, desconto ou frete mudaram depois das parcelas. "
           "Refaça as parcelas para o total do pedido."_s.arg(refusalAmount(figures.total), refusalAmount(planned));
}
