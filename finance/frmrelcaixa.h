#pragma once
// Tfrmrelcaixa ("Fechamento do Caixa"): the closing of one cashier's shift on
// a date, as the A4 report "Caixa" or as the 49-column roll text.

#include "platform/ui/form.h"

#include <memory>

class Dataset;
class DBGrid;
class MaskEdit;
class QCheckBox;
class QPushButton;

class Tfrmrelcaixa : public Form {
    Q_OBJECT
public:
    explicit Tfrmrelcaixa(QWidget* parent = nullptr);
    ~Tfrmrelcaixa() override;

    MaskEdit* edtdata;
    DBGrid* DBGrid1;
    QCheckBox* chkbobina;
    QPushButton *btnimprimir, *btnsair;
    std::unique_ptr<Dataset> tblcaixa;

    void FormShow() override;
    // Leaving "Data" into the grid: the shifts of that date.
    void edtdataExit();
    void btnimprimirClick();

private:
    void openShifts();
};
