/*
 * Prints the items counted between two dates as a text report on a printer port. Both dates start
 * at the shop's current day, and showing the form puts the company table on the row whose name
 * goes into the report. The print handler fills the report first and sends it last, when it is
 * closed on the port.
 */
#include "purchasing/frmcontagem.h"

#include "app/datamodule.h"
#include "app/globals.h"
#include "platform/clock/shopclock.h"
#include "app/textreportoutput.h"
#include "platform/db/dataset.h"
#include "platform/db/firebirdconnection.h"
#include "platform/device/printerport.h"
#include "platform/textprint/textreport.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/handlers.h"
#include "platform/ui/make.h"
#include "purchasing/countedreport.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

Tfrmcontagem::Tfrmcontagem(QWidget* parent) : Form(parent) {
    setWindowTitle(u"Itens Inventariados"_s);
    setKeyPreview(true);
    setEnterAsTab(true);
    auto* layout = new QVBoxLayout(this);
    auto* dates = new QFormLayout;
    // Walks the addresses of the two members, so that each new edit is stored in its own field;
    // comparing the address with the first member picks the matching object name.
    for (QDateEdit** edit : {&JvDateEdit1, &JvDateEdit2}) {
        *edit = make<QDateEdit>(this, edit == &JvDateEdit1 ? u"JvDateEdit1"_s : u"JvDateEdit2"_s, shopToday());
        (*edit)->setCalendarPopup(true);
        (*edit)->setDisplayFormat(u"dd/MM/yyyy"_s);
    }
    dates->addRow(u"Data inicial"_s, JvDateEdit1);
    dates->addRow(u"Data Final"_s, JvDateEdit2);
    layout->addLayout(dates);
    auto* buttons = new QHBoxLayout;
    BitBtn1 = make<QPushButton>(this, u"BitBtn1"_s, u"&Imprimir"_s);
    BitBtn2 = make<QPushButton>(this, u"BitBtn2"_s, u"&Sair"_s);
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    layout->addLayout(buttons);
    resize(340, 150);
    connectHandler(BitBtn1, &QPushButton::clicked, this, &Tfrmcontagem::BitBtn1Click);
    connectHandler(BitBtn2, &QPushButton::clicked, this, [this] { close(); });
}

void Tfrmcontagem::FormShow() { dmvend->tblempresa->first(); }

void Tfrmcontagem::BitBtn1Click() {
    TextReport report = countedItemsReport();
    // Set before the report is closed, so the operator's print choices go through this dialog with
    // its own title.
    report.setPrintDialog([](TextPrintChoice& choice) { return chooseTextPrint(choice, u"Setup do Relatório"_s); });
    printCountedItems(report, *dmvend->juxdados, JvDateEdit1->date(), JvDateEdit2->date(),
                      dmvend->tblempresa->fieldByName(u"EMP_DESCRICAO"_s).asString(), shopToday());
    PrinterPort port(programPorts());
    // The inner close ends the report and the outer one closes the form, which stays open with its
    // dates when the report returns false.
    if (report.close(port)) close();
}
