#pragma once
// Tfrmresfin ("Resumo Financeiro"): sales, purchases, money received and
// paid of a period, month by month and payment form by payment form.

#include "finance/periodform.h"

class Tfrmresfin : public PeriodForm {
    Q_OBJECT
public:
    explicit Tfrmresfin(QWidget* parent = nullptr);

    void FormActivate() override;
    void btnimprimirClick() override;
};
