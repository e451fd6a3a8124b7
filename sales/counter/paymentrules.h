#pragma once
// The rules of the default counter's payment panel: the ORCAPG row of each
// amount received, when the payment is complete, the change, the discount on
// the total, the observations, the billing date and the credit checks of a
// sale on account. Plain rules: the screen reads its fields and shows what
// they answer.

#include "platform/text/currency.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

// A shortfall up to this counts as paid.
inline constexpr Currency PaymentTolerance = Currency::fromUnits(400);

// OPG_REAL: the part of the amount typed that pays the sale; the rest is change.
Currency paymentReal(Currency typed, Currency restante);
// Whether the amounts received cover the amount to pay, short of at most
// `tolerance`.
bool paymentComplete(Currency received, Currency amountToPay, Currency tolerance = PaymentTolerance);
// The change, never below 0.
Currency changeFor(Currency received, Currency amountToPay);

// The discount percent of a cash-price form when the screen charges another
// price: the items outside promotion at the price charged (`total`) against
// their cash price (`cashTotal`), to two decimals; 0 when there is nothing to
// compare; above 100 is no discount either.
Currency cashPriceDiscount(Currency total, Currency cashTotal);

// The automatic discount of a payment form (FPG_AUTODESC).
inline constexpr Currency ListPriceDiscount = Currency::fromUnits(999'9900);  // the list-price difference
struct AutoDiscount {
    Currency percent;  // "Desc." %
    std::optional<Currency> amount;  // the discount amount, when the rule sets it
};
// FPG_AUTODESC 999.99: the percent between the price charged (`total`) and
// the list price (`listTotal`) of the items outside promotion, to two
// decimals, and that share of `restante`; above 100 is no discount. Any other
// value is the percent itself.
AutoDiscount autoDiscount(Currency autodesc, Currency total, Currency listTotal, Currency restante);

struct PercentDiscount {
    Currency itemsTotal;  // TOTAL of the items outside promotion
    Currency percent;
    int itemRows = 0;
    Currency firstItemQuantity;
    bool arredonda = false;  // FPG_ARREDONDA "S"
};
// The discount amount from a percent; with FPG_ARREDONDA and more than one
// item it is raised so that the amount to pay has no cents. A single item of
// quantity 1 is never rounded.
Currency discountFromPercent(const PercentDiscount& discount);

// Whether a discount needs the supervisor: a percent above the form's
// FPG_DESCON (when set), or any discount on a total below FPG_MINIMO (when set).
bool discountNeedsSupervisor(Currency percent, Currency discount, Currency itemsTotal, Currency fpgDescon,
                             Currency fpgMinimo);

// ObservacoesVenda: the two typed lines, the company message for a sale on
// account (cut in lines of 40), a blank separator, the form's own lines.
QStringList saleObservations(const QString& line1, const QString& line2, bool onAccount, const QString& mensagem1,
                             const QString& formObservations);

// The pharmacy counter's ObservacoesVenda: the two typed lines, the company
// message with its telephone when the message has 4 to 32 characters (else
// the message alone, also when empty), and a blank separator.
QStringList pharmacyObservations(const QString& line1, const QString& line2, const QString& mensagem,
                                 const QString& telefone);

// The customer's billing date once a payment completes: when it falls in the
// current month or has passed, the same day of the month after the current
// one (the month's last day when it is shorter); nothing when it stays.
std::optional<QDate> billingDateAfterPayment(const QDate& billing, const QDate& today);
// The same on entering the instalments: one month after the billing date.
std::optional<QDate> billingDateOnInstalments(const QDate& billing, const QDate& today);

// The customer as the credit checks of a sale on account read him.
struct CreditStanding {
    int code = 1;
    bool blocked = false;  // CLI_SITUACAO "S"
    int libera = 0;  // CLI_LIBERA
    QDate liberacao;  // CLI_LIBERACAO
    Currency limite;  // CLI_LIMITE
    Currency saldo;  // SALDOCLI
    bool hasOverdue = false;  // unpaid receivables due before today less VENCIDOS days
};

struct CreditCheck {
    bool blocked = false;  // "Procurar a Administração!"
    bool overLimit = false;  // "Saldo insuficiente, procurar a administração!"
    bool overdue = false;  // the sale falls back to the walk-in customer
    bool endRelease = false;  // CLI_LIBERA := 0
};

// `exposure` is the items total plus the balance less ORC_VPROPRIO.
CreditCheck checkCredit(const CreditStanding& customer, Currency itemsTotal, Currency vproprio, const QString& caderno,
                        int vencidos, const QDate& today);
