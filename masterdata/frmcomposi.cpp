/*
 * Maintains the list of components that make up the product ProdutoComposicao. FormShow loads the
 * rows into the data module's shared tblcompos, and the grid and both edit handlers then work on
 * that dataset. A component is added by opening the product lookup, which answers through
 * TextoSelecionado and ProdutoSelecionado. The answer is checked, a quantity is asked for, and the
 * row is posted at once. ProdutoComposicao must be set before the form is shown, because both the
 * query and the new rows take their product from it.
 */
#include "masterdata/frmcomposi.h"

#include "app/datamodule.h"
#include "app/globals.h"
#include "platform/db/dataset.h"
#include "platform/db/firebirdconnection.h"
#include "platform/ui/datasource.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/escapekey.h"
#include "platform/ui/handlers.h"
#include "platform/ui/make.h"
#include "platform/ui/screens.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

Dataset& components() { return *dmvend->tblcompos; }

// COMPOSICAO keeps the first characters of the component's description.
constexpr int DescriptionSize = 40;

}  // namespace

// Builds the widgets and wires them up, but loads no rows: the grid is bound to tblcompos here and
// filled by FormShow.
Tfrmcomposi::Tfrmcomposi(QWidget* parent) : Form(parent) {
    setWindowTitle(u"Composicão de Produtos"_s);
    setKeyPreview(true);
    resize(640, 460);
    auto* layout = new QVBoxLayout(this);
    auto* top = new QFormLayout;
    layout->addLayout(top);
    edtproduto = make<QLineEdit>(this, u"edtproduto"_s);
    edtproduto->setReadOnly(true);
    top->addRow(u"Produto em composição:"_s, edtproduto);
    DBGrid1 = make<DBGrid>(this, u"DBGrid1"_s, new DataSource(dmvend->tblcompos, this));
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setColumns({{u"COM_PRODUTO"_s, u"Código"_s, 80},
                         {u"PRO_DESCRICAO"_s, u"Descrição"_s, 340},
                         {u"COM_QTDE"_s, u"Quantidade"_s, 100}});
    layout->addWidget(DBGrid1, 1);
    auto* buttons = new QHBoxLayout;
    layout->addLayout(buttons);
    btnprocurar = make<QPushButton>(this, u"btnprocurar"_s, u"&Procurar"_s);
    btnexcluir = make<QPushButton>(this, u"btnexcluir"_s);
    btnexcluir->setIcon(style()->standardIcon(QStyle::SP_TrashIcon));
    btnexcluir->setToolTip(u"Excluir"_s);
    btnsair = make<QPushButton>(this, u"btnsair"_s, u"&Sair"_s);
    buttons->addWidget(btnprocurar);
    buttons->addWidget(btnexcluir);
    buttons->addStretch();
    buttons->addWidget(btnsair);
    connectHandler(btnprocurar, &QPushButton::clicked, this, &Tfrmcomposi::btnprocurarClick);
    connectHandler(btnexcluir, &QPushButton::clicked, this, &Tfrmcomposi::btnexcluirClick);
    connect(btnsair, &QPushButton::clicked, this, &QWidget::close);
    setCloseOnEscape(*this);
}

// Reloads the components on each show, since ProdutoComposicao may differ from the last time. The
// heading comes from the current row of tblproduto and stays blank when there is none.
void Tfrmcomposi::FormShow() {
    Dataset& product = *dmvend->tblproduto;
    edtproduto->setText(product.isActive() && !product.isEmpty() ? product.fieldByName(u"DESCRICAO"_s).asString()
                                                                 : QString());
    Dataset& c = components();
    c.close();
    // tblcompos is shared, so a filter left on it would hide components and let the duplicate
    // check miss them.
    c.setFiltered(false);
    c.setSql(u"select * from composicao where pro_codigo = :pro order by com_produto"_s);
    c.setParam(u"pro"_s, ProdutoComposicao);
    c.defineField(u"COM_QTDE"_s).setDisplayFormat(u"0.0000"_s);
    c.open();
}

void Tfrmcomposi::FormActivate() { DBGrid1->setFocus(); }

// Adds one component. A blank TextoSelecionado means the lookup was cancelled. With
// ProdutoComposicao 10, answering 10 is refused as its own component, and answering 12 is refused
// if the pair 10 and 12 is already listed. The quantity is asked for only after both checks pass.
void Tfrmcomposi::btnprocurarClick() {
    Tag = TagProduto;
    openScreen(u"Tfrmcpro"_s, this);
    Tag = 0;
    if (!TextoSelecionado.trimmed().isEmpty()) {
        Dataset& c = components();
        // By the product's code: the lookup may have answered its reference.
        const int component = ProdutoSelecionado.toInt();
        if (component == ProdutoComposicao) {
            dialogs().message(u"Um produto não pode ser componente de si mesmo!"_s);
        } else if (c.locate({u"PRO_CODIGO"_s, u"COM_PRODUTO"_s}, {ProdutoComposicao, component})) {
            dialogs().message(u"Este produto já foi incluído"_s);
        } else if (const std::optional<Currency> quantity = askQuantity()) {
            // Read afresh from PRODUTOS by code, as the lookup's answer carries no description.
            const QString description =
                dmvend->juxdados
                    ->value(u"select DESCRICAO from PRODUTOS where PRO_CODIGO = :pro"_s, {{u"pro"_s, component}})
                    .toString();
            c.append();
            c.fieldByName(u"PRO_CODIGO"_s).setValue(ProdutoComposicao);
            c.fieldByName(u"COM_PRODUTO"_s).setValue(component);
            // A description of 55 characters is stored as its first 40.
            c.fieldByName(u"PRO_DESCRICAO"_s).setValue(description.left(DescriptionSize));
            c.fieldByName(u"COM_QTDE"_s).setValue(*quantity);
            c.post();
        }
    }
    DBGrid1->setFocus();
}

// A component that moves no stock is no component: cancelled, empty, not a
// number, zero or less give nothing (the last three with a message).
std::optional<Currency> Tfrmcomposi::askQuantity() {
    const std::optional<QString> answer = dialogs().input(u"Informe a Quantidade"_s, QString());
    if (!answer) return std::nullopt;
    // Text that is no number gives an empty optional, so it is tested before the comparison with
    // zero. "0" parses but fails that comparison.
    const std::optional<Currency> quantity = Currency::parse(answer->trimmed());
    if (!quantity || *quantity <= Currency()) {
        dialogs().message(u"Quantidade inválida! Informe uma quantidade maior que zero."_s);
        return std::nullopt;
    }
    return quantity;
}

void Tfrmcomposi::btnexcluirClick() {
    // Without an open, filled list there is no current row to delete, so the question is not asked
    // either.
    if (!components().isActive() || components().isEmpty()) return;
    if (dialogs().confirmDeletion(u"Confirma a Exclusão?"_s)) components().deleteRecord();
}

// F5 does the same as btnprocurar. It goes through dispatchReportingErrors itself because a key
// press does not arrive by connectHandler. Returning true marks the key as handled.
bool Tfrmcomposi::FormKeyDown(QKeyEvent& event) {
    if (event.key() != Qt::Key_F5) return Form::FormKeyDown(event);
    dispatchReportingErrors([this] {
        btnprocurarClick();
        return true;
    });
    return true;
}
