/*
 * Loads the counter's customer and settles who the sale is for: a typed code or a pick from the
 * search ends up in CodigoSelecionado, is loaded, then checked.
 */
#include "sales/counter/countercustomer.h"

#include "app/datamodule.h"
#include "app/globals.h"
#include "platform/db/dataset.h"
#include "platform/db/firebirdconnection.h"
#include "platform/ui/screens.h"
#include "sales/counter/countercredit.h"
#include "sales/counter/counterdata.h"
#include "sales/counter/customercheck.h"

using namespace Qt::StringLiterals;

void loadCounterCustomer(int code) { counterCustomer().reopen({{u"cli"_s, code}}); }

QString consumerDocument() {
    const QString cgc = counterCustomerText(u"CLI_CGC"_s).trimmed();
    // A punctuated CNPJ has 18 characters and is taken; below 15 the CPF is answered.
    return cgc.size() >= 15 ? cgc : counterCustomerText(u"CLI_CPF"_s);
}

CustomerCheck identifyCounterCustomer(Form* screen, const QString& typed, bool clearsPick) {
    if (typed.isEmpty()) {
        ClienteBalcao = 1;
        if (clearsPick) CodigoSelecionado = 0;
        openScreen(u"Tfrmccli"_s, screen);
    } else {
        bool ok = false;
        const int code = typed.trimmed().toInt(&ok);
        ClienteBalcao = ok ? code : 0;
        CodigoSelecionado = ClienteBalcao;
    }
    // Typed "25" leaves both globals at 25, "abc" at 0; after a search the pick is read here.
    ClienteBalcao = CodigoSelecionado;
    loadCounterCustomer(ClienteBalcao);
    const CustomerCheck check = checkIdentifiedCustomer(*dmvend->juxdados, CodigoSelecionado);
    if (check.refusal != CustomerRefusal::None) {
        ClienteBalcao = 1;
        loadCounterCustomer(1);
    }
    return check;
}
