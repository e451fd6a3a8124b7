#pragma once
// Tfrmprodrap: registers on the spot the product an item screen did not
// find. The opener puts the shared product dataset in insert (or in edit on
// an existing product); the form saves the row, hands its code back in
// TextoSelecionado and closes.

#include "platform/ui/entryleaving.h"
#include "platform/ui/form.h"

class DataSource;
class DBEdit;
class DBLookupComboBox;
class QLineEdit;
class QPushButton;
class TAutoEdit;

class Tfrmprodrap : public Form {
    Q_OBJECT
public:
    explicit Tfrmprodrap(QWidget* parent = nullptr);

    DBEdit *edtcodigo, *edtbarras, *edtdescricao, *edtpreco, *edtreferencia, *edtreducao, *edtipi, *edtunidade,
        *edtstrib, *edtncm, *edtaliquota, *edtcsosn, *edtiva, *edtalisub, *edtaplicacao, *edtlocal;
    DBLookupComboBox* cmbgrupo;
    TAutoEdit* edtmarca;
    QLineEdit* edtcustocalc;  // "Custo Calc.", filled by the goods receipt
    QLineEdit* edtmargem;  // "Margem", filled by the goods receipt
    QPushButton *btngravar, *btndesistir;

    void FormShow() override;
    bool FormCloseQuery() override;
    void FormClose(CloseAction& action) override;

    void btngravarClick();
    void btndesistirClick();
    void edtcodigoExit();
    void edtbarrasExit();
    void edtreferenciaExit();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    DataSource* source_;
    EntryStart start_;
};
