#pragma once
// Tfrmpgrextrato ("Extrato de Fornecedores"): the statement of the supplier
// whose payables account is open (CodigoFornecedorExtrato), by due date.

#include "platform/ui/form.h"

class LookupBox;
class MaskEdit;
class QPushButton;

class Tfrmpgrextrato : public Form {
    Q_OBJECT
public:
    explicit Tfrmpgrextrato(QWidget* parent = nullptr);

    MaskEdit *edtdata1, *edtdata2;
    LookupBox* dblempresa;
    QPushButton *btnimprimir, *btnsair;

    void FormActivate() override;
    void btnimprimirClick();
};
