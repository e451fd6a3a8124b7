#pragma once
// Tfrmcadcfo: the CFOP register. A CFOP opens by typing its code, or is
// created when the code is new; the data module's tblcfo holds it.

#include "platform/ui/form.h"

class DataSource;
class DBEdit;
class DBRadioGroup;
class QLabel;
class QLineEdit;
class QPushButton;

class Tfrmcadcfo : public Form {
    Q_OBJECT
public:
    explicit Tfrmcadcfo(QWidget* parent = nullptr);

    QLineEdit* edtcodigo;
    DBEdit *edtdescricao, *edtcontrauf;
    DBRadioGroup *rgtipo, *rgreceber, *rgfrete, *rgimposto;
    QPushButton *btngravar, *btnprocurar, *btnexcluir, *btnsair;
    QLabel* StatusBar1;

    void FormActivate() override;
    bool FormCloseQuery() override;
    bool FormKeyDown(QKeyEvent& event) override;

    // Leaving the code edit: `towardsData` when the focus went to the
    // description or the type group.
    void edtcodigoExit(bool towardsData);
    void btngravarClick();
    void btnprocurarClick();
    void btnexcluirClick();

private:
    void idle();
    // Opens the CFOP of the code edit, or starts it; `defaults` presets a new one.
    void openCode(bool defaults);
    bool requireCode();
    void focusChanged(QWidget* old, QWidget* now);

    DataSource* source_;
    bool open_ = false;
};
