#pragma once
// Tfrminvgru ("Inventário por Grupo") and Tfrminvgru1 ("Inventário do
// Estoque"): the filters of the inventory by group and of the stock
// inventory, one screen with two variants. The stock inventory has no
// representative, "Estoque Mínimo" nor "Não quebrar por Grupo", and has
// "Exibir Marca".

#include "platform/ui/form.h"
#include "purchasing/stockinventory.h"

class LookupBox;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

class Tfrminvgru : public Form {
    Q_OBJECT
public:
    explicit Tfrminvgru(QWidget* parent = nullptr) : Tfrminvgru(InventoryKind::ByGroup, parent) {}

    LookupBox *dblgrupo, *dblmarca, *dblrepr;
    QLineEdit* Edit1;  // supplier code
    QPushButton* SpeedButton1;
    QLabel* StaticText1;  // supplier name
    QLineEdit* Edit2;  // "Palavra Chave"
    QCheckBox *withoutStockBox, *belowMinimumBox, *oneListBox, *withStockBox, *showBrandBox;
    QPushButton *emitButton, *cancelButton;

    void FormShow() override;
    bool Edit1Exit();
    void SpeedButton1Click();
    void emitClick();

    InventoryFilter filter() const;

protected:
    Tfrminvgru(InventoryKind kind, QWidget* parent);

private:
    void focusMoved(QWidget* from, QWidget* to);

    const InventoryKind kind_;
};

class Tfrminvgru1 : public Tfrminvgru {
    Q_OBJECT
public:
    explicit Tfrminvgru1(QWidget* parent = nullptr) : Tfrminvgru(InventoryKind::Valuation, parent) {}
};
