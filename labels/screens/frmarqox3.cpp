/*
 * Prints one label across for the current grid row, with a product list that depends on where the
 * screen was opened from. OrigemChamada decides in showProducts whether one purchase item or the
 * whole list is opened, and which quantity is proposed. Prices kept from a purchase item later
 * replace those of the row in printLabels. Each print builds its own printer component and looks
 * the product up again through tblproduto.
 */
#include "labels/screens/frmarqox3.h"

#include "app/textreportoutput.h"
#include "app/datamodule.h"
#include "app/globals.h"
#include "app/settings.h"
#include "labels/component/zeduetq.h"
#include "labels/screens/labelsettings.h"
#include "labels/screens/productlabel.h"
#include "platform/db/dataset.h"
#include "platform/db/firebirdconnection.h"
#include "platform/device/portmap.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/handlers.h"
#include "platform/ui/make.h"

#include <QLineEdit>

using namespace Qt::StringLiterals;

Tfrmarqox3::Tfrmarqox3(QWidget* parent)
    : ProductLabelScreen(LabelScreenPolicy::singleAcross(),
                         {{u"PRO_CODIGO"_s, u"Código"_s},
                          {u"DESCRICAO"_s, u"Descrição"_s, 513},
                          {u"PRECO"_s, u"Preço à Vista"_s, 100},
                          {u"PRO_CODBARRAS"_s, u"Código de Barras"_s, 135}},
                         parent),
      tblproduto(make<Dataset>(this, u"tblproduto"_s, dmvend ? dmvend->zcon.get() : nullptr)) {
    finishLayout();
    connectHandler(DBGrid1, &DBGrid::titleClicked, this, &Tfrmarqox3::DBGrid1TitleClick);
}

void Tfrmarqox3::FormShow() {
    dispatchReportingErrors([this] {
        showProducts();
        return true;
    });
}

void Tfrmarqox3::showProducts() {
    dmvend->tblempresa->first();
    // Cleared on every show, so prices from an earlier goods receipt cannot reach labels of a
    // product opened another way.
    purchasePrices_.reset();
    if (OrigemChamada == u"COMPRA") {
        Dataset& item = *dmvend->tblitenscompra;
        products().openOne(item.fieldByName(u"PRO_CODIGO"_s).asInteger());
        // The pair is sale price first, cost second; printLabels unpacks it in that order into
        // preco and custo.
        purchasePrices_ = {item.fieldByName(u"ICO_VENDA"_s).asCurrency(),
                           item.fieldByName(u"ICO_CUSTO"_s).asCurrency()};
        Edit2->setText(quantityFromStock(item.fieldByName(u"ICO_QUANTIDADE"_s).asCurrency()));
        // Returning here keeps openAll from replacing the single purchased product with the whole
        // list.
        return;
    }
    products().openAll();
    if (OrigemChamada == u"PRODUTO1") {
        const Dataset& current = *dmvend->tblproduto;
        // The full list stays open; only the current row moves to the product selected in the
        // register.
        products().moveToCode(current.fieldByName(u"PRO_CODIGO"_s).asInteger());
        Edit2->setText(quantityFromStock(current.fieldByName(u"QTDATUAL"_s).asCurrency()));
    }
}

void Tfrmarqox3::DBGrid1TitleClick(const QString& field) {
    // Code and cash price sort by themselves; a click on any other title, the bar code's included,
    // sorts by DESCRICAO.
    products().reorderBy(field == u"PRO_CODIGO" || field == u"PRECO" ? field : u"DESCRICAO"_s);
}

void Tfrmarqox3::printLabels(const LabelPrint& print) {
    ProductLabel shown = productLabelFrom(*Query1);
    // Only the shown copy gets the purchase prices; the stored label read below keeps the values
    // of the table.
    if (purchasePrices_) std::tie(shown.preco, shown.custo) = *purchasePrices_;

    // A component of its own for each print, with the component's defaults.
    TZEDuETQ etq(programPorts());
    applyLabelPrint(etq, print);
    const LabelLayout layout = layoutFor(etq.Modelo());
    printWhileActive(etq, [&] {
        // The query is closed and opened again for each print, so the stored label comes from a
        // fresh read of produtos.
        tblproduto->close();
        tblproduto->setSql(u"select * from produtos where pro_codigo = :cod"_s);
        tblproduto->setParam(u"cod"_s, shown.codigo);
        tblproduto->open();
        if (tblproduto->isEmpty()) {
            showProductMissing();
            return;
        }
        const ProductLabel stored = productLabelFrom(*tblproduto);
        const bool queued = queueRow([&] {
            if (layout == LabelLayout::Pplb) queueSingleAcrossEpl2(etq, shown, stored, print.fonte);
            else queueSingleAcrossPpla(etq, shown, stored, print.fonte, gComCus);
        });
        if (queued) etq.Imprimir(print.copies, etq.Avanco());
    });
}
