#pragma once
// Tfrmajuste ("Ajuste do Estoque"): a physical count under a date; the
// product's stock becomes the quantity counted and the count is kept
// (stockcount). "&Imprimir" opens the counted-items report Tfrmcontagem.

#include "platform/text/currency.h"
#include "platform/ui/form.h"

#include <optional>

class AmountEdit;
class FocusTransitions;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;

class Tfrmajuste : public Form {
    Q_OBJECT
public:
    explicit Tfrmajuste(QWidget* parent = nullptr);

    QDateEdit* DateEdit1;
    QLineEdit* dbedit6;  // product code, bar code or reference
    AmountEdit* CurrencyEdit1;  // counted quantity
    QLineEdit* Edit1;  // justification
    QLineEdit* DBEdit4;  // the product's name
    QLabel* StaticText3;  // stock before the count
    QPushButton *btngravar, *btneditar, *BitBtn1, *btnsair;

    void FormActivate() override;
    bool FormCloseQuery() override;
    bool FormKeyDown(QKeyEvent& event) override;
    // Looks the product up only when the focus moves on to the quantity.
    void dbedit6Exit(QWidget* towards);
    void dbedit6KeyDown(int key);
    void CurrencyEdit1KeyDown(int key);
    void btngravarClick();
    void btneditarClick();
    void BitBtn1Click();
    void btnsairClick();

    // The product looked up since the last save or cancel.
    std::optional<int> product() const { return product_; }

private:
    void clearCount();
    void showPrevious(std::optional<Currency> previous);

    FocusTransitions* focus_;
    std::optional<int> product_;
    QString description_;
};
