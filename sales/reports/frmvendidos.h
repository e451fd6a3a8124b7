#pragma once
// Tfrmvendidos, "Produtos Vendidos": the sales documents behind the current
// receivable of the data module (those of its service order, or its own
// document) with their products and notes, and the print of one as an order.

#include "platform/ui/form.h"

#include <memory>

class Dataset;
class DataSource;
class DBGrid;
class DBMemo;
class DBText;
class QPushButton;

class Tfrmvendidos : public Form {
    Q_OBJECT
public:
    explicit Tfrmvendidos(QWidget* parent = nullptr);
    ~Tfrmvendidos() override;

    std::unique_ptr<Dataset> query1, query2;
    DataSource *DataSource1, *DataSource2;
    DBGrid *DBGrid1, *DBGrid2;
    DBText* DBText1;
    DBMemo* DBMemo1;
    QPushButton *BitBtn8, *BitBtn4;

    void FormShow() override;
    void FormActivate() override;
    void FormClose(CloseAction& action) override;
    void DataSource1DataChange();
    void BitBtn8Click();
    void BitBtn4Click();
};
