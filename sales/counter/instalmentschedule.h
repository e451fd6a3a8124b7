#pragma once
// The instalments of a counter sale on terms (PAGAMENTO rows): the first due
// date from the customer's billing windows, the plan typed in the instalment
// panel, and the automatic plan from the payment rows. Plain rules: the
// screens write what they answer.

#include "platform/text/currency.h"

#include <QDate>
#include <QString>
#include <optional>
#include <vector>

// A billing window of the customer: from `firstDay` to `lastDay` of the month,
// due on `dueDay`; not in use when `dueDay` is 0 or less.
struct BillingWindow {
    int firstDay = 0, lastDay = 0, dueDay = 0;
    bool inUse() const { return dueDay > 0; }
};

// VencimentoInicial: the first due date for `base` (DataBaseParcelas).
// `current` is what the due date field holds; it stays when both windows are
// in use and neither holds the base date. A payment form that is not on
// account (`fpgCredito` other than "N") starts on the base date.
QDate VencimentoInicial(const QDate& base, const BillingWindow& window1, const BillingWindow& window2,
                        const QString& fpgCredito, const QDate& current);

// The due date of instalment `index` (0 the first, due on `first`) when the
// instalments are `difDia` days apart (CON_DIFDIA of the payment condition).
// 0, 30 and 31 are monthly: the first date's day of each month, or the
// month's last day when it has fewer days. Other spacings add to the day of
// the instalment before (`previous`): a day past 30 runs into the next month
// less 30, and a day the month lacks into the month after by the excess.
QDate instalmentDueDate(const QDate& first, int index, const QDate& previous, int difDia = 0);

// Splits `amount` into `count` instalments rounded to the cents the
// receivables keep; the remainder goes on the last one.
std::vector<Currency> splitInstalments(Currency amount, int count);

// The payment condition (CONDICAOPGTO) a payment form follows: the
// condition of its financing company when it names one, else its general
// condition (CON_CODIGO). All zero when there is none.
struct ConditionTerms {
    int parcelas = 0;  // CON_PARCELAS
    Currency juros;  // CON_JUROS, percent per instalment
    int difDia = 0;  // CON_DIFDIA
    int dia = 0;  // CON_DIA: days to the first due date
    bool jurosCheio = false;  // CON_JCHEIO "T": CON_JUROS is the whole plan's interest
    Currency fator;  // CON_FATOR: one instalment of a financed sale per unit financed
    int financeira = 0;  // the form's financing company (FORMAPG.CLI_CODIGO), 0 when none
    // The interest of the whole plan, percent.
    Currency planInterest() const { return jurosCheio ? juros : juros * parcelas; }
};

struct PaymentFormTerms {
    int code = 0;  // FPG_CODIGO
    QString description;  // FPG_DESCRICAO
    QString credito;  // FPG_CREDITO
    int parcelas = 0;  // FPG_PARCELAS
    int dia = 0;  // FPG_DIA
};

struct Instalment {
    int ordem = 0;  // PAG_ORDEM; 0 is the down payment
    QDate vencimento;
    Currency valor;
    int formCode = 0;
    QString origem;  // PAG_ORIGEM
};

// What the instalment panel holds when the plan is typed (GeraParcelas).
struct TypedPlan {
    QDate saleDate;  // ORC_DATA
    Currency downPayment;  // ORC_VPROPRIO
    Currency financed;  // ORC_VFINAN
    Currency restante;  // Restante before the down payment is taken off
    QString count;  // "Número de Parcelas" as typed
    QString graceDays;  // "Carência" as typed
    QDate firstDue;  // "Dia p/ o Vencimento"
    PaymentFormTerms form;
    int firstOrder = 1;  // order of the first instalment
    // CON_JUROS × CON_PARCELAS of the condition, added to the amount (percent).
    Currency interestPercent;
    // "Valor das Parcelas": when not zero, the amount of every instalment.
    Currency instalmentValue;
    // The instalments are cut to whole currency units and the difference
    // goes on the last one (screen variant "PGPX").
    bool wholeUnits = false;
    // A counter that takes the down payment as a payment of its own, in
    // `downPaymentForm` (the pharmacy); else the down payment row takes the
    // plan's form.
    bool downPaymentTaken = false;
    PaymentFormTerms downPaymentForm;
};

struct TypedPlanResult {
    Currency restante;  // less the down payment
    QDate baseDate;  // DataBaseParcelas
    std::vector<Instalment> rows;  // the down payment (order 0) first when there is one
    // Instalments were asked for, but nothing is left to split into them
    // (nothing to pay nor financed): none was made.
    bool nothingToSplit = false;
};

// Instalments of nothing are never written: what the operator is told.
extern const QString NothingToSplit;

TypedPlanResult GeraParcelas(const TypedPlan& plan);

// One ORCAPG row as the automatic plan reads it.
struct PaymentShare {
    Currency real;  // OPG_REAL
    PaymentFormTerms form;
};

// How a counter spaces the automatic plan.
struct PlanSpacing {
    int difDia = 0;  // CON_DIFDIA; 0, 30 and 31 are monthly
    // Whether the first due date field stays when both billing windows are
    // in use and neither holds the base date (else the base date is taken).
    bool keepsDueField = true;
};

struct FormPlan {
    QDate saleDate;  // ORC_DATA
    BillingWindow window1, window2;
    QDate billingDate;  // CLI_VENCIMENTO
    QDate dueField;  // what the first due date field holds
    std::vector<PaymentShare> payments;
    PlanSpacing spacing;
    // A counter that plans by payment conditions: each payment's condition,
    // in place of its form's instalments and days and of the billing windows
    // (empty for the others).
    std::vector<ConditionTerms> conditions;
    Currency financed;  // ORC_VFINAN, for payments whose condition has a financing company
    // Order of the first instalment: after those a recalled order was closed with.
    int firstOrder = 1;
};

// ParcelasPorForma: every payment row split by its form's instalments and
// days, numbered from the plan's first order across the rows. A row with a condition makes
// CON_PARCELAS instalments (none when 0) from the sale date plus CON_DIA,
// spaced by CON_DIFDIA: its amount with the plan's interest, or CON_FATOR ×
// the financed value each when the condition has a financing company.
std::vector<Instalment> ParcelasPorForma(const FormPlan& plan);

// Cuts every instalment (not the down payment) to whole currency units; what
// that takes off goes on the last one, and a difference just under one unit
// counts as exactly one.
void cutToWholeUnits(std::vector<Instalment>& rows);

// SomaParcelas.
Currency SomaParcelas(const std::vector<Instalment>& rows);

// An instalment given a value of its own among `values` (the instalments of
// its form, in order; `changed` is its place): the others take what the
// plan then differs from `total`, those after it shared alike (the cents
// left on the last of them) or, after the last, those before it, so that the
// plan still comes to `total`. Nothing when no other one is there to take it
// or one would come to 0,00 or less.
std::optional<std::vector<Currency>> spreadInstalmentChange(std::vector<Currency> values, size_t changed,
                                                            Currency total);
