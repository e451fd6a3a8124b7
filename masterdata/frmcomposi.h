/*
 * Declares a form with a grid of components, buttons to search, delete and close, and a private
 * quantity prompt whose result is empty unless the user enters a number above zero.
 */
#pragma once
// Tfrmcomposi: the components of the product ProdutoComposicao (COMPOSICAO).

#include "platform/text/currency.h"
#include "platform/ui/form.h"

#include <optional>

class DBGrid;
class QLineEdit;
class QPushButton;

class Tfrmcomposi : public Form {
    Q_OBJECT
public:
    explicit Tfrmcomposi(QWidget* parent = nullptr);

    QLineEdit* edtproduto;  // "Produto em composição:"
    DBGrid* DBGrid1;
    QPushButton* btnprocurar;
    QPushButton* btnexcluir;
    QPushButton* btnsair;

    void FormShow() override;
    void FormActivate() override;
    bool FormKeyDown(QKeyEvent& event) override;

    void btnprocurarClick();
    void btnexcluirClick();

private:
    std::optional<Currency> askQuantity();
};
