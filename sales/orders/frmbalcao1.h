#pragma once
// "Orçamentos e Pedidos" of the shops that sell by keyboard (store types
// beginning "COMPA"): one code field builds a document item by item; the
// finalisation takes the payment form, discount, customer, salesperson, down
// payment and instalments; the document ends as a quote or as an order,
// which numbers it, writes its receivables and writes its stock off. A
// confirmed order loaded again may be reversed into a quote.

#include "platform/text/currency.h"
#include "platform/ui/form.h"

#include <QString>

class AmountEdit;
class DataSource;
class Dataset;
class DBEdit;
class DBGrid;
class DBLookupComboBox;
class DBMemo;
class OrderNotCovered;
class QGroupBox;
class QLabel;
class QLineEdit;
class UserControl;
class QPushButton;
class QStatusBar;
class QTimer;
struct Balcao1PrintData;
struct PageModel;
struct ReportMailPresets;

// A discount authorisation waits for the supervisor's password.
inline constexpr int TagDescontoPendente = 251;

class Tfrmbalcao1 : public Form {
    Q_OBJECT
public:
    explicit Tfrmbalcao1(QWidget* parent = nullptr);
    ~Tfrmbalcao1() override;

    // Header.
    QLabel *label1, *label40, *Label23, *Label24, *Label25, *Label15;
    // Item entry.
    QLineEdit* editbar;
    DBEdit *dbeqtd, *dbeunit, *DBEdit1, *DBEdit2, *dbetot;
    DBGrid* dbgitens;
    QLabel *lbltotal, *lbldesc, *lblrecebido, *lbltroco;
    // Finalisation.
    QGroupBox* GroupBox6;
    DBLookupComboBox *dblfin, *dblvendedor;
    AmountEdit* CurrencyEdit2;
    DBEdit *dbedesconto, *dbecliente, *dbenome, *dbetelefone, *DBEdit22;
    QPushButton* bitbtn2;
    QLabel* entradaCaption;
    // Observations and instalments.
    QWidget* Panel1;
    DBMemo* DBMemo2;
    QGroupBox* GroupBox3;
    QLineEdit *Edit1, *Edit2, *editpar;
    DBGrid* DBGrid3;
    DBEdit *DBEVENCIMENTO, *DBEVALOR, *DBEdit20, *DBEdit3, *DBEdit4, *DBEdit5;
    DBLookupComboBox* dblforma;
    QPushButton *BTNINCLUIR, *btnalterar, *btnexcluir;
    // Supervisor password and received amount.
    QWidget *Panel7, *Panel5;
    QLineEdit* Edit3;
    // Who is working and the supervisor check; the main window's.
    UserControl* userControl = nullptr;
    AmountEdit* recebido;
    QPushButton *btngravar, *btnpedido, *BitBtn3, *btnprocurar, *BitBtn1, *btnsair;
    QStatusBar* StatusBar1;
    QTimer* Timer1;
    Dataset* tblformas;

    // Screen state.
    int ProximoItem = 0;
    bool DocumentoNovo = false;  // made here, neither saved nor confirmed
    int NovoDocumento = 0;  // 1 until the payment form is left, then 2
    bool PainelMostrado = false, UltimaTeclaF1 = false;
    bool BuscaPorCliente = false;
    Currency QuantidadePredefinida;
    Currency DescontoAnterior, FinanciadoAnterior, ValorTrabalho, TotalItens, TotalBruto;
    int PedidoImpressao = 0, NumeroImpressao = 0;
    Currency ValorRecebido, Troco;
    Currency ValorAPagar;  // the order's amount to pay while its cash is received
    QString Operador;

    void FormShow() override;
    void FormActivate() override;
    bool FormCloseQuery() override;
    void FormClose(CloseAction& action) override;
    bool FormKeyDown(QKeyEvent& event) override;

    void Timer1Timer();
    void editbarEnter();
    void editbarExit(QWidget* towards);
    void dbeqtdEnter();
    bool dbeqtdExit();
    // False: the typed unit price or discount is refused and the focus is back in it.
    bool dbeunitExit();
    bool DBEdit1Exit();
    void DBEdit2Exit();
    void dbetotEnter();
    void deleteItem();
    void LimpaCampos();
    void BitBtn3Click();
    void BitBtn1Click();
    void btnsairClick();
    void MostraCustoCodificado(Currency cost);

    // Finalisation.
    void finalisation();
    void dblfinEnter();
    void dblfinExit();
    void dbeclienteExit(QWidget* towards);
    void bitbtn2Click();
    void CurrencyEdit2Exit();
    void dbedescontoEnter();
    void dbedescontoExit();
    void Edit3Exit();
    void DBEdit22Enter();
    void DBEdit22Exit();
    void showPanel1(int left);
    void editparExit();
    void GroupBox3Enter();
    // The instalments typed one by one.
    void BTNINCLUIRClick();
    void btnalterarClick();
    void btnexcluirClick();
    bool DBGrid3KeyPress(int key);
    void RecalculaTotais();
    void GeraParcelas();
    Currency SomaPagamentos() const;

    // Ends and loads.
    void btngravarClick();
    void btnpedidoClick();
    void quickOrder();
    bool ConfirmaPedido();
    void recebidoExit();
    void askReceivedAmount();
    void btnprocurarClick();
    void loadByCustomer();
    void CarregaDocumento();

    // Prints.
    void ImprimeOrcamento();
    void ImprimePedido();
    Balcao1PrintData printData() const;
    // The send action of the A4 preview: the quote as PDF in temp, by e-mail.
    void RLPreviewSetup1Send(const PageModel& pages);
    // The e-mail presets and the PDF of the quote in temp, before sending.
    ReportMailPresets prepareQuoteMail(const PageModel& pages);

private:
    void buildControls();
    void buildPanels();
    QWidget* buildTypedInstalments();
    void editTypedInstalment(bool editing);
    void focusChanged(QWidget* old, QWidget* now);
    Dataset& orca() const;
    Dataset& itens() const;
    bool hasDocument() const;
    int itemCount() const;
    bool itemLimitReachedNow() const;
    void abandonEdits();
    void setHeader(const QString& field, const QVariant& value);
    void postHeader();
    void newDocument();
    void resolveCode();
    void postItem();
    void showTotals();
    void documentTotals();
    void openConditions();
    void loadCustomer(int code);
    bool customerHasDocument() const;
    bool discardUnsaved();
    void resetAfterOrder();
    bool hasInstalments() const;
    bool orderCovered();
    void refuseUncovered(const OrderNotCovered& refused);
    void askSupervisorPassword();
    void loadDocument(bool byCustomer);
    void reverseOrder();
    void printAs(int tipo);

    QWidget* lastFocus_ = nullptr;
    QWidget* passingThrough_ = nullptr;
    DataSource *dtsorca, *dtsitensorca, *dtsformas, *dtsvendedor, *dtspagamento;
    bool firstActivation_ = false;
    bool resolvePending_ = false;
};
