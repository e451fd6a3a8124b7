#include "sales/counter/closingcontext.h"

#include "app/datamodule.h"
#include "app/globals.h"
#include "app/settings.h"
#include "platform/db/dataset.h"
#include "platform/db/firebirdconnection.h"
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
    Dataset& customer = *dmvend->tblcliente;
    if (customer.isActive() && !customer.isEmpty() && saleCfop(*dmvend->juxdados, input.number).receber == u"S")
        input.billingDate = billingDateAfterPayment(customer.fieldByName(u"CLI_VENCIMENTO"_s).asDate(), input.today);
}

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
