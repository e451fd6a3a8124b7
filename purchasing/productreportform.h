#pragma once
// The stock report screens of one product: the date rows each screen lays
// out, then "Produto" (the code in Edit2, the lookup BitBtn1 or F5 in the
// code, the description in Label14; a code typed is checked when the field
// is left), and "&Imprimir" and "&Sair" at the bottom right.

#include "platform/ui/form.h"

class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;

class ProductReportForm : public Form {
    Q_OBJECT
public:
    QLineEdit* Edit2;  // the product's code
    QPushButton* BitBtn1;  // the product lookup
    QLabel* Label14;  // the product's description
    QPushButton *btnimprimir, *btnsair;

    bool FormKeyDown(QKeyEvent& event) override;
    // The lookup: its choice, handed over in `chosen`, goes into the code.
    void BitBtn1Click();
    // Shows the typed product's description; false, with the operator told
    // and the field focused, when there is no such product.
    virtual bool Edit2Exit() = 0;
    virtual void btnimprimirClick() = 0;

protected:
    // `chosen`: the global the product lookup hands its choice over in.
    ProductReportForm(const QString& title, const QString* chosen, QWidget* parent);
    // The rows above the product's, for the screen's dates.
    QGridLayout* dateRows() const { return grid_; }
    // Puts the product's row under the `row` rows of dates.
    void placeProduct(int row);

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    const QString* chosen_;
    QGridLayout* grid_;
};
