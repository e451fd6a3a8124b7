#pragma once
// The customer register in its two variants: TFrmClientes1 for every store
// type but "RECO" (commercial terms, family data, properties), and
// TFrmClientes for "RECO" (billing address, contacts, the customer's own
// product prices). One implementation; the variant says what differs.
// Both edit the data module's tblcliente, so the customer left current when
// the register closes is the system's current customer.

#include "platform/ui/form.h"

class DataSource;
class Dataset;
class DBDateEdit;
class DBEdit;
class DBGrid;
class DBLookupComboBox;
class DBNavigator;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QStatusBar;
class QTabWidget;

class CustomerRegister : public Form {
    Q_OBJECT
public:
    enum class Variant { Complete, Reco };

    Variant variant() const { return variant_; }

    // Set while the customer on screen is in editing after "&Alterar" or a
    // code lookup; "&Excluir" needs it.
    bool ClienteEditado = false;

    QTabWidget* PageControl1;
    QWidget *Pincipal, *Movimentacao, *Produtos;  // Produtos: RECO only
    QGroupBox* GroupBox1;  // the customer's boxes
    DBEdit *edtcodigo, *edtnome, *edtfantasia, *edtendereco, *edtnumero, *edtbairro, *edtuf, *edtcep, *edtcnpj, *edtcpf,
        *edtinscrest, *edttelefone, *edtfonecomer, *edtcelular, *edtfax, *edtcontato, *edtemail, *edtconjuge, *edtobsv,
        *edtdesconto, *edtlimite;
    DBLookupComboBox *cmbcidade, *cmbresidencia, *cmbestciv, *cmbformapg;
    DBDateEdit *edtdtatualiza, *edtnascimento, *edtvencimento;
    // RECO: billing address and contacts.
    QGroupBox* GroupBoxCobranca;
    DBEdit *edtcodend, *edtcobcep, *edtcobbairro;
    DBLookupComboBox* cmbcobcid;
    QGroupBox* GroupBoxContatos;
    DBGrid* dbgcontatos = nullptr;
    DBEdit *edtclcnome = nullptr, *edtclcsetor = nullptr, *edtclctelefone = nullptr, *edtclcramal = nullptr,
           *edtclctelefone1 = nullptr, *edtclccelular = nullptr, *edtclcemail = nullptr;
    QPushButton *btnincluircontato = nullptr, *btnalterarcontato = nullptr, *btnexcluircontato = nullptr;
    // Movimentação.
    DBGrid *dbgmovcli, *dbgmovitens;
    QPushButton* btnfinanceiro;
    // Produtos.
    Dataset* tblprodcli;
    DBGrid* dbgprodutos;
    QLineEdit* edtprocurar;

    QPushButton *btnincluir, *btnalterar, *btnprocurar, *btnexcluir, *btnsair, *btncontatos;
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
    void btnfinanceiroClick();
    void btncontatosClick();
    // Leaving "Código" (or "Número") for the box after it.
    void edtcodigoExit();
    void edtcpfExit();
    void edtcnpjExit();
    void cobrancaEnter();
    void cidadeExit(DBLookupComboBox* city, const QString& stateColumn);
    void PageControl1Change(int page);
    void orderBy(const QString& column);  // F2, F3
    void navigatorClick();
    // Produtos.
    void edtprocurarChange(const QString& text);
    void openPriceForm();
    // Contacts.
    void btnincluircontatoClick();
    void btnalterarcontatoClick();
    void btnexcluircontatoClick();

protected:
    CustomerRegister(Variant variant, QWidget* parent);
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Dataset& customer() const;
    bool reco() const { return variant_ == Variant::Reco; }
    bool editing() const;
    void buildPrincipal();
    void buildMovimentacao();
    void buildProdutos();
    void buildContacts(QWidget* page);
    void setButtonsEnabled(bool enabled);
    void setDataGroupEnabled(bool enabled);
    void setContactBoxesEnabled(bool enabled);
    void browsing();
    void startNewCustomer(int code, bool presetTerms);
    void editFound();
    bool amountsAccepted();
    bool cityAgrees(DBLookupComboBox* box, const QString& cityColumn, const QString& stateColumn);
    void save();
    void rereadPhoto();
    void showFirstPage();
    void focusChanged(QWidget* old, QWidget* now);

    Variant variant_;
    DataSource* source_;
    DataSource* contacts_;
    // Code offered by "&Incluir": saved under the next free code instead
    // unless the operator typed another.
    int offeredCode_ = 0;
    bool savingOnPageChange_ = false;
};

class TFrmClientes1 : public CustomerRegister {
    Q_OBJECT
public:
    explicit TFrmClientes1(QWidget* parent = nullptr);
};

class TFrmClientes : public CustomerRegister {
    Q_OBJECT
public:
    explicit TFrmClientes(QWidget* parent = nullptr);
};
