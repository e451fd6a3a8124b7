#pragma once
// Tfrmregprod ("Registro das Alterações nos Produtos"): the two moments and
// the product of the change register (changeregister).

#include "platform/ui/form.h"

class MaskEdit;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;

class Tfrmregprod : public Form {
    Q_OBJECT
public:
    explicit Tfrmregprod(QWidget* parent = nullptr);

    QDateEdit* JvDateEdit1;
    MaskEdit* MaskEdit1;  // "Hora Inicial"
    QDateEdit* JvDateEdit2;
    MaskEdit* MaskEdit2;  // "Hora Final"
    QLineEdit* Edit2;  // product code
    QLabel* Label14;
    QPushButton *btnimprimir, *btnsair;
    QPushButton* BitBtn1;  // product lookup

    void FormShow() override;
    bool FormKeyDown(QKeyEvent& event) override;
    void BitBtn1Click();
    // Shows the typed product's description; false, with the operator told
    // and the field focused, when there is no such product.
    bool Edit2Exit();
    void btnimprimirClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
