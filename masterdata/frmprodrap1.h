#pragma once
// Tfrmprodrap1: registers several products in a row, each one handed back in
// TextoSelecionado as it is saved, until "Desistir".

#include "platform/ui/entryleaving.h"
#include "platform/ui/form.h"

class DataSource;
class DBEdit;
class DBLookupComboBox;
class QComboBox;
class QLabel;
class QPushButton;

class Tfrmprodrap1 : public Form {
    Q_OBJECT
public:
    explicit Tfrmprodrap1(QWidget* parent = nullptr);

    DBEdit *edtdescricao, *edtpreco, *edtbarras, *edtreferencia, *edtaliquota;
    DBLookupComboBox* cmbgrupo;
    QComboBox* cmbmarca;
    QLabel* lblcodigo;  // the code of the last product saved
    QPushButton *btngravar, *btndesistir, *btnincluir;

    void FormShow() override;
    bool FormCloseQuery() override;
    void FormClose(CloseAction& action) override;
    bool FormKeyDown(QKeyEvent& event) override;

    void btngravarClick();
    void btndesistirClick();
    void btnincluirClick();
    void edtbarrasExit();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fillBrands();

    DataSource* source_;
    EntryStart start_;
};
