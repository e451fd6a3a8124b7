#pragma once
// Tfrmextcompleto ("Extrato de Contas de Clientes"): the complete statement
// of the clients chosen in a list ("&Selecionar", Space, "Selecionar
// todos") and its print.

#include "finance/statements/completestatement.h"
#include "finance/statements/clientreportform.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;

class Tfrmextcompleto : public ClientReportForm {
    Q_OBJECT
public:
    explicit Tfrmextcompleto(QWidget* parent = nullptr);

    QComboBox *cmbempresa, *cmbtipo;
    QLineEdit* edtbusca;
    QRadioButton *rbvencimento, *rbvenda, *rbfiltrovencto, *rbfiltroemissao, *rbfiltrorecebimento;
    QCheckBox *chkzero, *chkpagina, *chkprodutos, *chkbobina, *chkresumo, *chktodos;
    QPushButton* btnselecionar;
    QTableWidget* grdclientes;

    const QList<StatementClient>& clients() const { return clients_; }

    void FormShow() override;
    bool FormKeyDown(QKeyEvent& event) override;

    void btnselecionarClick();
    void btnimprimirClick() override;
    void toggleCurrent();  // Space in the list

private:
    CompleteFilter filter() const;
    void showClients();
    void chooseAll(bool chosen);
    void findName(const QString& text);

    QList<CompleteEntry> entries_;
    QList<StatementClient> clients_;
};
