#pragma once
// Tfrmcomiss, "Comissão dos Vendedores": what each salesperson sold or
// received in a period and the commission due, as an A4 text report on
// either basis or as the sales summary of the receipt printer.

#include "platform/ui/form.h"

class LookupBox;
class MaskEdit;
class QCheckBox;
class QPushButton;
struct CommissionHeading;

class Tfrmcomiss : public Form {
    Q_OBJECT
public:
    explicit Tfrmcomiss(QWidget* parent = nullptr);

    MaskEdit *JvDateEdit1, *JvDateEdit2;
    LookupBox* dblvendedor;
    QCheckBox *CheckBox4, *CheckBox1, *CheckBox3;
    QPushButton *btnimprimir, *btnsair;

    void FormShow() override;
    void btnimprimirClick();

private:
    CommissionHeading heading() const;
};
