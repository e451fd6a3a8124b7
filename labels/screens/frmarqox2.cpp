/*
 * Prints one label across for the current grid row, headed by the company's trade name. FormShow
 * puts tblempresa on its first record and opens the product list. A print combines two readings of
 * the product, the row shown in Query1 and the record looked up again by its code, and queues both
 * in EPL2 or PPLA.
 */
#include "labels/screens/frmarqox2.h"

#include "app/datamodule.h"
#include "labels/component/zeduetq.h"
#include "labels/screens/productlabel.h"
#include "platform/db/dataset.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/errorhandler.h"

using namespace Qt::StringLiterals;

Tfrmarqox2::Tfrmarqox2(QWidget* parent)
    : ProductLabelScreen(LabelScreenPolicy::singleAcross(),
                         {{u"PRO_CODIGO"_s, u"Código"_s},
                          {u"DESCRICAO"_s, u"Descrição"_s, 513},
                          {u"PRECO"_s, u"Preço à Vista"_s, 100}},
                         parent),
      ZEDuETQ(storedLabelComponent()) {
    finishLayout();
}

Tfrmarqox2::~Tfrmarqox2() = default;

void Tfrmarqox2::FormShow() {
    dispatchReportingErrors([this] {
        // printLabels takes EMP_FANTASIA from whatever record tblempresa is on, so the position is
        // set before anything can be printed.
        dmvend->tblempresa->first();
        products().openAll();
        return true;
    });
}

void Tfrmarqox2::printLabels(const LabelPrint& print) {
    applyLabelPrint(*ZEDuETQ, print);
    const LabelLayout layout = layoutFor(ZEDuETQ->Modelo());
    const ProductLabel shown = productLabelFrom(*Query1);
    printWhileActive(*ZEDuETQ, [&] {
        const Dataset* stored = openStoredProduct(shown.codigo);
        // Without a stored record nothing is queued and Imprimir is not reached.
        if (!stored) return;
        const QString tradeName = dmvend->tblempresa->fieldByName(u"EMP_FANTASIA"_s).asString();
        const bool queued = queueRow([&] {
            if (layout == LabelLayout::Pplb)
                queueFourByThreeEpl2(*ZEDuETQ, shown, productLabelFrom(*stored), print.fonte, tradeName);
            else queueFourByThreePpla(*ZEDuETQ, shown, productLabelFrom(*stored), print.fonte, tradeName);
        });
        if (queued) ZEDuETQ->Imprimir(print.copies, ZEDuETQ->Avanco());
    });
}
