/*
 * Completes a sale's closing input from the program's globals, the company row and the sale's
 * customer, and decides whether the order is printed. The caller sets `number` and `today`
 * beforehand, since the first selects the customer and the second enters the billing date.
 */
#include "sales/counter/closingcontext.h"

#include "app/datamodule.h"
#include "app/globals.h"
#include "app/settings.h"
#include "platform/db/dataset.h"
#include "platform/db/firebirdconnection.h"
#include "platform/db/valueconversion.h"
#include "platform/ui/dialogs.h"
#include "sales/counter/paymentrules.h"
#include "sales/counter/saleclosing.h"

using namespace Qt::StringLiterals;

void fillClosingContext(SaleClosingInput& input) {
    input.terminal = gTerminal;
    input.gravaRec = gGravaRec;
    input.gravaVendasAvulsas = gGravaVendasAvulsas;
    input.naoAtualizaSaldo = gNaoAtualizaSaldo;
    input.trgEstoque = gTrgEstoque;
    input.bxEst = gBxEst;
    Dataset& empresa = *dmvend->tblempresa;
    empresa.first();
    input.empDigito = empresa.fieldByName(u"EMP_DIGITO"_s).asString();
    input.empSimples = empresa.fieldByName(u"EMP_SIMPLES"_s).asString();
    input.empModeloNota = empresa.fieldByName(u"EMP_MODELONOTA"_s).asInteger();
    // The sale's customer as its document names it: a screen opened from the
    // counter meanwhile (the receipts) may have moved the customer row.
    const ResultSet customer = dmvend->juxdados->query(
        u"select c.cli_codigo, c.cli_vencimento from orcamento o join cliente c on c.cli_codigo = o.cli_codigo "
        "where o.emp_codigo = 1 and o.orc_numero = :orc"_s,
        {{u"orc"_s, input.number}});
    // Without a matching customer, `customer` and `billingDate` stay as the caller left them.
    if (customer.rows.isEmpty()) return;
    input.customer = int(valueconversion::toInt64(customer.rows[0][0]));
    // The billing date is set only when the sale's CFOP has `receber` "S".
    if (saleCfop(*dmvend->juxdados, input.number).receber == u"S")
        input.billingDate = billingDateAfterPayment(valueconversion::toDate(customer.rows[0][1]), input.today);
}

// Both 0 and 1 ask, differing only in the answer handed to the dialog; 2 prints unasked and other
// values do not print. With gViasBobina at 0 or below, nothing is asked or printed.
bool printWanted(int simOuNao) {
    if (gViasBobina <= 0) return false;
    switch (simOuNao) {
    case 0:
    case 1:
        return dialogs().ask(u"Deseja imprimir o pedido?"_s, u"Confirmação"_s, DialogButtons::YesNo,
                             DialogIcon::Question, simOuNao == 0 ? Answer::Yes : Answer::No) == Answer::Yes;
    case 2:
        return true;
    default:
        return false;
    }
}
