/*
 * The company choice travels through the shared tblempresa: picking one in the box moves that
 * dataset to its record, and the report takes code, name and EMP_RAMO from the current record, not
 * from the box. FormActivate therefore has to prepare the dataset and the list before
 * btnrelatorioClick can use them. The two typed dates are checked only when the report is asked
 * for.
 */
#include "nfe/screens/tfrmconsnf.h"

#include "app/datamodule.h"
#include "nfe/screens/tfrmqnf.h"
#include "platform/clock/shopclock.h"
#include "platform/db/dataset.h"
#include "platform/db/field.h"
#include "platform/db/firebirdconnection.h"
#include "platform/ui/errorlog.h"
#include "platform/ui/fieldrows.h"
#include "platform/ui/make.h"
#include "platform/ui/maskedit.h"
#include "reportkit/filterboxes.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

Tfrmconsnf::Tfrmconsnf(QWidget* parent) : Form(parent) {
    setObjectName(u"frmconsnf"_s);
    setWindowTitle(u"Relatório de Notas Fiscais"_s);
    setKeyPreview(true);
    setEnterAsTab(true);

    auto* fields = new QWidget(this);
    MaskEdit1 = makeDateEdit(fields, u"MaskEdit1"_s);
    MaskEdit2 = makeDateEdit(fields, u"MaskEdit2"_s);
    dblempresa = make<LookupBox>(fields, u"dblempresa"_s);
    dblempresa->setMinimumWidth(320);
    btnrelatorio = make<QPushButton>(this, u"btnrelatorio"_s, u"&Relatório"_s);
    btnsair = make<QPushButton>(this, u"btnsair"_s, u"&Sair"_s);

    FieldRows rows(fields);
    rows.row(u"Relação de Notas Fiscais no &período de"_s, MaskEdit1).beside(u"&até"_s, MaskEdit2);
    rows.row(u"&Empresa"_s, dblempresa);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnrelatorio);
    buttons->addWidget(btnsair);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(fields);
    layout->addStretch();
    layout->addLayout(buttons);
    setTabOrder(dblempresa, btnrelatorio);
    setTabOrder(btnrelatorio, btnsair);
    resize(600, 170);

    connect(dblempresa, &QComboBox::currentIndexChanged, this, [this] {
        // key() can be empty, for instance while the box has no selection; the dataset then stays
        // on its record.
        if (dblempresa->key()) dmvend->tblempresa->locate(u"EMP_EMPRESA"_s, *dblempresa->key());
    });
    connect(btnrelatorio, &QPushButton::clicked, this, &Tfrmconsnf::btnrelatorioClick);
    connect(btnsair, &QPushButton::clicked, this, &Form::close);
}

void Tfrmconsnf::FormActivate() {
    Dataset& companies = *dmvend->tblempresa;
    if (!companies.isActive()) companies.open();
    // The dataset is shared, so a filter set elsewhere would leave companies out of the list.
    companies.setFiltered(false);
    companies.first();
    // Filling the box and setting its index would otherwise run the handler that calls locate,
    // moving tblempresa while fill is working from it. The block lasts until the method returns.
    const QSignalBlocker quiet(dblempresa);
    dblempresa->fill(companies, u"EMP_EMPRESA"_s, u"EMP_DESCRICAO"_s);
    if (dblempresa->count() > 0) dblempresa->setCurrentIndex(0);
    // Only the end date is preset; the focus goes to the start date, which the user has to check
    // or type.
    setTypedDate(MaskEdit2, shopToday());
    MaskEdit1->setFocus();
}

void Tfrmconsnf::btnrelatorioClick() {
    const QDate from = typedDate(MaskEdit1), to = typedDate(MaskEdit2);
    if (!from.isValid() || !to.isValid()) {
        // Names the first date that fails: if both are invalid, the log gets the text of
        // MaskEdit1, and MaskEdit2 is named only when the start date is valid.
        const QString typed = from.isValid() ? MaskEdit2->text() : MaskEdit1->text();
        appendErrorLog(u"'%1' não é uma data válida"_s.arg(typed));
        return;
    }
    const Dataset& company = *dmvend->tblempresa;
    Tfrmqnf report(*dmvend->zcon, {company.fieldByName(u"EMP_EMPRESA"_s).value(), from, to},
                   company.fieldByName(u"EMP_DESCRICAO"_s).asString(), company.fieldByName(u"EMP_RAMO"_s).asString());
    report.preview();
}
