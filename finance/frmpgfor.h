#pragma once
// Tfrmpgfor ("Lançamento de Pagamentos"): the payables account of one
// supplier (CodigoSelecionado) on the data module's tblpagar. Entries are
// added, edited, settled ("&Baixar Conta") and deleted; a payment dated on
// the cash shift's day is stamped with the shift.

#include "platform/ui/form.h"

#include <QList>

class DataSource;
class DBCheckBox;
class DBDateEdit;
class DBEdit;
class DBGrid;
class DBLookupComboBox;
class QPushButton;

class Tfrmpgfor : public Form {
    Q_OBJECT
public:
    explicit Tfrmpgfor(QWidget* parent = nullptr);
    ~Tfrmpgfor() override;

    DBLookupComboBox* cmbempresa;
    DBDateEdit *edtvencto, *edtemissao, *edtpagamento;
    DBEdit *edtorigem, *edtdocumento, *edtdebito, *edtcredito, *edtnota, *edtserie, *edtobsv;
    DBCheckBox* chkcaixa;
    DBGrid* DBGrid1;
    QPushButton *btnincluir, *btnalterar, *btnexcluir, *btncancelar, *btnbaixar, *btnimprimir, *btnsair;

    void FormShow() override;
    void FormActivate() override;
    bool FormCloseQuery() override;
    void FormClose(CloseAction& action) override;
    bool FormKeyDown(QKeyEvent& event) override;
    // "&Incluir", or "&Gravar" while an entry is being entered or edited.
    void btnincluirClick();
    void btngravarClick();
    void btnalterarClick();
    void btnbaixarClick();
    void btnexcluirClick();
    void btncancelarClick();
    void btnimprimirClick();
    void btnsairClick();
    // Leaving "Empresa" towards "Vencimento".
    void cmbempresaExit();

private:
    enum class Mode { None, Insert, Edit };
    void startEditing(QWidget* focus);
    void endEditing();
    bool entryAmountsAccepted();
    void setEntryFieldsEnabled(bool enabled);

    Mode mode_ = Mode::None;
    bool activated_ = false;
    DataSource* dtsentry_;  // the current tblpagar row; its fields are enabled while it is entered or edited
    QList<QWidget*> entryFields_;
};
