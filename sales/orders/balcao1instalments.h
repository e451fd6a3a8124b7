#pragma once
// The instalments (PAGAMENTO rows) of the keyboard quote and order screen:
// due dates from the base date and the grace days by the screen's day and
// February rules, the amount with the condition's interest split into whole
// cents with the last instalment taking the remainder, and the down payment.

#include "platform/text/currency.h"
#include "sales/counter/instalmentschedule.h"

#include <QDate>
#include <QString>
#include <vector>

// The customer's fixed due date when set after 01/01/2000 and the payment
// form is not settled at once (FPG_CREDITO other than "S"); else ORC_DATA.
QDate instalmentBaseDate(const QDate& cliVencimento, const QString& fpgCredito, const QDate& orcData);

// The interest in percent: CON_JUROS when CON_JCHEIO is "T", else per
// instalment (CON_PARCELAS x CON_JUROS).
Currency instalmentInterest(Currency conJuros, const QString& conJcheio, int conParcelas);

// The due dates of `count` instalments from `base` after `grace` days.
std::vector<QDate> instalmentDueDates(const QDate& base, int grace, int count);

struct Balcao1Plan {
    QDate base;  // instalmentBaseDate
    int grace = 0;  // "Carência"
    int count = 0;  // "Núm. Parcelas"
    Currency financed;  // ORC_VFINAN
    Currency downPayment;  // ORC_VPROPRIO
    Currency interest;  // percent
    int formCode = 0;
    QString formDescription;
    QDate today;
};

// GeraParcelas: the down payment (order 0, due today) when above 0, then
// orders 1..count.
std::vector<Instalment> balcao1Instalments(const Balcao1Plan& plan);
