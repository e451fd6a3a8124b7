#pragma once
// Tfrmaccusto ("Correção do custo das vendas"): rewrites the total cost of
// the sold items of a period from the products' current cost (costcorrection).

#include "platform/ui/form.h"

class QDateEdit;
class QProgressBar;
class QPushButton;
class QStatusBar;

class Tfrmaccusto : public Form {
    Q_OBJECT
public:
    explicit Tfrmaccusto(QWidget* parent = nullptr);

    QDateEdit *DateEdit1, *DateEdit2;
    QPushButton *btngravar, *btnsair;
    QProgressBar* Gauge1;
    QStatusBar* StatusBar1;

    void btngravarClick();
    void btnsairClick();
};
