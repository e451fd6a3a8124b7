// Tfrmbalcao5: the receipt of a closed sale.

#include "app/datamodule.h"
#include "app/globals.h"
#include "app/settings.h"
#include "platform/clock/shopclock.h"
#include "platform/db/dataset.h"
#include "platform/ui/dialogs.h"
#include "sales/counter/counterprints.h"
#include "sales/counter/frmbalcao5.h"
#include "sales/counter/orderticket.h"
#include "sales/counter/pharmacysalereceipt.h"
#include "sales/counter/receipttext.h"

#include <QCheckBox>

using namespace Qt::StringLiterals;

namespace {

// The text report goes to the port of its print dialog.
const QString textReportPort = u"LPT1"_s;
// EMP_TIPOPEDIDO of a company whose orders print on the receipt printer.
constexpr int ReceiptPrinterOrders = 3;

}  // namespace

// Both outputs carry the same text, because the receipt lines are composed once, before a printer
// is chosen.
void Tfrmbalcao5::impedido() {
    Tag = 0;
    openPrintDatasets();
    const bool quote = CheckBox1->isChecked();
    const PharmacyReceiptSettings receipt{.compacta = gCompacta,
                                          .tipoCarne = settings().tipoCarne,
                                          .tela = gTela,
                                          .quote = quote || CheckBox2->isChecked()};
    const QStringList lines = pharmacySaleReceiptLines(printData(), receipt, shopToday());
    const int tipoPedido = dmvend->tblempresa->fieldByName(u"EMP_TIPOPEDIDO"_s).asInteger();
    // Both conditions must hold for the page report: a nonzero gCompacta, or a company set to
    // ReceiptPrinterOrders, sends the same lines as bytes to the port named in gBobina.
    if (gCompacta == 0 && tipoPedido != ReceiptPrinterOrders) {
        printLinesOnPages(lines, textReportPort);
        return;
    }
    const QByteArray bytes = receiptBytes(lines);
    writeToPort(gBobina.trimmed(), bytes);
    // CheckBox2 also makes the receipt a quote, yet of the two boxes just CheckBox1 withholds the
    // second copy. The question comes once however high gViasBobina is: 2 and 3 both offer one
    // more copy.
    if (gViasBobina > 1 && !quote &&
        dialogs().ask(u"Deseja emitir a segunda via?"_s, u"Impressão"_s, DialogButtons::YesNo) == Answer::Yes)
        writeToPort(gBobina.trimmed(), bytes);
}
