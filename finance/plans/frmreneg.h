#pragma once
// Tfrmreneg ("Renegociação de Parcelas"): today's copy of the client's
// entries (ModoRenegociacao "S" or "N") with its balance, the plan that
// replaces them ("&Parcelar - F8"), the products of the sale, and the undo of
// one renegotiation date ("&Desistir - F11"). Opened by the client account
// with tblreceber on its current entry.

#include "finance/plans/renegotiation.h"
#include "platform/ui/form.h"

class DBGrid;
class QLabel;
class QPushButton;

class Tfrmreneg : public Form {
    Q_OBJECT
public:
    explicit Tfrmreneg(QWidget* parent = nullptr);

    DBGrid* dbreneg;
    QLabel* lblsaldo;  // "Saldo R$"
    QPushButton *btnsair, *btnparcelar, *btnprodutos, *btndesistir;

    void FormShow() override;
    bool FormKeyDown(QKeyEvent& event) override;

    void btnparcelarClick();
    void btnprodutosClick();
    void btndesistirClick();

private:
    void list();

    RenegotiationMode mode_ = RenegotiationMode::View;
    RenegotiationSubject subject_;
    Currency balance_;
};
