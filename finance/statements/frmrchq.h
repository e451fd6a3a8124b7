#pragma once
// Tfrmrchq ("Relação de Lançamentos"): the filters of the receivables
// listing and its print; the screen closes on its next activation after a
// listing.

#include "finance/statements/clientreportform.h"

class QCheckBox;
class QComboBox;
class QRadioButton;

class Tfrmrchq : public ClientReportForm {
    Q_OBJECT
public:
    explicit Tfrmrchq(QWidget* parent = nullptr);

    QRadioButton *rbvencimento, *rbemissao, *rbrecebimento, *rbexecucao, *rbreceber, *rbrecebidas;
    QComboBox *cmbcidade, *cmbempresa, *cmbforma;
    QCheckBox *chkcliente, *chkresumo, *chkrecebimento, *chkoriginal;

    void FormShow() override;
    bool FormKeyDown(QKeyEvent& event) override;

    void btnimprimirClick() override;
};
