#pragma once
// The history of the lookup's current product: Tfrmultimas (its last sales)
// and Tfrmultimas1 (its last purchases with the landed unit cost).

#include "platform/ui/form.h"

class Dataset;
class DBGrid;
class DBText;

class ProductHistory : public Form {
    Q_OBJECT
public:
    enum class Kind { Sales, Purchases };
    ProductHistory(Kind kind, QWidget* parent = nullptr);

    Dataset* tblult;
    DBGrid* DBGrid1;

    void FormShow() override;
    bool FormKeyDown(QKeyEvent& event) override;

private:
    Kind kind_;
};

class Tfrmultimas : public ProductHistory {
    Q_OBJECT
public:
    explicit Tfrmultimas(QWidget* parent = nullptr) : ProductHistory(Kind::Sales, parent) {}
};

class Tfrmultimas1 : public ProductHistory {
    Q_OBJECT
public:
    explicit Tfrmultimas1(QWidget* parent = nullptr) : ProductHistory(Kind::Purchases, parent) {}
};
