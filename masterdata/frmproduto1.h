#pragma once
// Tfrmproduto1: the simplified product register, which also prints the
// product's labels on the thermal label printer and writes the Toledo
// nutrition file.

#include "masterdata/productregister.h"
#include "masterdata/registerlabels.h"

class QLineEdit;

class Tfrmproduto1 : public ProductRegister {
    Q_OBJECT
public:
    explicit Tfrmproduto1(QWidget* parent = nullptr);

    QPushButton *btnetiqueta2, *btnetiqueta3, *btnetiqueta1;
    QWidget* pnletiqueta;
    QLineEdit* edtcarreiras;  // "Qtd. de Carreiras"
    QLineEdit* edtprecoetq;  // "Preço na etiqueta"
    QPushButton *btnemitir, *btndesistir;

    void showLabelPanel(RegisterLabelLayout layout);
    void btnemitirClick();
    void btndesistirClick();
    void btnetiqueta1Click();  // " 3 X 2 - 1 carreira"

protected:
    bool variantKey(QKeyEvent& event) override;

private:
    void hideLabelPanel();

    RegisterLabelLayout layout_ = RegisterLabelLayout::TwoColumns;
};
