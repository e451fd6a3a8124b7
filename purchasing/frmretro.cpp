/*
 * Asks for a date and a product group and prints the stock inventory for that date as a text
 * report. The form fills the group list when shown and blanks the date when activated. Printing
 * checks the date, gathers the choices into a RetroactiveRequest, has the report written while a
 * wait notice shows, and then hands it to sendTextReport.
 */
#include "purchasing/frmretro.h"

#include "app/datamodule.h"
#include "platform/clock/shopclock.h"
#include "platform/db/dataset.h"
#include "platform/db/field.h"
#include "platform/db/firebirdconnection.h"
#include "platform/textprint/textreport.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/fieldrows.h"
#include "platform/ui/handlers.h"
#include "platform/ui/make.h"
#include "platform/ui/maskedit.h"
#include "platform/ui/waitcursor.h"
#include "purchasing/retroactiveinventory.h"
#include "purchasing/stockfilterfields.h"
#include "purchasing/textpagewriter.h"
#include "reportkit/filterboxes.h"
#include "reportkit/printout.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

Tfrmretro::Tfrmretro(QWidget* parent) : Form(parent) {
    setWindowTitle(u"Inventário Retroativo"_s);
    setKeyPreview(true);
    setEnterAsTab(true);
    setReleaseOnClose(true);
    maskdatain = makeDateEdit(this, u"maskdatain"_s);
    dblgrupo = make<LookupBox>(this, u"dblgrupo"_s);
    dblgrupo->setToolTip(u"ESC para todos"_s);
    lblaguarde = make<QLabel>(this, u"lblaguarde"_s, u"Aguarde..."_s);
    lblaguarde->setStyleSheet(u"color: red; font-weight: bold"_s);
    lblaguarde->hide();
    btnimprimir = make<QPushButton>(this, u"btnimprimir"_s, u"&Imprimir"_s);
    btnsair = make<QPushButton>(this, u"btnsair"_s, u"&Sair"_s);

    auto* fields = new QWidget(this);
    FieldRows rows(fields);
    rows.row(u"Data "_s, maskdatain);
    rows.row(u"Grupo"_s, dblgrupo);
    rows.row({}, lblaguarde);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnimprimir);
    buttons->addStretch();
    buttons->addWidget(btnsair);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(fields);
    layout->addLayout(buttons);

    // Entering the group box drops the current choice, so the user picks again each time.
    connect(dblgrupo, &LookupBox::entered, dblgrupo, &LookupBox::clearChoice);
    connectHandler(btnimprimir, &QPushButton::clicked, this, &Tfrmretro::btnimprimirClick);
    connect(btnsair, &QPushButton::clicked, this, &Form::close);
    resize(400, 150);
}

void Tfrmretro::FormShow() { fillGroups(dblgrupo, *dmvend->zcon); }

void Tfrmretro::FormActivate() {
    dmvend->tblempresa->first();
    clearDate(maskdatain);
    maskdatain->setFocus();
}

void Tfrmretro::btnimprimirClick() {
    RetroactiveRequest request;
    // The date is checked before anything else is touched, so a bad one leaves the form as it was
    // with the focus on the date.
    request.date = typedDate(maskdatain);
    if (!request.date.isValid()) {
        dialogs().warning(u"Data inválida!"_s, u"Atenção"_s);
        maskdatain->setFocus();
        return;
    }
    lblaguarde->show();
    // The work below runs in this same thread, and an ordinary update would wait for the event
    // loop. repaint draws the label at once.
    lblaguarde->repaint();
    // Hides the notice on every way out from here, an exception included. It also means the label
    // stays up until sendTextReport has returned.
    const auto hideWait = qScopeGuard([this] { lblaguarde->hide(); });
    Dataset& companies = *dmvend->tblempresa;
    // The company name in the heading is read from the current record, so the shared table is put
    // on its first row.
    companies.first();
    request.group = dblgrupo->key();
    request.today = shopToday();
    request.company = companies.fieldByName(u"EMP_DESCRICAO"_s).asString();
    TextReport report(retroactiveReportSettings());
    {
        // The inner scope ends the writer and the wait cursor before the report is sent, so
        // sendTextReport runs without the busy cursor.
        WaitCursor busy;
        WholeReportWriter out(report);
        printRetroactiveInventory(out, *dmvend->zcon, request);
    }
    sendTextReport(report, u"Configuração"_s);
}
