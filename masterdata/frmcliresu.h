#pragma once
// Tfrmcliresu: short customer registration by CPF or CNPJ, on the data
// module's current customer. Saving hands the code back in CodigoSelecionado.

#include "platform/ui/form.h"

class DataSource;
class DBEdit;
class DBLookupComboBox;
class MaskEdit;
class QGroupBox;
class QPushButton;

class Tfrmcliresu : public Form {
    Q_OBJECT
public:
    explicit Tfrmcliresu(QWidget* parent = nullptr);

    MaskEdit* MaskEdit1;  // CPF
    MaskEdit* MaskEdit2;  // CNPJ
    QGroupBox* GroupBox1;
    DBEdit *edtnome, *edtendereco, *edtnumero, *edtbairro, *edtuf, *edtcep, *edttelefone, *edtcelular, *edtcpf,
        *edtcnpj, *edtinscrest;
    DBLookupComboBox* cmbcidade;
    QPushButton* btngravar;
    QPushButton* btndesistir;

    bool FormCloseQuery() override;
    void FormClose(CloseAction& action) override;
    void lookUp(MaskEdit* box, const QString& column);
    void cmbcidadeExit();
    void btngravarClick();
    void btndesistirClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    DataSource* source_;
};
