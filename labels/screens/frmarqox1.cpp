#include "labels/screens/frmarqox1.h"

#include "labels/screens/productlabel.h"
#include "platform/ui/dbgrid.h"

using namespace Qt::StringLiterals;

Tfrmarqox1::Tfrmarqox1(QWidget* parent)
    : ThreeAcrossLabelScreen({{u"PRO_CODIGO"_s, u"Codigo"_s},
                              {u"DESCRICAO"_s, u"Descrição"_s, 433},
                              {u"PRECO"_s, u"Preço a Vista"_s, 100},
                              {u"PRPRAZO"_s, u"Preço a Prazo"_s, 100},
                              {u"QTDATUAL"_s, u"Estoque"_s, 67}},
                             6, parent) {}

void Tfrmarqox1::queueSinglePpla(const ProductLabel& product) { queueThreeAcrossPpla(*ZEDuETQ, product); }
