// Tfrmbalcao0: the print of a closed sale (A4 preview, text order, ticket,
// receipt), the e-mail of the preview, the cash drawer and the exchange
// voucher.

#include "app/datamodule.h"
#include "app/frmsendmail.h"
#include "app/globals.h"
#include "app/settings.h"
#include "platform/clock/shopclock.h"
#include "platform/db/dataset.h"
#include "platform/ui/amountedit.h"
#include "sales/counter/cashdrawer.h"
#include "platform/ui/screens.h"
#include "sales/counter/counterdata.h"
#include "sales/counter/counterprints.h"
#include "sales/counter/frmbalcao0.h"
#include "sales/counter/orderticket.h"
#include "sales/counter/receipttext.h"
#include "sales/orders/orderprints.h"

#include <QCheckBox>

using namespace Qt::StringLiterals;

namespace {

// The text orders and the ticket go to the port of their print dialog.
const QString textOrderPort = u"LPT1"_s;

}  // namespace

OrderPrintData Tfrmbalcao0::printData() const {
    return readOrderPrintData(*tblformas, {NumeroPedido, Troco});
}

// A ticked jva4 decides for A4 whatever the company's order type says; otherwise counterPrintFor
// chooses from that type and gBobinaM. openPrintDatasets runs ahead of the reads of tblempresa and
// of printData.
void Tfrmbalcao0::impedido() {
    Tag = 0;
    openPrintDatasets();
    const int tipoPedido = dmvend->tblempresa->fieldByName(u"EMP_TIPOPEDIDO"_s).asInteger();
    switch (jva4->isChecked() ? CounterPrint::A4 : counterPrintFor(tipoPedido, gBobinaM)) {
    case CounterPrint::A4:
        // The A4 form is handed RLPreviewSetup1Send through its "enviar" property, so its pages
        // come back here to be mailed. The callback holds this counter, which must outlive it.
        openScreen(u"Tfrmpedido"_s, this, [this](Form& form) {
            form.setProperty("enviar", QVariant::fromValue(OrderPrintForm::Send(
                                           [this](const PageModel& pages) { RLPreviewSetup1Send(pages); })));
        });
        break;
    case CounterPrint::Ticket:
        printTextOrder(printData(), TextOrder::Ticket, settings_.ped4, defaultCounterLayout, textOrderPort);
        break;
    case CounterPrint::Receipt: {
        // The first receipt and the further copies share this one object: impedido2 takes it by
        // reference and may change onAccount, which a fresh printData() would lose.
        OrderPrintData sale = printData();
        impedido2(sale);
        printFurtherCopies(gViasBobina, [&] { impedido2(sale); });
        break;
    }
    case CounterPrint::TextOrder:
        printTextOrder(printData(), TextOrder::FullPage, settings_.ped4, defaultCounterLayout, textOrderPort);
        break;
    }
}

void Tfrmbalcao0::impedido2(OrderPrintData& sale) {
    Tag = 0;
    // Read once, so the receipt's lines and the instalment check below go by the same day even
    // when midnight passes between them.
    const QDate today = shopToday();
    writeToPort(gBobina.trimmed(), receiptBytes(receiptLines(sale, {gCompacta, gTela, gTroca}, today)));
    // The cut is a write of its own after the text; an empty result sends nothing.
    if (const QByteArray cut = paperCut(gBobinaM); !cut.isEmpty()) writeToPort(gBobina.trimmed(), cut);
    // Listing the instalments leaves the last one's payment form current:
    // a further copy signs by that form.
    if (listsInstalments(sale, gTela, today)) sale.onAccount = sale.instalments.back().onAccount;
}

void Tfrmbalcao0::RLPreviewSetup1Send(const PageModel& pages) {
    const int pedido = counterHeader().fieldByName(u"ORC_PEDIDO"_s).asInteger();
    Tfrmsendmail::EnviaRelatorio(
        pages, orderMailPresets(pedido, pedido, counterHeader().fieldByName(u"ORC_NOME"_s).asString()));
}

void Tfrmbalcao0::BitBtn3Click() {
    // A drawer port in the variant wins. Port and model come from the same source, so a variant
    // with a port must carry its model too.
    if (variant_.drawerPort.isEmpty()) openCashDrawer(settings_.gavLpt, settings_.gavMod);
    else openCashDrawer(variant_.drawerPort, variant_.drawerModel);
}

void Tfrmbalcao0::BitBtn4Click() {
    Dataset& empresa = *dmvend->tblempresa;
    // The voucher can be asked for with no sale printed before it, so the company table is opened
    // here if need be and put on its first row.
    if (!empresa.isActive()) empresa.open();
    empresa.first();
    writeToPort(gBobina.trimmed(), receiptBytes(voucherLines(companyPrintData(), gTroca, shopToday())));
}
