/*
 * Prints the product of the current grid row on labels two across. Showing the screen opens the
 * product list; a print then applies the chosen settings to ZEDuETQ, reads the row from Query1 and
 * queues it in PPLB or PPLA.
 */
#include "labels/screens/frmarqox.h"

#include "labels/component/zeduetq.h"
#include "labels/screens/productlabel.h"
#include "platform/db/dataset.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/errorhandler.h"

using namespace Qt::StringLiterals;

Tfrmarqox::Tfrmarqox(QWidget* parent)
    : ProductLabelScreen(LabelScreenPolicy::arqox(),
                         {{u"PRO_CODIGO"_s, u"Código"_s},
                          {u"DESCRICAO"_s, u"Descrição"_s, 433},
                          {u"PRECO"_s, u"Preço à Vista"_s, 100},
                          {u"PRPRAZO"_s, u"Preço a Prazo"_s, 100}},
                         parent),
      ZEDuETQ(storedLabelComponent()) {
    finishLayout();
}

// Defined here because the header only forward-declares TZEDuETQ, and unique_ptr needs the
// complete type to delete it.
Tfrmarqox::~Tfrmarqox() = default;

void Tfrmarqox::FormShow() {
    dispatchReportingErrors([this] {
        products().openAll();
        return true;
    });
}

void Tfrmarqox::printLabels(const LabelPrint& print) {
    applyLabelPrint(*ZEDuETQ, print);
    const LabelLayout layout = layoutFor(ZEDuETQ->Modelo());
    printWhileActive(*ZEDuETQ, [&] {
        const ProductLabel product = productLabelFrom(*Query1);
        const bool queued = queueRow([&] {
            // Every layout other than Pplb takes the PPLA branch, the one that also receives
            // print.fonte.
            if (layout == LabelLayout::Pplb) queueTwoAcrossPplb(*ZEDuETQ, product);
            else queueTwoAcrossPpla(*ZEDuETQ, product, print.fonte);
        });
        if (queued) ZEDuETQ->Imprimir(print.copies, ZEDuETQ->Avanco());
    });
}
