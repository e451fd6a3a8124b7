#pragma once
// TFrmFornec: the supplier register, on the data module's tblfornec; for
// "RECO" stores also the supplier's pending purchase orders.

#include "platform/ui/form.h"

class DataSource;
class Dataset;
class DBEdit;
class DBGrid;
class DBLookupComboBox;
class DBMemo;
class DBNavigator;
class DBRadioGroup;
class QPushButton;
class QStatusBar;
class QTabWidget;

class TFrmFornec : public Form {
    Q_OBJECT
public:
    explicit TFrmFornec(QWidget* parent = nullptr);

    QTabWidget* PageControl1;
    QWidget *TabSheet1, *TabSheet2;  // the supplier; "Pedidos Pendentes"
    DBEdit *edtcodigo, *edtnome, *edtendereco, *edtnumero, *edtbairro, *edtuf, *edtcep, *edtcnpj, *edtcpf, *edtinscrest,
        *edttelefone, *edtfax, *edtemail, *edtsite, *edtrepresentante, *edtreprfone, *edtreprcel;
    DBLookupComboBox* cmbcidade;
    DBMemo* memobsv;
    DBRadioGroup* rgconsufinal;
    DBGrid* dbgpedidos;
    Dataset* tblpendentes;
    QPushButton *btnincluir, *btnalterar, *btnprocurar, *btnexcluir, *btncodigo, *btnsair;
    DBNavigator* DBNavigator1;
    QStatusBar* StatusBar1;

    void FormShow() override;
    void FormActivate() override;
    bool FormCloseQuery() override;
    void FormClose(CloseAction& action) override;
    bool FormKeyDown(QKeyEvent& event) override;

    void btnincluirClick();
    void btnalterarClick();
    void btnprocurarClick();
    void btnexcluirClick();
    void btncodigoClick();
    // Leaving the code edit for the name: opens that supplier for editing.
    void edtcodigoExit();
    // Leaving the CNPJ (or CPF) edit while inserting: warns of a supplier
    // registered with the same document.
    void edtcnpjExit();
    void edtcpfExit();
    void navigatorClick();
    void PageControl1Change(int page);
    void dbgpedidosDblClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Dataset& suppliers() const;
    bool editing() const;
    QList<QWidget*> edits() const;
    void setEditsEnabled(bool enabled);
    void clearEdits();
    void setButtonsEnabled(bool enabled);
    void browsing();
    void save();
    void openByCode(const QString& typed);
    void warnOfDuplicate(DBEdit* box, const QString& column);
    void focusChanged(QWidget* old, QWidget* now);

    DataSource* source_;
};
