#pragma once
// TFRMFLUXO ("Fluxo de Caixa"): the cash flow of a period, day by day.

#include "platform/ui/form.h"

class MaskEdit;
class QPushButton;

class TFRMFLUXO : public Form {
    Q_OBJECT
public:
    explicit TFRMFLUXO(QWidget* parent = nullptr);

    MaskEdit *edtdata1, *edtdata2;
    QPushButton *btnimprimir, *btnsair;

    void FormActivate() override;
    void btnimprimirClick();
};
