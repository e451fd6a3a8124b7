/*
 * Takes a period, a shift number and a company, and on the print button runs the daily totals into
 * Query1 and closes the form. The constructor builds the widgets, creates Query1 on dmvend's
 * connection and fills the company list. The current row of dmvend's company table is shared:
 * activating the form rewinds it, and picking a company moves it.
 */
#include "sales/reports/frmrprvdia.h"

#include "app/datamodule.h"
#include "platform/db/dataset.h"
#include "platform/db/firebirdconnection.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/fieldrows.h"
#include "platform/ui/make.h"
#include "platform/ui/maskedit.h"
#include "reportkit/filterboxes.h"
#include "sales/reports/salesselection.h"

#include <QHBoxLayout>
#include <QIntValidator>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

Tfrmrprvdia::Tfrmrprvdia(QWidget* parent) : Form(parent) {
    setObjectName(u"frmrprvdia"_s);
    setWindowTitle(u"Total das Vendas Diárias"_s);
    setKeyPreview(true);
    setEnterAsTab(true);
    setReleaseOnClose(true);
    maskdatain = makeDateEdit(this, u"maskdatain"_s);
    maskdatafin = makeDateEdit(this, u"maskdatafin"_s);
    Edit1 = make<QLineEdit>(this, u"Edit1"_s);
    // Nine digits stay below 2147483647, the limit of a 32-bit int. The field may still be left
    // empty. Edit1 owns the validator, so both go together.
    Edit1->setValidator(new QIntValidator(0, 999999999, Edit1));
    Edit1->setMaximumWidth(90);
    dblempresa = make<LookupBox>(this, u"dblempresa"_s);
    btnimprimir = make<QPushButton>(this, u"btnimprimir"_s, u"&Imprimir"_s);
    btnsair = make<QPushButton>(this, u"btnsair"_s, u"&Sair"_s);
    StatusBar1 = make<QStatusBar>(this, u"StatusBar1"_s);
    StatusBar1->setSizeGripEnabled(false);
    Query1 = std::make_unique<Dataset>(dmvend->juxdados.get());
    Query1->setObjectName(u"Query1"_s);
    Query1->defineField(u"EXPR1002"_s).setDisplayFormat(u"####0.00"_s);

    auto* fields = new QWidget(this);
    FieldRows rows(fields);
    rows.row(u"Data Inicial"_s, maskdatain);
    rows.row(u"Data Final"_s, maskdatafin);
    rows.row(u"Turno"_s, Edit1);
    rows.row(u"Empresa"_s, dblempresa);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnimprimir);
    buttons->addStretch();
    buttons->addWidget(btnsair);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(fields);
    layout->addLayout(buttons);
    layout->addWidget(StatusBar1);

    connect(btnimprimir, &QPushButton::clicked, this, &Tfrmrprvdia::btnimprimirClick);
    connect(btnsair, &QPushButton::clicked, this, &Form::close);
    // The activated signal comes from a choice by the user, not from changes made in code, so
    // filling the list does not move the table.
    connect(dblempresa, &QComboBox::activated, this, [this] {
        if (dblempresa->key()) dmvend->tblempresa->locate(u"EMP_EMPRESA"_s, *dblempresa->key());
    });
    if (!dmvend->tblempresa->isActive()) dmvend->tblempresa->open();
    dblempresa->fill(*dmvend->tblempresa, u"EMP_EMPRESA"_s, u"EMP_DESCRICAO"_s);
    resize(460, 260);
}

// Defined here because the header only forward-declares Dataset, and unique_ptr needs the whole
// type to delete it.
Tfrmrprvdia::~Tfrmrprvdia() = default;

void Tfrmrprvdia::FormActivate() {
    dmvend->tblempresa->first();
    maskdatain->setFocus();
}

void Tfrmrprvdia::btnimprimirClick() {
    if (!periodTyped(maskdatain, maskdatafin)) return;
    const QDate from = typedDate(maskdatain), to = typedDate(maskdatafin);
    // With no company picked the table goes to its first row, while the statement still gets the
    // empty key.
    if (!dblempresa->key()) dmvend->tblempresa->first();
    const Statement selection = dailySalesTotals({from, to, typedNumber(Edit1), dblempresa->key()});
    // The old result is closed before the text changes, and the parameters follow the text that
    // names them; only then can the query open.
    Query1->close();
    Query1->setSql(selection.sql);
    for (auto it = selection.params.cbegin(); it != selection.params.cend(); ++it)
        Query1->setParam(it.key(), it.value());
    Query1->open();
    close();
}
