#pragma once
// Tfrmrprvdia, "Total das Vendas Diárias": selects the sales total of each
// day of a period and closes; it prints nothing.

#include "platform/ui/form.h"

#include <memory>

class Dataset;
class LookupBox;
class MaskEdit;
class QLineEdit;
class QPushButton;
class QStatusBar;

class Tfrmrprvdia : public Form {
    Q_OBJECT
public:
    explicit Tfrmrprvdia(QWidget* parent = nullptr);
    ~Tfrmrprvdia() override;

    MaskEdit *maskdatain, *maskdatafin;
    QLineEdit* Edit1;
    LookupBox* dblempresa;
    QPushButton *btnimprimir, *btnsair;
    QStatusBar* StatusBar1;
    std::unique_ptr<Dataset> Query1;

    void FormActivate() override;
    void btnimprimirClick();
};
