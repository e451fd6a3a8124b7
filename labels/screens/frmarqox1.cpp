/*
 * Three-across label screen whose single PPLA rows come from queueThreeAcrossPpla, without a trade
 * name.
 */
#include "labels/screens/frmarqox1.h"

#include "labels/screens/productlabel.h"

Tfrmarqox1::Tfrmarqox1(QWidget* parent) : ThreeAcrossLabelScreen(6, parent) {}

void Tfrmarqox1::queueSinglePpla(const ProductLabel& product) { queueThreeAcrossPpla(*ZEDuETQ, product); }
