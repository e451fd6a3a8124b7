#pragma once
// Tfrmexpro ("Extrato da  Movimentação dos Produtos"): the period and the
// product of the movement extract (movementextract).

#include "purchasing/productreportform.h"

class QDateEdit;

class Tfrmexpro : public ProductReportForm {
    Q_OBJECT
public:
    explicit Tfrmexpro(QWidget* parent = nullptr);

    QDateEdit *JvDateEdit1, *JvDateEdit2;  // Edit2: the code, or the reference when COMPRAREF is "S"

    void FormShow() override;
    // Puts tblproduto on the typed product; false, with the operator told
    // and the field focused, when there is none.
    bool Edit2Exit() override;
    void btnimprimirClick() override;
};
