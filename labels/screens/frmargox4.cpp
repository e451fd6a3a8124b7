#include "labels/screens/frmargox4.h"

#include "app/datamodule.h"
#include "labels/screens/productlabel.h"
#include "platform/db/dataset.h"

using namespace Qt::StringLiterals;

// The component keeps its own heat, 10.
Tfrmargox4::Tfrmargox4(QWidget* parent) : ThreeAcrossLabelScreen(std::nullopt, parent) {}

void Tfrmargox4::queueSinglePpla(const ProductLabel& product) {
    // The company the data module is on; this screen does not move it.
    queueTearOffPpla(*ZEDuETQ, product, dmvend->tblempresa->fieldByName(u"EMP_FANTASIA"_s).asString());
}
