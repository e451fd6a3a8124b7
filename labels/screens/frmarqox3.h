#pragma once
// "Emissão de Etiquetas", one 3 x 2 cm label across: opened from the menu,
// the product register ("PRODUTO1") and the goods receipt ("COMPRA").

#include "labels/screens/productlabelscreen.h"
#include "platform/text/currency.h"

class Tfrmarqox3 : public ProductLabelScreen {
    Q_OBJECT
public:
    explicit Tfrmarqox3(QWidget* parent = nullptr);

    // The screen's own look-up of the product being printed.
    Dataset* tblproduto;

    void FormShow() override;
    void DBGrid1TitleClick(const QString& field);

protected:
    void printLabels(const LabelPrint& print) override;

private:
    void showProducts();

    // Opened from the goods receipt: the purchase item's sale price and cost.
    std::optional<std::pair<Currency, Currency>> purchasePrices_;
};
