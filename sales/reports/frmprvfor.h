#pragma once
// Tfrmprvfor, "Produtos Vendidos por Fornecedor", and Tfrmvendasgru, "Total
// das Vendas por Grupo": the products sold in a period per supplier or per
// group as text reports. One screen; the group variant has no supplier
// filter and a "Fiscal" choice.

#include "platform/ui/form.h"
#include "sales/reports/soldby.h"

class LookupBox;
class MaskEdit;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class RadioGroup;

class Tfrmprvfor : public Form {
    Q_OBJECT
public:
    explicit Tfrmprvfor(QWidget* parent = nullptr) : Tfrmprvfor(SoldBy::Supplier, parent) {}

    MaskEdit *maskdatain, *maskdatafin;
    LookupBox *combo2, *dblvendedor;
    QLineEdit* Edit1;
    QLabel *Label10, *Label11;
    QPushButton *BitBtn2, *btnimprimir, *btnsair;
    QCheckBox* CheckBox1;
    RadioGroup* RadioGroup1;  // the group variant's "Tipo de Registro"

    void FormShow() override;
    void FormActivate() override;
    bool FormKeyDown(QKeyEvent& event) override;
    bool Edit1Exit();
    void BitBtn2Click();
    void btnimprimirClick();

    SoldByFilter filter() const;
    SoldByHeading heading() const;

protected:
    Tfrmprvfor(SoldBy kind, QWidget* parent);

private:
    void focusMoved(QWidget* from, QWidget* to);

    const SoldBy kind_;
};

class Tfrmvendasgru : public Tfrmprvfor {
    Q_OBJECT
public:
    explicit Tfrmvendasgru(QWidget* parent = nullptr) : Tfrmprvfor(SoldBy::Group, parent) {}
};
