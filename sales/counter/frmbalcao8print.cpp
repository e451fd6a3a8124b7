// Tfrmbalcao8: the print of a closed sale (A4 preview, receipt, ticket) and
// the e-mail of its preview.

#include "app/datamodule.h"
#include "app/frmsendmail.h"
#include "app/globals.h"
#include "app/textreportoutput.h"
#include "app/settings.h"
#include "platform/db/dataset.h"
#include "platform/ui/amountedit.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/screens.h"
#include "sales/counter/counterdata.h"
#include "sales/counter/counterprints.h"
#include "sales/counter/frmbalcao8.h"
#include "sales/counter/orderticket.h"
#include "sales/orders/orderprints.h"

#include <QLineEdit>

using namespace Qt::StringLiterals;

namespace {

// The presets of the preview's e-mail, then the e-mail form.
void sendOrder(const PageModel& pages) {
    Tfrmsendmail::EnviaRelatorio(pages, orderMailPresets(counterHeader().fieldByName(u"ORC_PEDIDO"_s).asInteger(),
                                                         counterHeader().fieldByName(u"ORC_NUMERO"_s).asInteger(),
                                                         counterHeader().fieldByName(u"ORC_NOME"_s).asString()));
}

}  // namespace

void Tfrmbalcao8::impedido() {
    openPrintDatasets();
    switch (counterPrintFor(dmvend->tblempresa->fieldByName(u"EMP_TIPOPEDIDO"_s).asInteger(), gBobinaM)) {
    case CounterPrint::A4:
        // Furniture shops print the order with the large title and the item sizes.
        openScreen(gTipoLoja == u"MADE" ? u"Tfrmpedido1"_s : u"Tfrmpedido"_s, this, [](Form& form) {
            form.setProperty("enviar", QVariant::fromValue(OrderPrintForm::Send(sendOrder)));
        });
        break;
    case CounterPrint::Receipt: {
        Tfrmpedidobob form;
        form.print(true);
        printFurtherCopies(gViasBobina, [&] { form.print(true); });
        break;
    }
    case CounterPrint::Ticket:
        printText(false);
        break;
    case CounterPrint::TextOrder:
        printText(true);
        break;
    }
}

OrderPrintData Tfrmbalcao8::printData() const {
    return readOrderPrintData(*tblformas, {NumeroPedido, Troco});
}

// The ticket, or the text order: the full page, or two half sheets by PED4.
void Tfrmbalcao8::printText(bool fullPage) {
    printTextOrder(printData(), fullPage ? TextOrder::FullPage : TextOrder::Ticket, settings_.ped4, weighingLayout,
                   gBobina);
}
