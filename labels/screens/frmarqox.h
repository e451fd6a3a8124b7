#pragma once
// "Emissão de Etiquetas", two labels across: the product of the grid row.

#include "labels/screens/productlabelscreen.h"

#include <memory>

class TZEDuETQ;

class Tfrmarqox : public ProductLabelScreen {
    Q_OBJECT
public:
    explicit Tfrmarqox(QWidget* parent = nullptr);
    ~Tfrmarqox() override;

    // The printer, for the screen's whole life.
    std::unique_ptr<TZEDuETQ> ZEDuETQ;

    void FormShow() override;

protected:
    void printLabels(const LabelPrint& print) override;
};
