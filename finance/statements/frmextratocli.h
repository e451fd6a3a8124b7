#pragma once
// Tfrmextratocli ("Extrato de Contas de Clientes"): the filters of the
// simple client statement and its print; a child window of the main window.
// The payments chooser opens it with the client in edtcodigo and lblnome.

#include "finance/statements/clientreportform.h"

class QCheckBox;
class QComboBox;
class QRadioButton;

class Tfrmextratocli : public ClientReportForm {
    Q_OBJECT
public:
    explicit Tfrmextratocli(QWidget* parent = nullptr);

    QComboBox *cmbcidade, *cmbempresa, *cmbforma;
    QRadioButton *rbvencimento, *rbvenda, *rbfiltrovencto, *rbfiltroemissao, *rbfiltrorecebimento;
    QCheckBox *chkcreditos, *chkomitir, *chkfaturados;

    void FormShow() override;
    bool FormKeyDown(QKeyEvent& event) override;

    void btnimprimirClick() override;
};
