/*
 * Prints the services in MemoryTable1 as a text report under a heading with the company, the typed
 * dates and today's date. Leaving combo2 stores the chosen company as text in empresa_, which
 * other code reads through empresa(). The print button builds the report, sends it and empties the
 * list, so the rows have to be put in MemoryTable1 before each print.
 */
#include "sales/reports/frmselbol1.h"

#include "app/datamodule.h"
#include "platform/clock/shopclock.h"
#include "platform/db/dataset.h"
#include "platform/db/field.h"
#include "platform/db/firebirdconnection.h"
#include "platform/textprint/textreport.h"
#include "platform/ui/fieldrows.h"
#include "platform/ui/make.h"
#include "platform/ui/maskedit.h"
#include "platform/ui/waitcursor.h"
#include "reportkit/filterboxes.h"
#include "reportkit/printout.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

Tfrmselbol1::Tfrmselbol1(QWidget* parent) : Form(parent) {
    setObjectName(u"frmselbol1"_s);
    setWindowTitle(u"Seleção de Clientes para Emissão de Relatório de Serviços Executados"_s);
    setKeyPreview(true);
    setEnterAsTab(true);
    setReleaseOnClose(true);
    combo2 = make<LookupBox>(this, u"combo2"_s);
    Maskdatain = makeDateEdit(this, u"Maskdatain"_s);
    Maskdatafin = makeDateEdit(this, u"Maskdatafin"_s);
    CheckBox1 = make<QCheckBox>(this, u"CheckBox1"_s, u"Seleciona pela data de emissão"_s);
    btnimprimir = make<QPushButton>(this, u"btnimprimir"_s, u"&Imprimir"_s);
    btnsair = make<QPushButton>(this, u"btnsair"_s, u"&Sair"_s);

    auto* fields = new QWidget(this);
    FieldRows rows(fields);
    rows.row(u"Empresa"_s, combo2);
    rows.row(u"Data Inicial"_s, Maskdatain).beside(u"Data Final"_s, Maskdatafin);
    rows.row({}, CheckBox1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnimprimir);
    buttons->addStretch();
    buttons->addWidget(btnsair);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(fields);
    layout->addStretch();
    layout->addLayout(buttons);

    // The signal covers the whole application, so the handler looks at the widget that lost the
    // focus and acts for combo2 only. Giving this as context drops the connection when the form is
    // destroyed.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* from, QWidget*) {
        if (from == combo2) combo2Exit();
    });
    connect(btnimprimir, &QPushButton::clicked, this, &Tfrmselbol1::btnimprimirClick);
    connect(btnsair, &QPushButton::clicked, this, &Form::close);
    if (!dmvend->tblempresa->isActive()) dmvend->tblempresa->open();
    combo2->fill(*dmvend->tblempresa, u"EMP_EMPRESA"_s, u"EMP_DESCRICAO"_s);
    resize(560, 220);
}

void Tfrmselbol1::FormActivate() {
    dmvend->tblempresa->first();
    combo2->setFocus();
}

// Key 3 is kept as "3". An empty choice gives "1", the value empresa_ also starts with.
void Tfrmselbol1::combo2Exit() { empresa_ = combo2->key() ? QString::number(*combo2->key()) : u"1"_s; }

void Tfrmselbol1::btnimprimirClick() {
    {
        // The inner block limits the life of the wait cursor, which is gone before the focus
        // returns to combo2.
        WaitCursor busy;
        // The company name is read from the current row of tblempresa, and the dates go in as
        // typed, without being parsed.
        const ServicesDoneHeading heading{dmvend->tblempresa->fieldByName(u"EMP_DESCRICAO"_s).asString(),
                                          Maskdatain->text(), Maskdatafin->text(), shopToday()};
        TextReport report = servicesDoneTextReport();
        printServicesDone(report, *dmvend->juxdados, heading, MemoryTable1, font());
        sendTextReport(report, u"JUX - Setup da Impressora"_s);
        // Emptied once sent, so a second press does not print the same rows again.
        MemoryTable1.clear();
    }
    combo2->setFocus();
}
