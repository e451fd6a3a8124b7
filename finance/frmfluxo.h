#pragma once
// TFRMFLUXO ("Fluxo de Caixa"): the cash flow of a period, day by day.

#include "finance/periodform.h"

class TFRMFLUXO : public PeriodForm {
    Q_OBJECT
public:
    explicit TFRMFLUXO(QWidget* parent = nullptr);

    void FormActivate() override;
    void btnimprimirClick() override;
};
