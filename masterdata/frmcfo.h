#pragma once
// TFRMCFO: the CFOP lookup, shown without waiting. Hands the chosen code
// back in TextoSelecionado (empty: none); F5 opens the interstate rates of
// the CFOP on the current row.

#include "platform/ui/form.h"

class Dataset;
class DBGrid;
class QLineEdit;
class QPushButton;

class TFRMCFO : public Form {
    Q_OBJECT
public:
    explicit TFRMCFO(QWidget* parent = nullptr);

    QLineEdit* Edit1;
    DBGrid* DBGrid1;
    QPushButton *btnaceitar, *btnignorar;
    Dataset* tblcfo;

    void FormShow() override;
    bool FormKeyDown(QKeyEvent& event) override;

    void Edit1Change(const QString& text);
    void btnaceitarClick();
    void btnignorarClick();
    void interstateRates();  // F5

private:
    bool handleKey(QKeyEvent& event);
};
