#pragma once
// Three labels across the roll: the product of the grid row, or a run of
// products from the code in "Código inicial" on, while the codes do not pass
// "Código Final". Each screen gives its component's heat and its layout of one
// product on PPLA; the range run on PPLA and every run on the
// EPL2 printers share theirs.

#include "labels/screens/productlabelscreen.h"

#include <memory>
#include <optional>

class TZEDuETQ;
struct ProductLabel;

class ThreeAcrossLabelScreen : public ProductLabelScreen {
    Q_OBJECT
public:
    ~ThreeAcrossLabelScreen() override;

    QLabel* Label3;
    QLineEdit* Edit3;  // start code
    QLabel* Label4;
    QLineEdit* Edit4;  // final code
    QLabel* Label5;
    // The printer, for the screen's whole life.
    std::unique_ptr<TZEDuETQ> ZEDuETQ;

    void FormShow() override;
    void DBGrid1TitleClick(const QString& field);

protected:
    ThreeAcrossLabelScreen(std::optional<int> temperatura, QWidget* parent);

    void printLabels(const LabelPrint& print) override;
    // One product of a single run on a PPLA printer.
    virtual void queueSinglePpla(const ProductLabel& product) = 0;

private:
    enum class Run { Single, Range };
    void printProduct(int codigo, LabelLayout layout, Run run, const LabelPrint& print);
};
