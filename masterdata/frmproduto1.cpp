/*
 * Extends the shared product register with label printing. Two layouts go through showLabelPanel,
 * which remembers the layout and proposes quantity and price, and then btnemitirClick, which reads
 * the panel back and prints; the third button hands over to the separate Tfrmarqox3 screen.
 * Product data comes from the shared dataset, so the labels are for the row it currently stands
 * on.
 */
#include "masterdata/frmproduto1.h"

#include "app/datamodule.h"
#include "app/globals.h"
#include "app/settings.h"
#include "app/typedamountfield.h"
#include "labels/screens/labelscreenrules.h"
#include "platform/db/dataset.h"
#include "platform/ui/decimalpoint.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/make.h"
#include "platform/ui/screens.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

Tfrmproduto1::Tfrmproduto1(QWidget* parent) : ProductRegister(ProductRegisterVariant::Produto1, parent) {
    auto* column = static_cast<QVBoxLayout*>(buttonColumn()->layout());
    const auto labelButton = [&](const QString& name, const QString& caption) {
        auto* b = make<QPushButton>(buttonColumn(), name, caption);
        b->setMinimumHeight(b->sizeHint().height());
        // Inserts ahead of the column's last item, so the buttons keep the order in which they are
        // created and that item stays at the bottom.
        column->insertWidget(column->count() - 1, b);
        return b;
    };
    btnetiqueta2 = labelButton(u"btnetiqueta2"_s, u"Etiquetas\n&5cm x 3cm x 2"_s);
    btnetiqueta3 = labelButton(u"btnetiqueta3"_s, u"Etiquetas\n&3 carreiras"_s);
    btnetiqueta1 = labelButton(u"btnetiqueta1"_s, u"Etiquetas\n 3 X 2 - &1 carreira"_s);
    onClick(btnetiqueta2, [this] { showLabelPanel(RegisterLabelLayout::TwoColumns); });
    onClick(btnetiqueta3, [this] { showLabelPanel(RegisterLabelLayout::ThreeColumns); });
    onClick(btnetiqueta1, [this] { btnetiqueta1Click(); });

    pnletiqueta = new QGroupBox(u"Etiquetas"_s, this);
    pnletiqueta->setObjectName(u"pnletiqueta"_s);
    auto* form = new QFormLayout(pnletiqueta);
    edtcarreiras = make<QLineEdit>(pnletiqueta, u"edtcarreiras"_s);
    edtprecoetq = make<QLineEdit>(pnletiqueta, u"edtprecoetq"_s);
    setDecimalPoint(*edtprecoetq, DecimalPoint::Comma);
    form->addRow(u"Qtd. de Carreiras"_s, edtcarreiras);
    form->addRow(u"Preço na etiqueta"_s, edtprecoetq);
    auto* buttons = new QHBoxLayout;
    btnemitir = make<QPushButton>(pnletiqueta, u"btnemitir"_s, u"Emitir"_s);
    btndesistir = make<QPushButton>(pnletiqueta, u"btndesistir"_s, u"Desistir"_s);
    buttons->addWidget(btnemitir);
    buttons->addWidget(btndesistir);
    form->addRow(buttons);
    onClick(btnemitir, [this] { btnemitirClick(); });
    onClick(btndesistir, [this] { btndesistirClick(); });
    pnletiqueta->setVisible(false);
    static_cast<QVBoxLayout*>(layout())->insertWidget(1, pnletiqueta);
}

// Without a product the panel stays closed. Otherwise layout_ is kept for btnemitirClick, and both
// boxes hold only proposals that the user may overtype. The price is offered with two decimals.
void Tfrmproduto1::showLabelPanel(RegisterLabelLayout layout) {
    const Dataset& product = *dmvend->tblproduto;
    if (product.isEmpty()) return;
    layout_ = layout;
    edtcarreiras->setText(quantityFromStock(product.fieldByName(u"QTDATUAL"_s).asCurrency()));
    edtprecoetq->setText(product.fieldByName(u"PRECO"_s).asCurrency().format(2));
    pnletiqueta->setVisible(true);
    edtcarreiras->setFocus();
}

void Tfrmproduto1::btnemitirClick() {
    // A mistyped price is never printed as 0,00.
    const std::optional<Currency> price = typedAmountOf(edtprecoetq);
    // Returns with the panel still open, so the typed price can be corrected.
    if (!price) return;
    const Dataset& product = *dmvend->tblproduto;
    Dataset& company = *dmvend->tblempresa;
    if (!company.isActive()) company.open();
    // The label takes EMP_FANTASIA from the first company row; with no company it gets an empty
    // text instead.
    company.first();
    RegisterLabel label;
    label.codigo = product.fieldByName(u"PRO_CODIGO"_s).asInteger();
    label.descricao = product.fieldByName(u"DESCRICAO"_s).asString();
    label.barras = product.fieldByName(u"PRO_CODBARRAS"_s).asString();
    label.preco = product.fieldByName(u"PRECO"_s).asCurrency();
    // The label carries both prices, the registered one and the one typed in the panel, which is
    // not written to the product.
    label.precoEtiqueta = *price;
    label.fantasia = company.isEmpty() ? QString() : company.fieldByName(u"EMP_FANTASIA"_s).asString();
    const int copies = wholeNumber(edtcarreiras->text());
    if (!printRegisterLabels(layout_, label, copies, gTipoImpEtq == u"PPLA"))
        dialogs().message(u"Falta configuração da impressora!"_s);
    // Reached whether or not printing succeeded, so the next labels start from fresh proposals.
    hideLabelPanel();
}

void Tfrmproduto1::btndesistirClick() { hideLabelPanel(); }

void Tfrmproduto1::hideLabelPanel() {
    edtcarreiras->clear();
    edtprecoetq->clear();
    pnletiqueta->setVisible(false);
}

void Tfrmproduto1::btnetiqueta1Click() {
    // Asked first, so that a refused screen leaves OrigemChamada untouched.
    if (!screenMayOpen(u"Tfrmarqox3"_s)) return;
    const Dataset& product = *dmvend->tblproduto;
    OrigemChamada = u"PRODUTO1"_s;
    const QString quantity =
        product.isEmpty() ? QString() : quantityFromStock(product.fieldByName(u"QTDATUAL"_s).asCurrency());
    // The quantity is captured by reference, so the callback may run only while this method does.
    // If the opened form has no "Edit2", the quantity is simply dropped.
    openScreen(u"Tfrmarqox3"_s, this, [&quantity](Form& labels) {
        if (auto* edit = labels.findChild<QLineEdit*>(u"Edit2"_s)) edit->setText(quantity);
    });
}

// F2 does the same as the two-column button. True marks the key as handled; false leaves it to the
// caller.
bool Tfrmproduto1::variantKey(QKeyEvent& event) {
    if (event.key() == Qt::Key_F2) {
        showLabelPanel(RegisterLabelLayout::TwoColumns);
        return true;
    }
    if (event.key() == Qt::Key_F6) {
        openScreen(u"Tfrmconfig"_s, this);
        return true;
    }
    return false;
}
