#include "finance/frmpgrextrato.h"

#include "app/datamodule.h"
#include "app/globals.h"
#include "finance/payablesreports.h"
#include "platform/db/dataset.h"
#include "platform/db/firebirdconnection.h"
#include "platform/report/reportpreview.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/fieldrows.h"
#include "platform/ui/handlers.h"
#include "platform/ui/make.h"
#include "platform/ui/maskedit.h"
#include "reportkit/filterboxes.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

Tfrmpgrextrato::Tfrmpgrextrato(QWidget* parent) : Form(parent) {
    setObjectName(u"frmpgrextrato"_s);
    setWindowTitle(u"Extrato de Fornecedores"_s);
    setKeyPreview(true);
    setEnterAsTab(true);
    setReleaseOnClose(true);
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
    connectHandler(btnimprimir, &QPushButton::clicked, this, &Tfrmpgrextrato::btnimprimirClick);
    connect(btnsair, &QPushButton::clicked, this, &QWidget::close);
    resize(520, 180);
}

void Tfrmpgrextrato::FormActivate() { edtdata1->setFocus(); }

void Tfrmpgrextrato::btnimprimirClick() {
    if (!periodTyped(edtdata1, edtdata2)) return;
    const QDate from = typedDate(edtdata1), to = typedDate(edtdata2);
    const std::optional<int> company = dblempresa->key();
    Dataset& companies = *dmvend->tblempresa;
    StatementHeading heading{{}, {}, FornecedorPagamento, company.has_value()};
    if (companies.locate(u"EMP_EMPRESA"_s, company.value_or(1))) {
        heading.company = companies.fieldByName(u"EMP_DESCRICAO"_s).asString() + (company ? u""_s : u" Todas"_s);
        heading.phone = companies.fieldByName(u"EMP_TELEFONE"_s).asString();
    }
    const QList<PayableLine> lines =
        supplierStatement(*dmvend->juxdados, {CodigoFornecedorExtrato.toInt(), from, to, company});
    ReportPreview preview(statementPages(lines, heading));
    preview.setWindowTitle(u"Extrato de Fornecedores"_s);
    preview.showModal();
}
