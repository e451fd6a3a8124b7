/*
 * Edits one payment form at a time: the button handlers move tblformas between browsing and
 * editing, and source_ links it to the bound controls and reports its changes back.
 */
#pragma once
// Tfrmformas: the payment forms (FORMAPG), on a query of its own.

#include "platform/ui/form.h"

class DataSource;
class Dataset;
class DBComboBox;
class DBEdit;
class DBMemo;
class DBNavigator;
class DBRadioGroup;
class QPushButton;
class QTabWidget;

class Tfrmformas : public Form {
    Q_OBJECT
public:
    explicit Tfrmformas(QWidget* parent = nullptr);
    ~Tfrmformas() override;

    Dataset* tblformas;
    QTabWidget* PageControl1;
    DBEdit *edtdescricao, *edtdia, *edtdifdia, *edtparcelas, *edtecf;
    DBComboBox* cmbsatfiscal;
    DBRadioGroup *rgtiponfe, *rgcredito, *rgpagacomis, *rgsomarel, *rgpreco, *rgtipo, *rgempresa;
    DBMemo* memobsv;
    DBNavigator* DBNavigator1;
    QPushButton *btnincluir, *btnalterar, *btngravar, *btncancelar, *btnexcluir, *btnsair;

    void FormShow() override;
    bool FormCloseQuery() override;
    void btnincluirClick();
    void btnalterarClick();
    void btngravarClick();
    void btncancelarClick();
    void btnexcluirClick();

private:
    void stateChanged();
    void setEditsEnabled(bool enabled);
    void followCondition();

    // Built from tblformas in the constructor, so it must stay declared after it: members are
    // initialised in order of declaration.
    DataSource* source_;
};
