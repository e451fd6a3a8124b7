#pragma once
// The receivable (RECEBER row) each instalment of a closed counter sale
// becomes, and when a sale writes receivables at all. Plain rules.

#include "platform/db/sqlvalue.h"
#include "sales/counter/instalmentschedule.h"

#include <QDate>
#include <QString>

// When the closing writes receivables: an order (not a quote), `GRAVAREC`
// "S", a CFOP that makes receivables, and one of: a form not outside the cash
// ("C") for a named customer; the walk-in customer with `GRAVAVENDASAVULSAS`
// "S"; the walk-in customer on a form with a customer of its own.
struct ReceivableConditions {
    bool quote = false;
    QString gravaRec, gravaVendasAvulsas;
    QString formCredito;  // FPG_CREDITO of the current payment form
    int formCustomer = 0;  // FORMAPG.CLI_CODIGO
    int customer = 1;  // the header's CLI_CODIGO
    QString cfoReceber;  // CFO_RECEBER
};
bool writesReceivables(const ReceivableConditions& conditions);

struct ReceivableForm {
    QString credito;  // FPG_CREDITO
    QString categ;  // FPG_CATEG
    QVariant banCodigo;  // the category's BAN_CODIGO
};

struct ReceivableDocument {
    int number = 0;  // ORC_NUMERO
    int customer = 1;  // CLI_CODIGO
    QDate date;  // ORC_DATA
    int pedido = 0;  // ORC_PEDIDO
    int cupom = 0;  // ONF_CUPOM
    QString nome;  // ORC_NOME
    bool customerHasWindow = false;  // CLI_DIAV1 or CLI_DIAV2 above 0
    // Whether the down payment (order 0) is paid at once whatever its form;
    // else it is settled like the other instalments, by its form.
    bool downPaymentSettled = true;
    // The pharmacy counter's receivables: every row dated today (the down
    // payment too), a paid row paid on the sale date, and neither the typed
    // holder (CTR_TITULAR1) nor the billing-window flag written.
    bool pharmacy = false;
};

struct ReceivableShift {
    QVariant codigo, turno, data;  // CAX_CODIGO, CAX_TURNO, CAX_DATA
};

struct InstalmentDetails {
    Instalment instalment;
    int documento = 0;  // PAG_DOCUMENTO
    QString titular;  // PAG_TITULAR
};

// The RECEBER columns and their values; CTR_LCTO is the placeholder the
// database replaces with the next entry number.
Params receivableRow(const InstalmentDetails& instalment, const ReceivableForm& form,
                     const ReceivableDocument& document, const ReceivableShift& shift, const QDate& today);

constexpr int PlaceholderLcto = 99999999;
