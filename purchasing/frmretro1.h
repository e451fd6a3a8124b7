#pragma once
// Tfrmretro1 ("Inventário Analítico"): the sales period, group, supplier and
// choices of the analytic inventory; the gauge follows the products while it
// is written.

#include "platform/ui/form.h"

class LookupBox;
class MaskEdit;
class QCheckBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

class Tfrmretro1 : public Form {
    Q_OBJECT
public:
    explicit Tfrmretro1(QWidget* parent = nullptr);

    MaskEdit *JvDateEdit1, *JvDateEdit2;
    LookupBox* dblgrupo;
    QLineEdit* Edit1;  // supplier code
    QPushButton* SpeedButton1;
    QLabel* StaticText1;  // supplier name
    QCheckBox *withStockBox, *activeOnlyBox;
    QPushButton *btnimprimir, *btnsair;
    QProgressBar* Gauge1;

    void FormShow() override;
    void FormActivate() override;
    bool FormKeyDown(QKeyEvent& event) override;
    bool Edit1Exit();
    void SpeedButton1Click();
    void btnimprimirClick();

private:
    void focusMoved(QWidget* from, QWidget* to);
};
