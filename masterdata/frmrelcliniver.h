#pragma once
// Tfrmrelcliniver: the customers whose birthday falls in a range of days of
// one month, or who were registered in a range of dates, as a text report.

#include "platform/ui/form.h"

class MaskEdit;
class QPushButton;

class Tfrmrelcliniver : public Form {
    Q_OBJECT
public:
    explicit Tfrmrelcliniver(QWidget* parent = nullptr);

    MaskEdit *MaskEdit1, *MaskEdit2;  // day/month of birth
    MaskEdit *MaskEdit3, *MaskEdit4;  // registration dates
    QPushButton *btnimprimir, *btnsair;

    void FormShow() override;
    void btnimprimirClick();
};
