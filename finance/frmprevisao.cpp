#include "finance/frmprevisao.h"

#include "app/textreportoutput.h"
#include "app/datamodule.h"
#include "finance/movementreport.h"
#include "platform/db/dataset.h"
#include "platform/db/firebirdconnection.h"
#include "platform/device/printerport.h"
#include "platform/textprint/textreport.h"
#include "platform/ui/amountedit.h"
#include "platform/ui/decimalpoint.h"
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
#include <QHBoxLayout>
#include <QLabel>
#include <QPrinter>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

Tfrmprevisao::Tfrmprevisao(QWidget* parent) : Form(parent) {
    setObjectName(u"frmprevisao"_s);
    setWindowTitle(u"Movimento Financeiro"_s);
    setKeyPreview(true);
    setEnterAsTab(true);
    edtdata1 = makeDateEdit(this, u"edtdata1"_s);
    edtdata2 = makeDateEdit(this, u"edtdata2"_s);
    dblempresa = make<LookupBox>(this, u"dblempresa"_s);
    edtsaldo = make<AmountEdit>(this, u"edtsaldo"_s);
    edtsaldo->setValue(Currency());
    setDecimalPoint(*edtsaldo, DecimalPoint::Comma);
    lblaguarde = make<QLabel>(this, u"lblaguarde"_s, u"Aguarde...."_s);
    lblaguarde->hide();
    btnimprimir = make<QPushButton>(this, u"btnimprimir"_s, u"&Imprimir"_s);
    btnsair = make<QPushButton>(this, u"btnsair"_s, u"&Sair"_s);
    auto* hint = new QLabel(u"ESC na empresa para emitir todas"_s, this);
    hint->hide();

    auto* fields = new QWidget(this);
    FieldRows rows(fields);
    rows.row(u"Data Inicial"_s, edtdata1).beside(u"Data Final"_s, edtdata2);
    rows.row(u"Empresa"_s, dblempresa);
    rows.row({}, hint);
    rows.row(u"Saldo Inicial"_s, edtsaldo);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(lblaguarde);
    buttons->addStretch();
    buttons->addWidget(btnimprimir);
    buttons->addWidget(btnsair);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(fields);
    layout->addLayout(buttons);

    if (!dmvend->tblempresa->isActive()) dmvend->tblempresa->open();
    dblempresa->fill(*dmvend->tblempresa, u"EMP_EMPRESA"_s, u"EMP_DESCRICAO"_s);
    connect(dblempresa, &LookupBox::entered, hint, &QWidget::show);
    connect(dblempresa, &LookupBox::left, hint, &QWidget::hide);
    connectHandler(btnimprimir, &QPushButton::clicked, this, &Tfrmprevisao::btnimprimirClick);
    connect(btnsair, &QPushButton::clicked, this, &QWidget::close);
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (now == edtsaldo)
            dispatchReportingErrors([this] {
                edtsaldoEnter();
                return true;
            });
    });
    resize(520, 240);
}

// The children go in ~QWidget, after this class: no focus handler may run then.
Tfrmprevisao::~Tfrmprevisao() { disconnect(qApp, nullptr, this, nullptr); }

void Tfrmprevisao::FormActivate() {
    dmvend->tblempresa->first();
    dblempresa->setFocus();
}

void Tfrmprevisao::edtsaldoEnter() {
    const QDate from = typedDate(edtdata1);
    if (from.isValid()) edtsaldo->setValue(openingBalance(*dmvend->zcon, from));
}

void Tfrmprevisao::btnimprimirClick() {
    if (!periodTyped(edtdata1, edtdata2)) return;
    const QDate from = typedDate(edtdata1), to = typedDate(edtdata2);
    QString company = dblempresa->text();
    if (company.isEmpty()) {
        dmvend->tblempresa->first();
        company = dmvend->tblempresa->fieldByName(u"EMP_DESCRICAO"_s).asString();
    }
    TextReport report = movementTextReport();
    {
        WaitCursor wait;
        printFinancialMovement(report, {company, from, to, QDateTime::currentDateTime()}, edtsaldo->value(),
                               financialMovement(*dmvend->zcon, from, to));
    }
    report.setPrintDialog([](TextPrintChoice& choice) {
        QPrinter printer;
        if (!dialogs().choosePrinter(printer, u"Movimento Financeiro"_s)) return false;
        choice.printerName = printer.printerName();
        choice.copies = std::max(1, printer.copyCount());
        return true;
    });
    PrinterPort port(programPorts());
    port.setPortName(u"LPT1"_s);
    report.close(port);
}
