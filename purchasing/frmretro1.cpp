/*
 * Gathers a sales period, group, supplier and two stock choices, and prints the analytic inventory
 * as a text report. The supplier code is checked when the focus moves to another field of the form
 * and once more on printing. btnimprimirClick fills an AnalyticRequest, uses it first to count the
 * products for the gauge and then to write the report, and sends the result when the writing is
 * done.
 */
#include "purchasing/frmretro1.h"

#include "app/datamodule.h"
#include "platform/clock/shopclock.h"
#include "platform/db/dataset.h"
#include "platform/db/field.h"
#include "platform/db/firebirdconnection.h"
#include "platform/textprint/textreport.h"
#include "platform/ui/fieldrows.h"
#include "platform/ui/handlers.h"
#include "platform/ui/make.h"
#include "platform/ui/maskedit.h"
#include "purchasing/analyticinventory.h"
#include "purchasing/stockfilterfields.h"
#include "purchasing/textpagewriter.h"
#include "reportkit/filterboxes.h"
#include "reportkit/printout.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

Tfrmretro1::Tfrmretro1(QWidget* parent) : Form(parent) {
    setWindowTitle(u"Inventário Analítico"_s);
    setKeyPreview(true);
    setEnterAsTab(true);
    setReleaseOnClose(true);
    JvDateEdit1 = makeDateEdit(this, u"JvDateEdit1"_s);
    JvDateEdit2 = makeDateEdit(this, u"JvDateEdit2"_s);
    dblgrupo = make<LookupBox>(this, u"dblgrupo"_s);
    dblgrupo->setToolTip(u"ESC para todos"_s);
    Edit1 = make<QLineEdit>(this, u"Edit1"_s);
    // Keeps the code to digits and at most 999999999, which fits an int. The box may still be
    // empty.
    Edit1->setValidator(new QIntValidator(0, 999999999, Edit1));
    Edit1->setMaximumWidth(90);
    Edit1->setToolTip(u"F5 para pesquisar"_s);
    SpeedButton1 = make<QPushButton>(this, u"SpeedButton1"_s, u"..."_s);
    SpeedButton1->setFixedWidth(32);
    // Without focus of its own, a click on the button leaves the cursor in Edit1 and does not set
    // off the supplier check before the picker opens.
    SpeedButton1->setFocusPolicy(Qt::NoFocus);
    StaticText1 = make<QLabel>(this, u"StaticText1"_s);
    withStockBox = make<QCheckBox>(this, u"withStockBox"_s, u"Apenas itens com estoque"_s);
    activeOnlyBox = make<QCheckBox>(this, u"activeOnlyBox"_s, u"Somente itens ativos"_s);
    activeOnlyBox->setChecked(true);
    btnimprimir = make<QPushButton>(this, u"btnimprimir"_s, u"&Imprimir"_s);
    btnsair = make<QPushButton>(this, u"btnsair"_s, u"&Sair"_s);
    Gauge1 = make<QProgressBar>(this, u"Gauge1"_s);
    Gauge1->hide();

    auto* supplier = new QWidget(this);
    auto* supplierLine = new QHBoxLayout(supplier);
    supplierLine->setContentsMargins(0, 0, 0, 0);
    supplierLine->addWidget(Edit1);
    supplierLine->addWidget(SpeedButton1);
    supplierLine->addWidget(StaticText1, 1);
    auto* buttons = new QWidget(this);
    auto* buttonLine = new QHBoxLayout(buttons);
    buttonLine->setContentsMargins(0, 0, 0, 0);
    buttonLine->addWidget(btnimprimir);
    buttonLine->addStretch();
    buttonLine->addWidget(btnsair);

    auto* fields = new QWidget(this);
    FieldRows rows(fields);
    rows.row(u"Período de Venda"_s, JvDateEdit1).beside(u"a"_s, JvDateEdit2);
    rows.row(u"Grupo"_s, dblgrupo);
    rows.row(u"Fornecedor"_s, supplier);
    rows.row({}, withStockBox);
    rows.row({}, activeOnlyBox);
    rows.wide(buttons);
    rows.wide(Gauge1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(fields);

    // This signal reports focus changes of the whole application, so focusMoved has to pick out
    // those that concern Edit1.
    connect(qApp, &QApplication::focusChanged, this, &Tfrmretro1::focusMoved);
    connect(dblgrupo, &LookupBox::entered, dblgrupo, &LookupBox::clearChoice);
    connectHandler(SpeedButton1, &QPushButton::clicked, this, &Tfrmretro1::SpeedButton1Click);
    connectHandler(btnimprimir, &QPushButton::clicked, this, &Tfrmretro1::btnimprimirClick);
    connect(btnsair, &QPushButton::clicked, this, &Form::close);
    resize(560, 270);
}

void Tfrmretro1::FormShow() { fillGroups(dblgrupo, *dmvend->zcon); }

void Tfrmretro1::FormActivate() { dmvend->tblempresa->first(); }

bool Tfrmretro1::FormKeyDown(QKeyEvent& event) {
    // F5 opens the supplier picker from the code box alone; elsewhere the key goes on to Form.
    if (event.key() == Qt::Key_F5 && Edit1->hasFocus()) {
        SpeedButton1Click();
        return true;
    }
    return Form::FormKeyDown(event);
}

void Tfrmretro1::focusMoved(QWidget* from, QWidget* to) {
    // The check runs just when the focus stays inside this form. Going to another window, or to no
    // widget at all, makes isAncestorOf false, so switching programs does not raise a message
    // about a half-typed code.
    if (from == Edit1 && to != SpeedButton1 && isAncestorOf(to))
        dispatchReportingErrors([this] { return Edit1Exit(); });
}

bool Tfrmretro1::Edit1Exit() { return checkSupplierField(*dmvend->zcon, Edit1, StaticText1); }

void Tfrmretro1::SpeedButton1Click() { pickSupplier(this, Edit1); }

void Tfrmretro1::btnimprimirClick() {
    // The period comes first; if it is refused, the supplier is not checked. The supplier is
    // tested again because printing cannot count on a focus change having done it.
    if (!periodTyped(JvDateEdit1, JvDateEdit2) || !Edit1Exit()) return;
    Dataset& companies = *dmvend->tblempresa;
    companies.first();
    AnalyticRequest request;
    request.from = typedDate(JvDateEdit1);
    request.to = typedDate(JvDateEdit2);
    request.group = dblgrupo->key();
    request.supplier = typedNumber(Edit1);
    // With no supplier typed the optional is empty and the name stays blank. A code whose name is
    // not found also gives a blank name instead of an error.
    if (request.supplier) request.supplierName = supplierName(*dmvend->zcon, *request.supplier).value_or(QString());
    request.withStockOnly = withStockBox->isChecked();
    request.activeOnly = activeOnlyBox->isChecked();
    request.today = shopToday();
    request.company = companies.fieldByName(u"EMP_DESCRICAO"_s).asString();

    TextReport report(analyticReportSettings());
    {
        // The count takes the same request as the report, so the request must be complete by this
        // point. A count of 0 gives the range 0 to 0, which Qt shows as a busy bar.
        Gauge1->setRange(0, analyticProductCount(*dmvend->zcon, request));
        Gauge1->setValue(0);
        Gauge1->show();
        // Tied to the inner scope: the gauge goes away before the report is sent, and also if the
        // writing throws.
        const auto hideGauge = qScopeGuard([this] { Gauge1->hide(); });
        WholeReportWriter out(report);
        int done = 0;
        // The callback moves the gauge one step per call. The forced repaint comes at each 200th
        // step, so 450 calls cause two, at 200 and 400. done is captured by reference and must
        // outlive the call.
        printAnalyticInventory(out, *dmvend->zcon, request, [this, &done] {
            Gauge1->setValue(++done);
            if (done % 200 == 0) Gauge1->repaint();
        });
    }
    sendTextReport(report, u"Configuração"_s);
}
