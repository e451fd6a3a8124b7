#pragma once
// The quote screens of the resellers (Tfrmorcares) and of the furniture
// shops (Tfrmorcares3), "Orçamentos e Pedidos": one operator writes one
// sales document at a time, a quote that may later become an order. One
// implementation; what sets the two apart is their QuotePolicy.

#include "platform/text/currency.h"
#include "platform/ui/form.h"
#include "sales/orders/quotevariant.h"

#include <QDate>
#include <QHash>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

class DataSource;
struct PageModel;
struct QuotePrintData;
class Dataset;
class DBEdit;
class DBGrid;
class DBLookupComboBox;
class DBMemo;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;
class AmountEdit;
class QDateEdit;
struct Instalment;

// Local Tag values besides the shared ones.
enum QuoteScreenTag : int { TagBloqueado = 50, TagFinalizando = 95 };

class QuoteScreen : public Form {
    Q_OBJECT
public:
    QuoteScreen(const QuotePolicy& policy, QWidget* parent);
    ~QuoteScreen() override;

    const QuotePolicy& policy() const { return policy_; }

    // Header.
    DBLookupComboBox *dblempresa, *dblvendedor;
    DBEdit *dbecliente, *dbenome;
    QPushButton *BitBtn1, *BitBtn2;
    // Line.
    QLineEdit* editbar;
    DBEdit* descricao;  // the line's description (reseller: DBEdit8)
    QLineEdit *dbeqtd, *dbeunit, *dbetot;
    QLineEdit *DBEdit5, *DBEdit6, *DBEdit7, *DBEdit8, *DBEdit9, *DBEdit16, *DBEdit21, *DBEdit22;
    DBGrid* dbgitens;
    QLabel *Label14, *Label25, *Label40, *label30, *lblitens;
    AmountEdit *CurrencyEdit1, *CurrencyEdit2;
    QLineEdit *dbedesconto, *Edit1, *Edit2, *editpar;
    DBMemo *DBMemo2, *DBRichEdit1;
    DBLookupComboBox* dblfin;
    // "Forma da Entrada" (furniture screen): the form the down payment is
    // received in; none on the reseller screen.
    DBLookupComboBox* downPaymentForm = nullptr;
    QGroupBox* GroupBox3;
    // Payment panel.
    QLineEdit* Edit3;  // days between instalments (reseller)
    QDateEdit* JvDateEdit2;
    DBGrid* DBGrid3;
    DBEdit *DBEVENCIMENTO, *DBEVALOR, *DBEdit20;
    QPushButton *BTNINCLUIR, *btnalterar, *btnexcluir;
    QLabel* Label31;
    QWidget *Panel4, *Panel6, *Panel7;
    DBGrid *DBGrid1, *DBGrid2;
    QCheckBox* CheckBox1;
    QPushButton *btngravar, *btnpedido, *BitBtn3, *BitBtn5, *btnsair, *btnprocurar, *btnexcluit;
    QStatusBar* StatusBar1;
    // The form's own datasets.
    Dataset *tblformas, *tblcondic, *tblvencidos, *tblprecos;

    // Screen state.
    Currency TotalItens, TotalItem, PrecoProduto, ValorFinanciado;
    QString DescricaoProduto, UnidadeProduto, ProdutoEscolhido;
    int ProximoItem = 0, ItensNovos = 0, DocumentoNovo = 0, EnderecoDoPedido = 0, ModoBuscaItem = 0;
    int ImpressoraPedido = 1;
    QDate DataDocumento;
    int NumeroImpressao = 0, EmpresaImpressao = 0;
    Currency SaldoAPagar, TotalPagamentos;
    // What the prints read: the order number drawn at the closing (0 after a
    // quote is saved), and the lines the closing prepares for them (the
    // instalments' due dates).
    int PedidoImpressao = 0;
    QStringList memo1;

    void FormShow() override;
    void FormActivate() override;
    bool FormCloseQuery() override;
    void FormClose(CloseAction& action) override;
    bool FormKeyDown(QKeyEvent& event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    // Document (company field, recall, give up).
    void dblempresaEnter();
    void dblempresaExit(QWidget* towards);
    void btnprocurarClick();
    void CarregaDocumento();
    void BitBtn3Click();
    // "&Desistir" pressed: the document begun here and never saved goes
    // first (asked when something was typed), then the screen is emptied.
    void desistirPressed();
    void BitBtn5Click();
    void btnsairClick();
    void LimpaCampos();
    void HabilitaItens();
    void DesabilitaItens();
    // Items.
    void LocalizaProduto();
    void editbarEnter();
    void editbarExit(QWidget* towards);
    void BitBtn1Click();
    void dbeqtdEnter();
    void dbeqtdExit(QWidget* towards);
    void dbeunitEnter();
    void dbeunitExit();
    void dbetotExit();
    void DBEdit6Exit();
    void DBEdit7Exit();
    void DBEdit8Exit();
    void showLastPrices();
    void lastPriceChosen(bool take);
    void complementPanel();
    void editLine(QWidget* focus);
    void deleteLine();  // Del and "&Excluir Item"
    void nextLineOfProduct();
    // Client.
    void dbeclienteEnter();
    void dbeclienteExit(QWidget* towards);
    void BitBtn2Click();
    void dbeclienteDblClick();
    void dbenomeExit(QWidget* towards);
    void addressPanel();
    void addressPanelLeft(QWidget* towards);
    // Totals.
    void closingStep();
    void CurrencyEdit2Exit(QWidget* towards);
    void dbedescontoExit(QWidget* towards);
    void DBEdit5Exit(QWidget* towards);
    void DBEdit16Enter();
    void DBEdit16Exit();
    void DBEdit21Enter();
    void DBEdit21Exit(QWidget* towards);
    void DBEdit22Exit();
    bool downPaymentRefused();
    // Payments.
    void GroupBox3Enter();
    void dblfinEnter();
    void dblfinExit();
    void editparExit();
    void btnincluirClick();
    void btnalterarClick();
    void btnexcluirClick();
    void dtspagamentoDataChange();
    void SomaPagamentos();
    bool GeraParcelas();
    // Closing.
    void btnpedidoClick();
    std::optional<int> takenDownPaymentForm();
    void btngravarClick();
    // Prints of the closing and of the saving.
    void ImprimePedido();  // the order, after the closing's commit
    void printQuote();  // the quote, after "&Orçam." saves it
    void GeraCarne();  // the furniture booklet
    // The order on its print form or the dot-matrix printer.
    void ImprimeFormulario();
    // The boletos of the order's receivables (resellers).
    void ImprimeBoletos();
    // The booklet on the receipt roll (resellers).
    void GeraCarneBobina();
    // The send button of the order forms' preview.
    void RLPreviewSetup1Send(const PageModel& pages);
    // Lines as a text job on the default printer; "Erro ao imprimir" when it fails.
    static void ImprimeTexto(const QStringList& lines);

private:
    // A document this screen began and never saved goes when it is given up:
    // at once while nothing was typed in it, after one question when
    // something was. False when the operator keeps it.
    bool mayGiveUpDocument();
    Dataset& orca() const;
    Dataset& itens() const;
    int company() const;
    bool privileged() const;
    void build();
    QWidget* buildHeader();
    QWidget* buildLine();
    QWidget* buildTotals();
    QWidget* buildButtons();
    void buildPanels();
    void wireFocus();
    void focusMoved(QWidget* from, QWidget* to);
    void onEnter(QWidget* control, std::function<void()> handler);
    void onExit(QWidget* control, std::function<void(QWidget*)> handler);
    bool handleKey(QWidget* focus, QKeyEvent& event);
    void showTotal(Currency total);
    void showQuantities();
    void openDocument(int company, int number);
    void lockDocument(bool runDesistir);
    void openFinanceConditions();
    void addLine();
    void searchLine();
    void resolveCurrentProduct();
    void refreshHeaderTotals();
    void loadClient(int code);
    void copyClientAddress();
    void cancelPending(Dataset& dataset);
    // Prints.
    QuotePrintData printData() const;
    void printRoll(const QuotePrintData& d);
    void printRd(const QuotePrintData& d, int pageLines, bool quote);
    void openPrintForm(const QString& className);
    Dataset& instalments() const;
    QWidget* buildPaymentPanel(QWidget* parent);
    void reloadInstalments();
    std::optional<std::vector<Instalment>> panelInstalments();
    void loadCondition();
    void deleteAllPayments();
    Currency amountDue() const;
    void takeAmountOnAccount();
    bool hasPlan() const;
    bool planRefused(const std::vector<Instalment>& plan);
    bool paymentKey(QKeyEvent& event);
    bool closingRefused();

    const QuotePolicy& policy_;
    Currency linesTotal_, linesBase_;  // the lines' totals as the closing step last read them
    DataSource *dtsorca, *dtsitensorca, *dtsempresa, *dtsvendedor, *dtscidade, *dtsformas, *dtsvencidos, *dtsprecos;
    QHash<QWidget*, std::function<void()>> enterHandlers_;
    QHash<QWidget*, std::function<void(QWidget*)>> exitHandlers_;
    QWidget* passingThrough_ = nullptr;
    // The document is being given up: no box left acts.
    bool givingUp_ = false;
    bool firstActivation_ = false;
};
