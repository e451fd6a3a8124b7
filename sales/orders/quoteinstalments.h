#pragma once
// The instalments (PAGAMENTO rows) of the quote screens: due dates from the
// panel's base date stepping by days or by months with the February rule,
// the amount with the condition's interest in whole cents (the last
// instalment takes the remainder), and the down payment.

#include "platform/text/currency.h"
#include "sales/counter/instalmentschedule.h"
#include "sales/orders/quotevariant.h"

#include <QDate>
#include <QString>

#include <optional>
#include <vector>

// The typed number of instalments; none unless it is a whole number above 0.
std::optional<int> instalmentCount(const QString& typed);

// Due dates of `count` instalments from `base`. With grace days a base on
// day 31 moves to the 1st of the next month and 29 February to 1 March.
// `dayStep` above 0 steps by that many days; otherwise month after month on
// the base's day, or on the month's last day where the month lacks it.
std::vector<QDate> quoteDueDates(const QDate& base, int graceDays, int dayStep, int count);

struct QuoteInstalmentPlan {
    QuoteVariant variant = QuoteVariant::Reseller;
    int count = 1;  // a valid instalmentCount
    QString graceDays;  // "Carência"
    QString dayStep;  // "Intervalo de dias" (reseller)
    QDate firstDue;  // "Dia p/ o Vencimento"
    QDate billingDate;  // the client's CLI_VENCIMENTO
    QDate documentDate;  // ORC_DATA
    Currency amount;  // reseller: "Valor Recebido"; furniture: ORC_VFINAN
    Currency typedInstalment;  // furniture: "Valor das Parcelas", 0 = computed
    Currency downPayment;  // ORC_VPROPRIO
    Currency interest;  // percent, instalmentInterest
    PaymentFormTerms form;  // code, description, credito
    int lastOrder = 0;  // the highest PAG_ORDEM listed (reseller numbering)
};

// A down payment is part of the amount to pay: never below 0, never above it.
bool downPaymentFits(Currency downPayment, Currency toPay);

// GeraParcelas: the down payment (order 0, on the document date) when above
// 0, then the instalments.
std::vector<Instalment> quoteInstalments(const QuoteInstalmentPlan& plan);
