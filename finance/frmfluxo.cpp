#include "finance/frmfluxo.h"

#include "app/datamodule.h"
#include "app/globals.h"
#include "finance/cashflow.h"
#include "platform/db/dataset.h"
#include "platform/db/firebirdconnection.h"
#include "platform/report/reportpreview.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/fieldrows.h"
#include "platform/ui/handlers.h"
#include "platform/ui/make.h"
#include "platform/ui/maskedit.h"
#include "platform/ui/waitcursor.h"
#include "reportkit/filterboxes.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

TFRMFLUXO::TFRMFLUXO(QWidget* parent) : Form(parent) {
    setObjectName(u"FRMFLUXO"_s);
    setWindowTitle(u"Fluxo de Caixa"_s);
    setKeyPreview(true);
    setEnterAsTab(true);
    edtdata1 = makeDateEdit(this, u"edtdata1"_s);
    edtdata2 = makeDateEdit(this, u"edtdata2"_s);
    btnimprimir = make<QPushButton>(this, u"btnimprimir"_s, u"&Imprimir"_s);
    btnsair = make<QPushButton>(this, u"btnsair"_s, u"&Sair"_s);
    auto* fields = new QWidget(this);
    FieldRows rows(fields);
    rows.row(u"Data Inicial"_s, edtdata1);
    rows.row(u"Data Final"_s, edtdata2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnimprimir);
    buttons->addWidget(btnsair);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(fields);
    layout->addLayout(buttons);
    connectHandler(btnimprimir, &QPushButton::clicked, this, &TFRMFLUXO::btnimprimirClick);
    connect(btnsair, &QPushButton::clicked, this, &QWidget::close);
    resize(360, 160);
}

void TFRMFLUXO::FormActivate() { edtdata1->setFocus(); }

void TFRMFLUXO::btnimprimirClick() {
    if (!periodTyped(edtdata1, edtdata2)) return;
    const QDate from = typedDate(edtdata1), to = typedDate(edtdata2);
    Dataset& companies = *dmvend->tblempresa;
    if (!companies.isActive()) companies.open();
    EmpresaRelatorio =
        companies.locate(u"EMP_EMPRESA"_s, 1) ? companies.fieldByName(u"EMP_DESCRICAO"_s).asString() : QString();
    QList<CashFlowDay> days;
    {
        WaitCursor wait;
        days = buildCashFlow(*dmvend->juxdados, from, to);
    }
    ReportPreview preview(cashFlowPages(days, EmpresaRelatorio, from, to));
    preview.setWindowTitle(u"Fluxo de Caixa"_s);
    preview.showModal();
}
