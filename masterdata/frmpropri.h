#pragma once
// Tfrmpropri: the properties of the current customer (farms and other
// addresses with their own state registration), on the data module's tblpropri.

#include "app/frmpai.h"

class DBEdit;
class DBLookupComboBox;

class Tfrmpropri : public Tfrmpai {
    Q_OBJECT
public:
    explicit Tfrmpropri(QWidget* parent = nullptr);

    DBEdit *edtendereco, *edtcep, *edtbairro, *edtestado, *edttelefone, *edtcnpj, *edtinscricao;
    DBLookupComboBox* cmbcidade;

    void btnincluirClick() override;
    void btnalterarClick() override;
    void btngravarClick() override;
};
