#pragma once
// Tfrmprecos: one customer's own price of one product (TBPRECO), opened from
// the "Produtos" page of the RECO customer register.

#include "platform/text/currency.h"
#include "platform/ui/form.h"

class Dataset;
class DBEdit;
class QLabel;
class QPushButton;

struct CustomerPrice {
    int customer;
    QString customerName;
    int product;
    QString description;
    Currency listPrice;  // proposed when the customer has no price yet
};

class Tfrmprecos : public Form {
    Q_OBJECT
public:
    explicit Tfrmprecos(QWidget* parent = nullptr);

    // Reads the customer's price of the product, or starts one at the list price.
    void prepare(const CustomerPrice& price);

    QLabel *textcli, *TextProd;
    DBEdit* edtpreco;
    QPushButton *btngravar, *btndesistir;
    Dataset* tblpreco;

    bool FormCloseQuery() override;
    void btngravarClick();
    void btndesistirClick();
};
