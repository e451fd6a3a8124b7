#pragma once
// Tfrmrprv1, "Relação de Serviços Efetuados": the service orders of one
// company in a period with the value and cost of their items, previewed as
// TQRMDprv1.

#include "platform/ui/form.h"

class LookupBox;
class MaskEdit;
class QCheckBox;
class QPushButton;
class RadioGroup;
struct ServicesFilter;

class Tfrmrprv1 : public Form {
    Q_OBJECT
public:
    explicit Tfrmrprv1(QWidget* parent = nullptr);

    MaskEdit *JvDateEdit1, *JvDateEdit2;
    RadioGroup* RadioGroup1;
    LookupBox* dblempresa;  // empty: the first company
    QCheckBox *CheckBox1, *CheckBox2;
    QPushButton *btnimprimir, *btnsair;

    void FormActivate() override;
    void CheckBox1Click();
    void CheckBox2Click();
    void btnimprimirClick();

    ServicesFilter filter() const;
};
