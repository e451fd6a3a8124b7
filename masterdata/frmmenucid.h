#pragma once
// Tfrmmenucid: the cities (CIDADE) with their IBGE municipality codes, on
// the data module's tblcidade.

#include "platform/ui/form.h"

class DataSource;
class DBEdit;
class DBGrid;
class QPushButton;

class Tfrmmenucid : public Form {
    Q_OBJECT
public:
    explicit Tfrmmenucid(QWidget* parent = nullptr);

    DBEdit *edtcodigo, *edtnome, *edtuf, *edtibge;
    DBGrid* DBGrid1;
    QPushButton *btnincluir, *btneditar, *btnprocurar, *btnexcluir, *btnsair;

    void FormActivate() override;
    bool FormCloseQuery() override;
    void btnincluirClick();
    void btneditarClick();
    void btnprocurarClick();
    void btnexcluirClick();

private:
    void save();
    void editing(bool on);

    DataSource* source_;
};
