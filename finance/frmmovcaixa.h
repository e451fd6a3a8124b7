#pragma once
// Tfrmmovcaixa ("Retiradas/Entradas do Caixa"): money taken out of or put into
// the drawer during the shift the data module's tblcaixa stands on, with a
// receipt of a saved movement on the receipt printer.

#include "app/frmpai.h"

#include <memory>

class DBEdit;

class Tfrmmovcaixa : public Tfrmpai {
    Q_OBJECT
public:
    explicit Tfrmmovcaixa(QWidget* parent = nullptr);
    ~Tfrmmovcaixa() override;

    std::unique_ptr<Dataset> tblmovcaixa;
    DBEdit *edtdestino, *edtvalor;

    void FormShow() override;
    void btnincluirClick() override;
    void btnalterarClick() override;
    void btngravarClick() override;
    // Prints the receipt of the current movement.
    void printReceipt();

private:
    bool drawerMayGive();
    bool saved_ = false;
    DatasetEvent::Token savedToken_;
};
