#pragma once
// "Emissão de Etiquetas", three 3 x 2 cm labels across: the product of the
// grid row, or a run of products from the code in "Codigo inicial" on.

#include "labels/screens/productlabelscreen.h"

#include <memory>

class TZEDuETQ;

class Tfrmarqox1 : public ProductLabelScreen {
    Q_OBJECT
public:
    explicit Tfrmarqox1(QWidget* parent = nullptr);
    ~Tfrmarqox1() override;

    QLabel* Label3;
    QLineEdit* Edit3;  // start code
    QLabel* Label4;
    QLineEdit* Edit4;  // final code
    QLabel* Label5;
    // The printer, for the screen's whole life.
    std::unique_ptr<TZEDuETQ> ZEDuETQ;

    void FormShow() override;
    void DBGrid1TitleClick(const QString& field);

protected:
    void printLabels(const LabelPrint& print) override;

private:
    void printProduct(int codigo, LabelLayout layout, const LabelPrint& print);
};
