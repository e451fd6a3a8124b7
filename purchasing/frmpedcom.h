#pragma once
// Tfrmpedcom ("Cotação para Compra"): the quotation sheet of the suggestion
// screen's last run; brand, reference, stock and the quantity to order are
// typed here, and F11 stores the typed stock in the product register.

#include "platform/ui/form.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

class Tfrmpedcom : public Form {
    Q_OBJECT
public:
    explicit Tfrmpedcom(QWidget* parent = nullptr);

    QLineEdit* Edit1;  // "Nome do Produto"
    QTableWidget* DBGrid1;
    QLabel* lblfornecedor;
    QCheckBox* CheckBox1;  // "Imprimir sem fornecedor e custo"
    QPushButton *btnimprimir, *btndesistir;

    void FormShow() override;
    bool FormKeyDown(QKeyEvent& event) override;
    void DBGrid1KeyDown(int key);
    void Edit1Change();
    void btnimprimirClick();

private:
    void showRow(int row);
    void cellEdited(int row, int column);

    bool filling_ = false;
};
