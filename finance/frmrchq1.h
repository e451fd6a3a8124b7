#pragma once
// Tfrmrchq1 ("Relação de Contas a Pagar"): the payables of a period, open,
// paid or entered, in detail or summed by category and supplier.

#include "finance/periodform.h"

class QLabel;
class QLineEdit;
class RadioGroup;

class Tfrmrchq1 : public PeriodForm {
    Q_OBJECT
public:
    explicit Tfrmrchq1(QWidget* parent = nullptr);
    ~Tfrmrchq1() override;

    QLineEdit* edtfornecedor;
    QPushButton* btnfornecedor;
    QLabel* lblfornecedor;
    RadioGroup *rgclassificacao, *rgtipo;

    void FormActivate() override;
    // Leaving "Fornecedor": its name, or the refusal of an unknown code.
    bool edtfornecedorExit();
    void btnfornecedorClick();
    void btnimprimirClick() override;
};
