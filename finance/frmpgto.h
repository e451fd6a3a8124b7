#pragma once
// Tfrmpgto ("Pagamento de Clientes"): where payments at the cash desk start.
// The operator finds a client and opens the client's account, only while
// this terminal's shift is open today (terminals 50 and above need none); the
// simple statement opens from here, and in the "PGM" variant the billing
// due-date change of a period.

#include "platform/ui/form.h"

class Dataset;
class DataSource;
class DBGrid;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;
class RadioGroup;

class Tfrmpgto : public Form {
    Q_OBJECT
public:
    explicit Tfrmpgto(QWidget* parent = nullptr);

    Dataset* tblcli;
    QLineEdit* Edit1;
    RadioGroup* RadioGroup1;
    DBGrid* dbgcli;
    QPushButton *btnpagamentos, *btnsair, *btnextrato, *btnexecutar;
    QLabel* lblstatus;
    QGroupBox* GroupBox1;
    QDateEdit *dtinicio, *dtfim;
    QStatusBar* StatusBar1;

    void FormShow() override;
    void FormActivate() override;
    bool FormKeyDown(QKeyEvent& event) override;

    void Edit1Change(const QString& text);
    void Edit1KeyDown(int key);
    void RadioGroup1Click(int index);
    void btnpagamentosClick();
    void btnextratoClick();
    void btnexecutarClick();

private:
    void reload(const QString& sql, const QString& pattern = {});

    bool byName_ = true;  // the list is in name order: searches go straight to the name
};
