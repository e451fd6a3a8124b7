#pragma once
// Tfrmprevisao ("Movimento Financeiro"): the 96-column report of what was
// received and paid in a period, with the running balance.

#include "platform/ui/form.h"

class AmountEdit;
class LookupBox;
class MaskEdit;
class QLabel;
class QPushButton;

class Tfrmprevisao : public Form {
    Q_OBJECT
public:
    explicit Tfrmprevisao(QWidget* parent = nullptr);
    ~Tfrmprevisao() override;

    MaskEdit *edtdata1, *edtdata2;
    LookupBox* dblempresa;
    AmountEdit* edtsaldo;
    QLabel* lblaguarde;
    QPushButton *btnimprimir, *btnsair;

    void FormActivate() override;
    // Entering "Saldo Inicial": the balance before the start date.
    void edtsaldoEnter();
    void btnimprimirClick();
};
