#pragma once
// Tfrmrprv, "Relação de Produtos Vendidos": the products the sales documents
// of a period sold, as the analytic report, the "Sintético" and "Extrato"
// text reports, the statement's workbook by mail, or the receipt-printer list.

#include "platform/ui/form.h"
#include "sales/reports/productssoldprint.h"
#include "sales/reports/productssoldselection.h"

#include <memory>

class Dataset;
class LookupBox;
class MaskEdit;
class QCheckBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QStatusBar;
class RadioGroup;
class AmountEdit;

class Tfrmrprv : public Form {
    Q_OBJECT
public:
    enum Tipo { Analitico = 0, Sintetico = 1, Extrato = 2 };

    explicit Tfrmrprv(QWidget* parent = nullptr);
    ~Tfrmrprv() override;

    MaskEdit *maskdatain, *maskdatafin;
    QLineEdit *Edit1, *Edit2, *Edit3;
    QPushButton *BitBtn1, *BitBtn2, *BitBtn3, *btnimprimir, *btnsair;
    QLabel *Label10, *Label14, *Label15, *Label16, *Label17, *Label18, *Panel2;
    LookupBox *dblvendedor, *combo2, *dblmarca, *dblgrupo, *dblformas;
    RadioGroup *radio1, *radio2;
    AmountEdit* lucroabaixo;
    QCheckBox *CheckBox1, *CheckBox2, *CheckBox3, *CheckBox4, *CheckBox5, *CheckBox6, *CheckBox7, *CheckBox8;
    QProgressBar* Gauge1;
    QStatusBar* StatusBar1;
    QLabel *StatusPanel1, *StatusPanel2;

    void FormShow() override;
    void FormActivate() override;
    bool FormKeyDown(QKeyEvent& event) override;
    void Edit1Exit();
    void Edit2Exit();
    void radio1Click();
    void CheckBox8Click();
    void BitBtn1Click();
    void BitBtn2Click();
    void btnimprimirClick();
    void BitBtn3Click();

    // What the screen's filters select.
    ProductsSoldFilter filter() const;
    // The header texts of the prints, the company header built as "&Imprimir" does.
    ProductsSoldHeading heading();
    static bool privileged();

private:
    void focusMoved(QWidget* from, QWidget* to);
    bool eventFilter(QObject* watched, QEvent* event) override;
    void printText(Tipo tipo, const ResultSet& rows, const ProductsSoldHeading& heading);
    void sendWorkbook(const ResultSet& rows);

    std::unique_ptr<Dataset> tblmarca;
};
