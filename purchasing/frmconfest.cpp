/*
 * Asks for a start and an end date and prints the stock conference for that period. Activation
 * moves the company table to its first row, and the print handler later takes the company name for
 * the report from whatever row is current there. The rows are read through the data module's
 * shared query and handed to the report before it is sent.
 */
#include "purchasing/frmconfest.h"

#include "app/datamodule.h"
#include "platform/clock/shopclock.h"
#include "platform/db/dataset.h"
#include "platform/db/firebirdconnection.h"
#include "platform/textprint/textreport.h"
#include "platform/ui/handlers.h"
#include "platform/ui/make.h"
#include "purchasing/stockconference.h"
#include "purchasing/stockreportfields.h"
#include "purchasing/stockreportpage.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

Tfrmconfest::Tfrmconfest(QWidget* parent) : Form(parent) {
    setWindowTitle(u"Relatório para Conferência do Estoque"_s);
    setKeyPreview(true);
    setEnterAsTab(true);
    setReleaseOnClose(true);
    auto* layout = new QVBoxLayout(this);
    auto* dates = new QFormLayout;
    maskdatain = stockDateEdit(this, u"maskdatain"_s);
    JvDateEdit1 = stockDateEdit(this, u"JvDateEdit1"_s);
    dates->addRow(u"Data Inicial"_s, maskdatain);
    dates->addRow(u"Data Final"_s, JvDateEdit1);
    layout->addLayout(dates);
    BitBtn1 = make<QPushButton>(this, u"BitBtn1"_s, u"&Imprimir"_s);
    BitBtn2 = make<QPushButton>(this, u"BitBtn2"_s, u"&Sair"_s);
    layout->addLayout(buttonRow({BitBtn1, BitBtn2}));
    resize(380, 140);
    connectHandler(BitBtn1, &QPushButton::clicked, this, &Tfrmconfest::BitBtn1Click);
    connectHandler(BitBtn2, &QPushButton::clicked, this, [this] { close(); });
}

// Runs on each activation, so coming back to the window clears the start date again, while the end
// date keeps what was typed.
void Tfrmconfest::FormActivate() {
    dmvend->tblempresa->first();
    clearDate(maskdatain);
    maskdatain->setFocus();
}

void Tfrmconfest::BitBtn1Click() {
    const std::optional<QDate> from = typedDate(maskdatain);
    // A date that yields no value ends the print here, before a report is built or a query run.
    if (!from) return;
    const std::optional<QDate> to = typedDate(JvDateEdit1);
    if (!to) return;
    TextReport report = conferenceReport();
    printConference(report, conferenceRows(*dmvend->juxdados, *from, *to),
                    dmvend->tblempresa->fieldByName(u"EMP_DESCRICAO"_s).asString(), *from, *to, shopToday());
    sendStockReport(report, u"Configuração"_s);
}
