#pragma once
// "Emissão de Etiquetas", three 3 x 2 cm labels across: the product of the
// grid row, or a run of products from the code in "Código inicial" on.

#include "labels/screens/threeacrosslabelscreen.h"

class Tfrmarqox1 : public ThreeAcrossLabelScreen {
    Q_OBJECT
public:
    explicit Tfrmarqox1(QWidget* parent = nullptr);

protected:
    void queueSinglePpla(const ProductLabel& product) override;
};
