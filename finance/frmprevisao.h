#pragma once
// Tfrmprevisao ("Movimento Financeiro"): the 96-column report of what was
// received and paid in a period, with the running balance.

#include "finance/periodform.h"

class AmountEdit;
class QLabel;

class Tfrmprevisao : public PeriodForm {
    Q_OBJECT
public:
    explicit Tfrmprevisao(QWidget* parent = nullptr);
    ~Tfrmprevisao() override;

    AmountEdit* edtsaldo;
    QLabel* lblaguarde;

    void FormActivate() override;
    // Entering "Saldo Inicial": the balance before the start date.
    void edtsaldoEnter();
    void btnimprimirClick() override;
};
