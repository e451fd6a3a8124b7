/*
 * Lists the cash shifts of a typed day and prints the closing of the one selected in the grid.
 * Moving from the date to the grid fills the list; printing needs a current row there, from which
 * it takes the cashier's code and the shift number. The closing goes either to the receipt roll or
 * to a page preview, both built from the same CashClosing. Afterwards the list is read again.
 */
#include "finance/frmrelcaixa.h"

#include "app/textreportoutput.h"
#include "app/datamodule.h"
#include "app/settings.h"
#include "finance/cashclosing.h"
#include "platform/clock/shopclock.h"
#include "platform/db/dataset.h"
#include "platform/db/firebirdconnection.h"
#include "platform/device/portmap.h"
#include "platform/report/pagemodel.h"
#include "platform/report/reportpreview.h"
#include "platform/ui/datasource.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/errorhandler.h"
#include "platform/ui/fieldrows.h"
#include "platform/ui/handlers.h"
#include "platform/ui/make.h"
#include "platform/ui/maskedit.h"
#include "platform/ui/waitcursor.h"
#include "reportkit/filterboxes.h"
#include "reportkit/receiptroll.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

Tfrmrelcaixa::Tfrmrelcaixa(QWidget* parent) : Form(parent) {
    setObjectName(u"frmrelcaixa"_s);
    setWindowTitle(u"Fechamento do Caixa"_s);
    setKeyPreview(true);
    setEnterAsTab(true);
    // A dataset of the screen's own, so listing a day's shifts does not move the data module's
    // tblcaixa, which other screens use for the current shift.
    tblcaixa = std::make_unique<Dataset>(dmvend->zcon.get());
    tblcaixa->setObjectName(u"tblcaixa"_s);
    // The left join keeps a shift whose cashier is not found in funcionario; it is listed with an
    // empty name.
    tblcaixa->setSql(
        u"select c.*, f.fun_nome from caixa c left join funcionario f on f.fun_codigo = c.cax_codigo "
        "where c.cax_data = :data order by c.cax_terminal, c.cax_turno"_s);
    edtdata = makeDateEdit(this, u"edtdata"_s);
    DBGrid1 = make<DBGrid>(this, u"DBGrid1"_s, new DataSource(tblcaixa.get(), this));
    DBGrid1->setColumns(
        {{u"CAX_TERMINAL"_s, u"Terminal"_s, 80}, {u"CAX_TURNO"_s, u"Turno"_s, 70}, {u"FUN_NOME"_s, u"Caixa"_s, 260}});
    chkbobina = make<QCheckBox>(this, u"chkbobina"_s, u"Imprimir em bobina"_s);
    btnimprimir = make<QPushButton>(this, u"btnimprimir"_s, u"&Imprimir"_s);
    btnsair = make<QPushButton>(this, u"btnsair"_s, u"&Sair"_s);

    auto* fields = new QWidget(this);
    FieldRows rows(fields);
    rows.row(u"Data"_s, edtdata);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(chkbobina);
    buttons->addStretch();
    buttons->addWidget(btnimprimir);
    buttons->addWidget(btnsair);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(fields);
    layout->addWidget(DBGrid1, 1);
    layout->addLayout(buttons);
    // The grid must come right after the date: the shifts are listed on that one move of the
    // focus, and with Enter acting as Tab, typing the date and pressing Enter is enough.
    setTabOrder(edtdata, DBGrid1);
    setTabOrder(DBGrid1, chkbobina);
    setTabOrder(chkbobina, btnimprimir);
    setTabOrder(btnimprimir, btnsair);

    connectHandler(btnimprimir, &QPushButton::clicked, this, &Tfrmrelcaixa::btnimprimirClick);
    connect(btnsair, &QPushButton::clicked, this, &QWidget::close);
    // Only the step from the date to the grid loads the list; going from the date to a button does
    // not.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
        if (old == edtdata && now == DBGrid1)
            dispatchReportingErrors([this] {
                edtdataExit();
                return true;
            });
    });
    resize(520, 420);
}

// The children go in ~QWidget, after this class: no focus handler may run then.
Tfrmrelcaixa::~Tfrmrelcaixa() { disconnect(qApp, nullptr, this, nullptr); }

void Tfrmrelcaixa::FormShow() {
    if (!dmvend->tblempresa->isActive()) dmvend->tblempresa->open();
    // Printing takes the company name from the current row of tblempresa, so the table is opened
    // and set to its first row here.
    dmvend->tblempresa->first();
    edtdata->setFocus();
}

void Tfrmrelcaixa::edtdataExit() {
    // A blank or half-typed date is not searched, since an invalid QDate sorts before every valid
    // one. 1 January 2002 itself is also left out; 2 January is the first day that lists.
    if (typedDate(edtdata) > QDate(2002, 1, 1)) openShifts();
}

void Tfrmrelcaixa::openShifts() { tblcaixa->reopen({{u"data"_s, typedDate(edtdata)}}); }

void Tfrmrelcaixa::btnimprimirClick() {
    // The list may never have been loaded, or the day may have no shifts; either way there is no
    // row to take the cashier from, so the operator is sent back to the date.
    if (!tblcaixa->isActive() || tblcaixa->isEmpty()) {
        dialogs().warning(u"Escolha o turno do caixa: digite a data e tecle Enter para listar os turnos do dia."_s,
                          u"Atenção"_s);
        edtdata->setFocus();
        return;
    }
    const QDate date = typedDate(edtdata);
    CashClosing closing;
    {
        // The block limits the wait cursor to the loading, so it is gone before the preview opens.
        WaitCursor wait;
        closing = loadCashClosing(*dmvend->zcon, date, tblcaixa->fieldByName(u"CAX_CODIGO"_s).asInteger(),
                                  tblcaixa->fieldByName(u"CAX_TURNO"_s).asInteger());
    }
    // A closing without shifts ends quietly, with neither a printout nor a preview.
    if (closing.shifts.isEmpty()) return;
    const QString company = dmvend->tblempresa->fieldByName(u"EMP_DESCRICAO"_s).asString();
    if (chkbobina->isChecked()) {
        // The roll is filled line by line first and then sent whole to the gBobina port.
        ReceiptRoll roll(closingRollStart(gCompacta));
        for (const QString& line : closingRollLines(closing, company, shopNow())) roll.line(line);
        roll.send(programPorts(), gBobina);
    } else {
        ReportPreview preview(closingPages(closing, company));
        preview.setWindowTitle(u"Caixa"_s);
        preview.showModal();
    }
    openShifts();
}
