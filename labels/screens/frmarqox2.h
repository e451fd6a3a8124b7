#pragma once
// "Emissão de Etiquetas", one 4 x 3 cm label across under the company's
// trade name: the product of the grid row.

#include "labels/screens/productlabelscreen.h"

#include <memory>

class TZEDuETQ;

class Tfrmarqox2 : public ProductLabelScreen {
    Q_OBJECT
public:
    explicit Tfrmarqox2(QWidget* parent = nullptr);
    ~Tfrmarqox2() override;

    // The printer, for the screen's whole life; its heat stays 6.
    std::unique_ptr<TZEDuETQ> ZEDuETQ;

    void FormShow() override;

protected:
    void printLabels(const LabelPrint& print) override;
};
