#pragma once
// Tfrmccli: the customer picker. Lists and searches the customers, marks the
// blocked ones in red and hands the chosen code back in CodigoSelecionado
// (0: nothing chosen). Registers customers on the spot through the customer
// register or one of the short forms.

#include "platform/ui/form.h"

class DataSource;
class Dataset;
class DBGrid;
class QLineEdit;
class QPushButton;
class QStatusBar;
class RadioGroup;

class Tfrmccli : public Form {
    Q_OBJECT
public:
    explicit Tfrmccli(QWidget* parent = nullptr);
    ~Tfrmccli() override;

    // The search box split at commas, kept for the quick entry.
    QString EnderecoPesquisa;
    QString NumeroPesquisa;

    QLineEdit* Edit1;
    RadioGroup* RadioGroup1;
    DBGrid* dbgccli;
    QPushButton* btnaceitar;
    QPushButton* BitBtn1;
    QPushButton* btnignorar;
    QStatusBar* StatusBar1;
    Dataset* tblccli;

    void FormShow() override;
    void FormActivate() override;
    bool FormKeyDown(QKeyEvent& event) override;

    void Edit1Change();
    void RadioGroup1Click(int item);
    void btnaceitarClick();
    void btnignorarClick();
    void BitBtn1Click();
    void shortRegistration();

private:
    bool handleKey(QKeyEvent& event);
    void nameContains();
    void moveToCustomer(int code);

    DataSource* source_;
};

// The picker while it exists: the quick entry reads its search words.
inline Tfrmccli* frmccli = nullptr;
