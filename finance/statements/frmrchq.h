#pragma once
// Tfrmrchq ("Relação de Lançamentos"): the filters of the receivables
// listing and its print; the screen closes on its next activation after a
// listing.

#include "platform/ui/form.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class Tfrmrchq : public Form {
    Q_OBJECT
public:
    explicit Tfrmrchq(QWidget* parent = nullptr);

    QDateEdit *edtdata1, *edtdata2;
    QRadioButton *rbvencimento, *rbemissao, *rbrecebimento, *rbexecucao, *rbreceber, *rbrecebidas;
    QComboBox *cmbcidade, *cmbempresa, *cmbforma;
    QLineEdit* edtcodigo;
    QLabel* lblnome;
    QCheckBox *chkcliente, *chkresumo, *chkrecebimento, *chkoriginal;
    QPushButton *btnpesquisa, *btnimprimir, *btnsair;

    void FormShow() override;
    void FormActivate() override;
    bool FormKeyDown(QKeyEvent& event) override;

    void btnimprimirClick();
};
