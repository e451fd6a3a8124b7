#pragma once
// Tfrmrelven, "Relação de Vendas": the sales documents of a period with their
// payments, the totals by payment form and the receipts of the period, as
// the printed report, the daily totals or the receipt-printer list.

#include "platform/ui/form.h"
#include "sales/reports/salesselection.h"

#include <map>
#include <memory>

class LookupBox;
class MaskEdit;
class QCheckBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QStatusBar;
class RadioGroup;
class ReportProgress;
class SalesReportData;
struct PageModel;

class Tfrmrelven : public Form {
    Q_OBJECT
public:
    explicit Tfrmrelven(QWidget* parent = nullptr);
    ~Tfrmrelven() override;

    MaskEdit *JvDateEdit1, *JvDateEdit2;
    QLineEdit *Edit1, *Edit2;
    LookupBox *dblcaixa, *dblempresa, *dblformas, *dblvendedor;
    QLabel *Label10, *Label11, *Label12, *Label13;
    QPushButton *BitBtn2, *btnimprimir, *btnsair;
    RadioGroup* radio1;
    QCheckBox *CheckBox1, *CheckBox2, *CheckBox3, *CheckBox4, *CheckBox5, *CheckBox6, *CheckBox8, *CheckBox9,
        *CheckBox10;
    QProgressBar* Gauge1;
    QStatusBar* StatusBar1;

    void FormShow() override;
    void FormActivate() override;
    void FormClose(CloseAction& action) override;
    bool FormKeyDown(QKeyEvent& event) override;
    void JvDateEdit1Exit();
    void Edit1Exit();
    void Edit2Exit();
    void CheckBox4Click();
    void BitBtn2Click();
    void btnimprimirClick();

    SalesFilter filter() const;

private:
    void focusMoved(QWidget* from, QWidget* to);
    void printDailyTotals(ReportProgress& progress);
    void printRoll(ReportProgress& progress);
    void printReport(ReportProgress& progress, SalesOutput output);
    void RLPreviewSetup1Send(const PageModel& pages);

    std::unique_ptr<SalesReportData> data_;  // query1, query2, tblreceber of the run under way
    std::map<QDate, Currency> tbltotal_;
};
