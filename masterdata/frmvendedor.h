/*
 * Declares the salespeople form, whose private methods switch one set of widgets between browsing
 * and entry.
 */
#pragma once
// Tfrmvendedor: the salespeople (FUNCIONARIO), on the data module's tblvendedor.

#include "platform/ui/form.h"

class DataSource;
class DBEdit;
class DBGrid;
class DBLookupComboBox;
class DBRadioGroup;
class QPushButton;

class Tfrmvendedor : public Form {
    Q_OBJECT
public:
    explicit Tfrmvendedor(QWidget* parent = nullptr);

    DBEdit *edtcodigo, *edtnome, *edttelefone, *edtendereco, *edtbairro, *edtcep, *edtcpf, *edtcnpj, *edtcomissao;
    DBLookupComboBox* cmbcidade;
    DBRadioGroup* rgsitua;
    DBGrid* DBGrid1;
    // btnincluir both starts a new record and saves the open one, depending on its caption.
    QPushButton *btnincluir, *btneditar, *btnexcluir, *btnsair;

    void FormActivate() override;
    bool FormCloseQuery() override;
    void btnincluirClick();
    void btneditarClick();
    void btnexcluirClick();

private:
    void save();
    void cancelEntry();
    void setEditsEnabled(bool enabled);
    void setButtonsEnabled(bool enabled);
    void browsing();

    // Made in the constructor as a child of the form, which therefore deletes it.
    DataSource* source_;
};
