#include "finance/frmresfin.h"

#include "app/datamodule.h"
#include "finance/monthlysummary.h"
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

Tfrmresfin::Tfrmresfin(QWidget* parent) : Form(parent) {
    setObjectName(u"frmresfin"_s);
    setWindowTitle(u"Resumo Financeiro"_s);
    setKeyPreview(true);
    setEnterAsTab(true);
    edtdata1 = makeDateEdit(this, u"edtdata1"_s);
    edtdata2 = makeDateEdit(this, u"edtdata2"_s);
    dblempresa = make<LookupBox>(this, u"dblempresa"_s);
    btnimprimir = make<QPushButton>(this, u"btnimprimir"_s, u"&Imprimir"_s);
    btnsair = make<QPushButton>(this, u"btnsair"_s, u"&Sair"_s);
    auto* fields = new QWidget(this);
    FieldRows rows(fields);
    rows.row(u"Data Inicial"_s, edtdata1).beside(u"Data Final"_s, edtdata2);
    rows.row(u"Empresa"_s, dblempresa);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnimprimir);
    buttons->addWidget(btnsair);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(fields);
    layout->addLayout(buttons);
    if (!dmvend->tblempresa->isActive()) dmvend->tblempresa->open();
    dblempresa->fill(*dmvend->tblempresa, u"EMP_EMPRESA"_s, u"EMP_DESCRICAO"_s);
    connect(dblempresa, &QComboBox::activated, this, [this] {
        if (dblempresa->key()) dmvend->tblempresa->locate(u"EMP_EMPRESA"_s, *dblempresa->key());
    });
    connectHandler(btnimprimir, &QPushButton::clicked, this, &Tfrmresfin::btnimprimirClick);
    connect(btnsair, &QPushButton::clicked, this, &QWidget::close);
    resize(520, 180);
}

void Tfrmresfin::FormActivate() {
    dmvend->tblempresa->first();
    dblempresa->setFocus();
}

void Tfrmresfin::btnimprimirClick() {
    if (!periodTyped(edtdata1, edtdata2)) return;
    const QDate from = typedDate(edtdata1), to = typedDate(edtdata2);
    Dataset& forms = *dmvend->tblformas;
    if (!forms.isActive()) forms.open();
    forms.first();
    QList<SummaryLine> lines;
    {
        WaitCursor wait;
        lines = buildMonthlySummary(*dmvend->zcon,
                                    {from, to, dblempresa->key(), forms.fieldByName(u"FPG_DESCRICAO"_s).asString()});
    }
    ReportPreview preview(
        monthlySummaryPages(lines, dmvend->tblempresa->fieldByName(u"EMP_FANTASIA"_s).asString(), from, to));
    preview.setWindowTitle(u"Resumo Financeiro"_s);
    preview.showModal();
}
