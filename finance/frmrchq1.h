#pragma once
// Tfrmrchq1 ("Relação de Contas a Pagar"): the payables of a period, open,
// paid or entered, in detail or summed by category and supplier.

#include "platform/ui/form.h"

class LookupBox;
class MaskEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class RadioGroup;

class Tfrmrchq1 : public Form {
    Q_OBJECT
public:
    explicit Tfrmrchq1(QWidget* parent = nullptr);
    ~Tfrmrchq1() override;

    MaskEdit *edtdata1, *edtdata2;
    LookupBox* dblempresa;
    QLineEdit* edtfornecedor;
    QPushButton *btnfornecedor, *btnimprimir, *btnsair;
    QLabel* lblfornecedor;
    RadioGroup *rgclassificacao, *rgtipo;

    void FormActivate() override;
    // Leaving "Fornecedor": its name, or the refusal of an unknown code.
    bool edtfornecedorExit();
    void btnfornecedorClick();
    void btnimprimirClick();
};
