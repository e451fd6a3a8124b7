#pragma once
// A register screen built with the screen kit, for the kit's own tests: a
// customer list searched as the operator types, and the customer's fields
// (name, CEP, city, limit, kind) with include, save and cancel.

#include "platform/db/datasetevent.h"
#include "platform/ui/form.h"

class AmountEdit;
class Connection;
class DataSource;
class Dataset;
class DBAmountEdit;
class DBEdit;
class DBGrid;
class DBLookupComboBox;
class DBRadioGroup;
class QLineEdit;
class QPushButton;

class Tfrmdemo : public Form {
    Q_OBJECT
public:
    explicit Tfrmdemo(Connection* db, QWidget* parent = nullptr);

    Dataset *tblcliente, *tblcidade;
    DataSource *dtscliente, *dtscidade;
    QLineEdit* editpesquisa;
    DBGrid* DBGrid1;
    DBEdit *editnome, *editcep;
    DBLookupComboBox* cbcidade;
    DBAmountEdit* editlimite;
    DBRadioGroup* rgtipo;
    QPushButton *btnincluir, *btngravar, *btncancelar;

    void FormShow() override;
    void editpesquisaChange(const QString& text);
    void btnincluirClick();
    void btngravarClick();
    void btncancelarClick();

private:
    void defineFields();
    Connection* m_db;
    DatasetEvent::Token m_newCode;
};
