#pragma once
// Tfrmexpro ("Extrato da  Movimentação dos Produtos"): the period and the
// product of the movement extract (movementextract).

#include "platform/ui/form.h"

class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;

class Tfrmexpro : public Form {
    Q_OBJECT
public:
    explicit Tfrmexpro(QWidget* parent = nullptr);

    QDateEdit *JvDateEdit1, *JvDateEdit2;
    QLineEdit* Edit2;  // product code, or reference when COMPRAREF is "S"
    QPushButton* BitBtn1;  // product lookup
    QLabel* Label14;  // the product's description
    QPushButton *btnimprimir, *btnsair;

    void FormShow() override;
    bool FormKeyDown(QKeyEvent& event) override;
    void BitBtn1Click();
    // Puts tblproduto on the typed product; false, with the operator told
    // and the field focused, when there is none.
    bool Edit2Exit();
    void btnimprimirClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
