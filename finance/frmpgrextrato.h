#pragma once
// Tfrmpgrextrato ("Extrato de Fornecedores"): the statement of the supplier
// whose payables account is open (CodigoFornecedorExtrato), by due date.

#include "finance/periodform.h"

class Tfrmpgrextrato : public PeriodForm {
    Q_OBJECT
public:
    explicit Tfrmpgrextrato(QWidget* parent = nullptr);

    void FormActivate() override;
    void btnimprimirClick() override;
};
