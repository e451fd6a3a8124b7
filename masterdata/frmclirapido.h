#pragma once
// Tfrmclirapido: quick customer entry on the data module's current customer.
// Its Tag, set by the opener: 1 a new customer with the picker's search words
// as address, 2 edits the customer whose code the opener wrote in the code
// box, 3 a new customer.

#include "platform/ui/entryleaving.h"
#include "platform/ui/form.h"

class DataSource;
class DBEdit;
class DBLookupComboBox;
class QGroupBox;
class QPushButton;
class QTabWidget;

class Tfrmclirapido : public Form {
    Q_OBJECT
public:
    explicit Tfrmclirapido(QWidget* parent = nullptr);

    QTabWidget* PageControl1;
    QGroupBox* grpdados;
    DBEdit *edtcodigo, *edtnome, *edtendereco, *edtnumero, *edtbairro, *edtuf, *edtcep, *edtcnpj, *edtcpf, *edtinscrest,
        *edttelefone, *edtcelular, *edtemail, *edtobsv;
    DBLookupComboBox* cmbcidade;
    QPushButton* btnincluir;
    QPushButton* btnsair;

    void FormShow() override;
    void FormActivate() override;
    bool FormCloseQuery() override;
    void FormClose(CloseAction& action) override;

    void btnincluirClick();
    void edtcodigoExit();
    void checkState();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void startNewCustomer();
    void save();
    void backToBrowse();

    DataSource* source_;
    EntryStart start_;  // a new customer as the screen proposed it
};
