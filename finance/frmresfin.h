#pragma once
// Tfrmresfin ("Resumo Financeiro"): sales, purchases, money received and
// paid of a period, month by month and payment form by payment form.

#include "platform/ui/form.h"

class LookupBox;
class MaskEdit;
class QPushButton;

class Tfrmresfin : public Form {
    Q_OBJECT
public:
    explicit Tfrmresfin(QWidget* parent = nullptr);

    MaskEdit *edtdata1, *edtdata2;
    LookupBox* dblempresa;
    QPushButton *btnimprimir, *btnsair;

    void FormActivate() override;
    void btnimprimirClick();
};
