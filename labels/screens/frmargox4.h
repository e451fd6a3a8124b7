#pragma once
// "Emissão de Etiquetas", three 3.5 x 5.5 cm tear-off labels across: the
// product of the grid row, or a run of products from "Código inicial" on.

#include "labels/screens/threeacrosslabelscreen.h"

class Tfrmargox4 : public ThreeAcrossLabelScreen {
    Q_OBJECT
public:
    explicit Tfrmargox4(QWidget* parent = nullptr);

protected:
    void queueSinglePpla(const ProductLabel& product) override;
};
