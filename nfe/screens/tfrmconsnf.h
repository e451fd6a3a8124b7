#pragma once
// Tfrmconsnf, "Relatório de Notas Fiscais": the period and company of the
// invoice list, whose preview "Relatório" shows. A child of the main window;
// every activation starts again from the first company and today.

#include "platform/ui/form.h"

class LookupBox;
class MaskEdit;
class QPushButton;

class Tfrmconsnf : public Form {
    Q_OBJECT
public:
    explicit Tfrmconsnf(QWidget* parent = nullptr);

    MaskEdit *MaskEdit1, *MaskEdit2;
    LookupBox* dblempresa;
    QPushButton *btnrelatorio, *btnsair;

    void FormActivate() override;
    void btnrelatorioClick();
};
