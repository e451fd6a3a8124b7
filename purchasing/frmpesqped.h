#pragma once
// Tfrmpesqped ("Pesquisa Pedido de Compra"): the pending orders with a
// supplier, narrowed by number, date or supplier name; the chosen one goes
// back through EmpresaPagar and NumeroOrdem.

#include "platform/db/sqlvalue.h"
#include "platform/ui/form.h"

class DataSource;
class Dataset;
class DBGrid;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QWidget;

class Tfrmpesqped : public Form {
    Q_OBJECT
public:
    explicit Tfrmpesqped(QWidget* parent = nullptr);

    DBGrid* DBGrid1;
    QWidget* Panel1;  // "Seleção de Pedidos de Compra"
    QLineEdit *Edit1, *Edit2;  // order number, supplier name
    QDateEdit* DateEdit1;
    QPushButton *BitBtn1, *BitBtn2, *BitBtn3, *BitBtn4, *BitBtn5, *BitBtn6;
    Dataset* qrypedido;

    void FormShow() override;
    bool FormKeyDown(QKeyEvent& event) override;
    void BitBtn1Click();  // "&Seleção"
    void BitBtn5Click();  // "&Confirma"
    void BitBtn6Click();  // "C&ancela"
    void BitBtn2Click();  // "&Aceitar"
    void BitBtn3Click();  // "&Excluir"
    void BitBtn4Click();  // "&Sair"

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void openList(const QString& sql, const Params& params);

    DataSource* dtspedido;
};
