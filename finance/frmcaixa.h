#pragma once
// Tfrmcaixa ("Abertura do Dia"): opens the cash-register shifts of this
// terminal and lists them, on the data module's tblcaixa. A saved shift is
// not edited here: it is deleted and opened again.

#include "app/frmpai.h"

#include <optional>

class DBDateEdit;
class DBEdit;
class DBLookupComboBox;
struct ShiftKey;

class Tfrmcaixa : public Tfrmpai {
    Q_OBJECT
public:
    explicit Tfrmcaixa(QWidget* parent = nullptr);
    ~Tfrmcaixa() override;

    DBDateEdit* edtdata;
    DBEdit *edtturno, *edtinicial;
    DBLookupComboBox* cmbcaixa;
    QPushButton *btnrelatorio, *btnretiradas;

    void FormShow() override;
    void btnincluirClick() override;
    void btngravarClick() override;
    // A shift with movements is not deleted.
    void btnexcluirClick() override;
    // Leaving "Turno": the duplicate check.
    void edtturnoExit();
    void btnrelatorioClick();
    void btnretiradasClick();

private:
    void refuseDuplicate();
    // The cashier's shift is open on another terminal (`elsewhere`; none
    // while it is being opened there).
    void refuseDrawerElsewhere(const ShiftKey& key, std::optional<int> elsewhere);
    // False, having said what to do, while no cashier is chosen.
    bool cashierChosen();
};
