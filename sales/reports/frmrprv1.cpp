/*
 * Asks for a period, a company and a few options, and previews the services found for them. The
 * constructor builds the widgets and fills the company list from dmvend's company table. The print
 * button checks the period, gathers the widgets into a ServicesFilter, runs the selection made
 * from it and hands the rows to a TQRMDprv1, whose pages open in a modal preview. The company
 * table is shared state: its current row supplies the company when the list has no key, so it is
 * placed before the filter is read.
 */
#include "sales/reports/frmrprv1.h"

#include "app/datamodule.h"
#include "platform/clock/shopclock.h"
#include "platform/db/dataset.h"
#include "platform/db/firebirdconnection.h"
#include "platform/report/pagemodel.h"
#include "platform/report/reportpreview.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/fieldrows.h"
#include "platform/ui/make.h"
#include "platform/ui/maskedit.h"
#include "platform/ui/radiogroup.h"
#include "reportkit/filterboxes.h"
#include "sales/reports/qrmdprv1.h"
#include "sales/reports/servicesperformed.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

Tfrmrprv1::Tfrmrprv1(QWidget* parent) : Form(parent) {
    setObjectName(u"frmrprv1"_s);
    setWindowTitle(u"Relação de Serviços Efetuados"_s);
    setKeyPreview(true);
    setEnterAsTab(true);
    setReleaseOnClose(true);
    JvDateEdit1 = makeDateEdit(this, u"JvDateEdit1"_s);
    JvDateEdit2 = makeDateEdit(this, u"JvDateEdit2"_s);
    dblempresa = make<LookupBox>(this, u"dblempresa"_s);
    if (!dmvend->tblempresa->isActive()) dmvend->tblempresa->open();
    dblempresa->fill(*dmvend->tblempresa, u"EMP_EMPRESA"_s, u"EMP_DESCRICAO"_s);
    dblempresa->setCurrentIndex(0);
    RadioGroup1 =
        make<RadioGroup>(this, u"RadioGroup1"_s, u"Filtrar pela data de"_s, QStringList{u"Emissão"_s, u"Entrega"_s});
    RadioGroup1->setColumns(2);
    RadioGroup1->setItemIndex(0);
    CheckBox1 = make<QCheckBox>(this, u"CheckBox1"_s, u"Somente orçadas"_s);
    CheckBox2 = make<QCheckBox>(this, u"CheckBox2"_s, u"Não entregues"_s);
    btnimprimir = make<QPushButton>(this, u"btnimprimir"_s, u"&Imprimir"_s);
    btnsair = make<QPushButton>(this, u"btnsair"_s, u"&Sair"_s);

    auto* fields = new QWidget(this);
    FieldRows rows(fields);
    rows.row(u"Data Inicial"_s, JvDateEdit1);
    rows.row(u"Data Final"_s, JvDateEdit2);
    rows.row(u"Empresa"_s, dblempresa);
    rows.wide(RadioGroup1);
    rows.row({}, CheckBox1);
    rows.row({}, CheckBox2);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnimprimir);
    buttons->addStretch();
    buttons->addWidget(btnsair);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(fields);
    layout->addLayout(buttons);

    connect(CheckBox1, &QCheckBox::clicked, this, &Tfrmrprv1::CheckBox1Click);
    connect(CheckBox2, &QCheckBox::clicked, this, &Tfrmrprv1::CheckBox2Click);
    connect(btnimprimir, &QPushButton::clicked, this, &Tfrmrprv1::btnimprimirClick);
    connect(btnsair, &QPushButton::clicked, this, &Form::close);
    resize(420, 330);
}

void Tfrmrprv1::FormActivate() {
    if (!dmvend->tblempresa->isActive()) dmvend->tblempresa->open();
    dmvend->tblempresa->first();
    JvDateEdit1->setFocus();
}

// The two boxes exclude each other, yet both may be off, since unticking one leaves the other
// alone. The handlers hang on clicked, which setChecked does not emit, so neither sets off the
// other.
void Tfrmrprv1::CheckBox1Click() {
    if (CheckBox1->isChecked()) CheckBox2->setChecked(false);
}

void Tfrmrprv1::CheckBox2Click() {
    if (CheckBox2->isChecked()) CheckBox1->setChecked(false);
}

// Without a key in the list the company comes from the current row of tblempresa, so the caller
// has to open and place that table first. Item 1 of the radio group, "Entrega", gives byDelivery;
// item 0, "Emissão", leaves it false.
ServicesFilter Tfrmrprv1::filter() const {
    const std::optional<int> company = dblempresa->key();
    return {.from = typedDate(JvDateEdit1),
            .to = typedDate(JvDateEdit2),
            .company = company ? *company : dmvend->tblempresa->fieldByName(u"EMP_EMPRESA"_s).asInteger(),
            .byDelivery = RadioGroup1->itemIndex() == 1,
            .onlyQuotes = CheckBox1->isChecked(),
            .notDelivered = CheckBox2->isChecked()};
}

void Tfrmrprv1::btnimprimirClick() {
    if (!periodTyped(JvDateEdit1, JvDateEdit2)) return;
    // Has to precede filter(), which may read the company from the row this selects.
    dmvend->tblempresa->first();
    const ServicesFilter f = filter();
    Connection& db = *dmvend->zcon;
    const Statement selection = servicesSelection(f);
    const ResultSet Query1 = db.query(selection.sql, selection.params);
    // The report gets the orders as one result and asks for the sums of an order through the
    // callback. The callback holds db by reference, and report, Query1 and db all stay in scope
    // until the preview is closed.
    TQRMDprv1 report(servicesCompanyName(db, f.company), f.from, f.to, shopNow(), Query1,
                     [&db](int order) { return orderSums(db, order); });
    ReportPreview preview(report.pages());
    preview.resize(800, 600);
    preview.showModal();
    JvDateEdit1->setFocus();
}
