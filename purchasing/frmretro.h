#pragma once
// Tfrmretro ("Inventário Retroativo"): the date and group of the retroactive
// inventory; "Aguarde..." shows while it is worked out.

#include "platform/ui/form.h"

class LookupBox;
class MaskEdit;
class QLabel;
class QPushButton;

class Tfrmretro : public Form {
    Q_OBJECT
public:
    explicit Tfrmretro(QWidget* parent = nullptr);

    MaskEdit* maskdatain;
    LookupBox* dblgrupo;
    QLabel* lblaguarde;
    QPushButton *btnimprimir, *btnsair;

    void FormShow() override;
    void FormActivate() override;
    void btnimprimirClick();
};
