/*
 * Asks for a period and prints the commission of the salespeople on one of two bases.
 * btnimprimirClick reads the boxes into a heading, builds the selection for the chosen basis, runs
 * it, sums the rows and hands the summary to a writer for A4 text or for the receipt roll. The
 * heading takes the company name from the current record of the shared tblempresa, which FormShow
 * places on the first one, so the form must be shown before it prints.
 */
#include "sales/reports/frmcomiss.h"

#include "app/textreportoutput.h"
#include "app/datamodule.h"
#include "app/globals.h"
#include "app/settings.h"
#include "platform/clock/shopclock.h"
#include "platform/db/dataset.h"
#include "platform/db/firebirdconnection.h"
#include "platform/device/portmap.h"
#include "platform/textprint/textreport.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/fieldrows.h"
#include "platform/ui/make.h"
#include "platform/ui/maskedit.h"
#include "sales/reports/commission.h"
#include "sales/reports/commissionselection.h"
#include "reportkit/filterboxes.h"
#include "reportkit/printout.h"
#include "reportkit/receiptroll.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

Tfrmcomiss::Tfrmcomiss(QWidget* parent) : Form(parent) {
    setObjectName(u"frmcomiss"_s);
    setWindowTitle(u"Comissão dos Vendedores"_s);
    setKeyPreview(true);
    setEnterAsTab(true);
    setReleaseOnClose(true);
    JvDateEdit1 = makeDateEdit(this, u"JvDateEdit1"_s);
    JvDateEdit2 = makeDateEdit(this, u"JvDateEdit2"_s);
    dblvendedor = make<LookupBox>(this, u"dblvendedor"_s);
    CheckBox4 = make<QCheckBox>(this, u"CheckBox4"_s, u"Com custo (somente A4)"_s);
    CheckBox1 = make<QCheckBox>(this, u"CheckBox1"_s, u"Imprimir em Bobina "_s);
    CheckBox3 = make<QCheckBox>(this, u"CheckBox3"_s, u"Calcular pelas contas recebidas"_s);
    btnimprimir = make<QPushButton>(this, u"btnimprimir"_s, u"&Imprimir"_s);
    btnsair = make<QPushButton>(this, u"btnsair"_s, u"&Sair"_s);

    auto* fields = new QWidget(this);
    FieldRows rows(fields);
    rows.row(u"Data inicial"_s, JvDateEdit1);
    rows.row(u"Data Final"_s, JvDateEdit2);
    rows.row(u"Vendedor"_s, dblvendedor);
    rows.row({}, CheckBox4);
    rows.row({}, CheckBox1);
    rows.row({}, CheckBox3);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnimprimir);
    buttons->addStretch();
    buttons->addWidget(btnsair);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(fields);
    layout->addLayout(buttons);

    connect(btnimprimir, &QPushButton::clicked, this, &Tfrmcomiss::btnimprimirClick);
    connect(btnsair, &QPushButton::clicked, this, &Form::close);
    dblvendedor->fill(*dmvend->tblvendedor, u"FUN_CODIGO"_s, u"FUN_NOME"_s);
    resize(440, 280);
}

// The table is shared through dmvend, so another screen may have left it closed or on another
// record; heading() reads whatever record is current.
void Tfrmcomiss::FormShow() {
    if (!dmvend->tblempresa->isActive()) dmvend->tblempresa->open();
    dmvend->tblempresa->first();
}

CommissionHeading Tfrmcomiss::heading() const {
    return {.company = dmvend->tblempresa->fieldByName(u"EMP_DESCRICAO"_s).asString(),
            .from = typedDate(JvDateEdit1),
            .to = typedDate(JvDateEdit2),
            .today = shopToday(),
            .withCost = CheckBox4->isChecked()};
}

void Tfrmcomiss::btnimprimirClick() {
    if (!periodTyped(JvDateEdit1, JvDateEdit2)) return;
    const CommissionHeading h = heading();
    FirebirdConnection& db = *dmvend->zcon;
    // The received basis takes the period alone: the salesperson box and the roll box have no
    // effect in this branch, and the result goes out as a text report.
    if (CheckBox3->isChecked()) {
        const Statement received = receivedSelection(h.from, h.to);
        TextReport report = commissionTextReport();
        printReceivedBasis(report, h, receivedBasisSummary(db.query(received.sql, received.params)));
        sendTextReport(report, u"Comissão dos Vendedores"_s);
    } else {
        const Statement sales = salesSummarySelection(
            {.from = h.from, .to = h.to, .salesperson = dblvendedor->key(), .itemSalesperson = gTipoLoja == u"BARB"});
        const CommissionSummary summary = salesBasisSummary(db.query(sales.sql, sales.params));
        if (CheckBox1->isChecked()) {
            ReceiptRoll roll(rollStartByCompacta(gCompacta));
            writeCommissionRoll(roll, h, summary);
            // The roll is written in full before it is sent, so a port that fails ends in an error
            // message here. The query above lies outside this try, and its errors leave the
            // method.
            try {
                roll.send(programPorts(), gBobina);
            } catch (const std::exception& e) {
                dialogs().error(QString::fromUtf8(e.what()));
            }
        } else {
            TextReport report = commissionTextReport();
            printSalesBasis(report, h, summary);
            sendTextReport(report, u"Comissão dos Vendedores"_s);
        }
    }
    // Reached after a failed roll too, so the user can go on with another period.
    JvDateEdit1->setFocus();
}
