#pragma once
// Tfrmrelcom ("Relação de Compras"): the filters of the purchases report and
// its two forms, the analytic list (Tfrmrelentr) and the text summary.

#include "platform/ui/form.h"
#include "purchasing/purchasereports.h"

class DataSource;
class DBLookupComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class TextReport;

class Tfrmrelcom : public Form {
    Q_OBJECT
public:
    explicit Tfrmrelcom(QWidget* parent = nullptr);

    QDateEdit *JvDateEdit1, *JvDateEdit2;
    DBLookupComboBox* dblempresa;
    QLineEdit* Edit1;  // supplier code
    QPushButton* SpeedButton1;
    QLabel* lblfornecedor;
    QLineEdit* Edit2;  // product code
    QPushButton* BitBtn1;
    QLabel* lblproduto;
    QRadioButton *rbanalitico, *rbsintetico;  // RadioGroup1 "Tipo"
    QPushButton *btnimprimir, *btnsair;

    void FormShow() override;
    bool FormKeyDown(QKeyEvent& event) override;
    // False when the code is not a supplier (the box then has the focus).
    bool Edit1Exit();
    void SpeedButton1Click();
    void BitBtn1Click();
    void Edit2Exit();
    void btnimprimirClick();

    PurchaseReportFilter filter() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ImprimeSintetico();

    DataSource* dtsempresa;
};
