#pragma once
// Tfrmextratocli ("Extrato de Contas de Clientes"): the filters of the
// simple client statement and its print; a child window of the main window.
// The payments chooser opens it with the client in edtcodigo and lblnome.

#include "platform/ui/form.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class Tfrmextratocli : public Form {
    Q_OBJECT
public:
    explicit Tfrmextratocli(QWidget* parent = nullptr);

    QDateEdit *edtdata1, *edtdata2;
    QComboBox *cmbcidade, *cmbempresa, *cmbforma;
    QLineEdit* edtcodigo;
    QLabel* lblnome;
    QPushButton *btnpesquisa, *btnimprimir, *btnsair;
    QRadioButton *rbvencimento, *rbvenda, *rbfiltrovencto, *rbfiltroemissao, *rbfiltrorecebimento;
    QCheckBox *chkcreditos, *chkomitir, *chkfaturados;

    void FormShow() override;
    void FormActivate() override;
    bool FormKeyDown(QKeyEvent& event) override;

    void btnimprimirClick();
    // Leaving "Cliente": the name, or "Cliente não encontrado!".
    bool edtcodigoExit();
};
