#pragma once
// Tfrmhis, "Histórico de Serviços por Cliente": a client's service orders
// with their diagnosis and solution, and the warranty terms of one of them.

#include "platform/ui/form.h"

#include <memory>

class Dataset;
class DataSource;
class DBGrid;
class DBMemo;
class DBText;
class MaskEdit;
class QLineEdit;
class QPushButton;
class QWidget;

class Tfrmhis : public Form {
    Q_OBJECT
public:
    explicit Tfrmhis(QWidget* parent = nullptr);
    ~Tfrmhis() override;

    QLineEdit *Edit1, *Edit2;
    QPushButton *BitBtn1, *BitBtn2, *BitBtn3;
    Dataset* Query1;  // the client's orders, with the employee's FUN_NOME
    DataSource* DataSource1;
    DBGrid* DBGrid1;
    QWidget *Panel1, *Panel2;
    DBText *DBText1, *DBText2, *DBText3, *DBText4;
    DBMemo *DBMemo1, *DBMemo2, *DBMemo3;
    MaskEdit *MaskEdit1, *MaskEdit2;

    void FormActivate() override;
    bool FormKeyDown(QKeyEvent& event) override;
    void Edit1Enter();
    bool Edit1Exit();
    void BitBtn1Click();
    void BitBtn3Click();
    void MaskEdit2Exit();

private:
    void focusMoved(QWidget* from, QWidget* to);
    bool openClient(int code);
    void openOrders(int client);
    void leaveDates();

    bool datesEscaped_ = false;
};
