#pragma once
// Tfrmregprod ("Registro das Alterações nos Produtos"): the two moments and
// the product of the change register (changeregister).

#include "purchasing/productreportform.h"

class MaskEdit;
class QDateEdit;

class Tfrmregprod : public ProductReportForm {
    Q_OBJECT
public:
    explicit Tfrmregprod(QWidget* parent = nullptr);

    QDateEdit* JvDateEdit1;
    MaskEdit* MaskEdit1;  // "Hora Inicial"
    QDateEdit* JvDateEdit2;
    MaskEdit* MaskEdit2;  // "Hora Final"

    void FormShow() override;
    bool Edit2Exit() override;
    void btnimprimirClick() override;
};
