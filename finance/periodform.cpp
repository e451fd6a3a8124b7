/*
 * Builds the controls that the report screens share and leaves the printing to the subclass, whose
 * btnimprimirClick the print button calls. The subclass can add its own fields once this
 * constructor has run, through the accessors for the rows, layout and buttons, and read the dates
 * with typedPeriod.
 */
#include "finance/periodform.h"

#include "app/datamodule.h"
#include "platform/db/dataset.h"
#include "platform/ui/fieldrows.h"
#include "platform/ui/handlers.h"
#include "platform/ui/make.h"
#include "platform/ui/maskedit.h"
#include "reportkit/filterboxes.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

PeriodForm::PeriodForm(const QString& name, const QString& title, Company company, QWidget* parent) : Form(parent) {
    setObjectName(name);
    setWindowTitle(title);
    setKeyPreview(true);
    setEnterAsTab(true);
    edtdata1 = makeDateEdit(this, u"edtdata1"_s);
    edtdata2 = makeDateEdit(this, u"edtdata2"_s);
    if (company == Company::Chosen) dblempresa = make<LookupBox>(this, u"dblempresa"_s);
    btnimprimir = make<QPushButton>(this, u"btnimprimir"_s, u"&Imprimir"_s);
    btnsair = make<QPushButton>(this, u"btnsair"_s, u"&Sair"_s);
    auto* fields = new QWidget(this);
    rows_ = std::make_unique<FieldRows>(fields);
    rows_->row(u"Data Inicial"_s, edtdata1).beside(u"Data Final"_s, edtdata2);
    if (dblempresa) rows_->row(u"Empresa"_s, dblempresa);
    buttons_ = new QHBoxLayout;
    buttons_->addStretch();
    buttons_->addWidget(btnimprimir);
    buttons_->addWidget(btnsair);
    layout_ = new QVBoxLayout(this);
    layout_->addWidget(fields);
    layout_->addLayout(buttons_);
    // The company dataset is shared through dmvend and may already be open, so it is opened only
    // when closed.
    if (dblempresa) {
        if (!dmvend->tblempresa->isActive()) dmvend->tblempresa->open();
        dblempresa->fill(*dmvend->tblempresa, u"EMP_EMPRESA"_s, u"EMP_DESCRICAO"_s);
    }
    // The lambda makes the virtual call at click time, when the subclass is complete; it is pure
    // here and could not be called during construction.
    connectHandler(btnimprimir, &QPushButton::clicked, this, [this] { btnimprimirClick(); });
    connect(btnsair, &QPushButton::clicked, this, &QWidget::close);
}

// Defined here because the header only forward-declares FieldRows, and unique_ptr needs the
// complete type to delete it.
PeriodForm::~PeriodForm() = default;

std::optional<PeriodForm::Period> PeriodForm::typedPeriod() const {
    if (!periodTyped(edtdata1, edtdata2)) return std::nullopt;
    return Period{typedDate(edtdata1), typedDate(edtdata2)};
}
