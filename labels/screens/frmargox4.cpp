#include "labels/screens/frmargox4.h"

#include "app/datamodule.h"
#include "labels/screens/productlabel.h"
#include "platform/db/dataset.h"
#include "platform/ui/dbgrid.h"

using namespace Qt::StringLiterals;

// The component keeps its own heat, 10.
Tfrmargox4::Tfrmargox4(QWidget* parent)
    : ThreeAcrossLabelScreen({{u"PRO_CODIGO"_s, u"Codigo"_s},
                              {u"DESCRICAO"_s, u"Descrição"_s, 433},
                              {u"PRECO"_s, u"Preço a Vista"_s, 80},
                              {u"PRPRAZO"_s, u"Preço a Prazo"_s, 80},
                              {u"QTDATUAL"_s, u"Estoque"_s, 67}},
                             std::nullopt, parent) {}

void Tfrmargox4::queueSinglePpla(const ProductLabel& product) {
    // The company the data module is on; this screen does not move it.
    queueTearOffPpla(*ZEDuETQ, product, dmvend->tblempresa->fieldByName(u"EMP_FANTASIA"_s).asString());
}
