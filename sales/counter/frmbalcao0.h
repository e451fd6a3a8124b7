#pragma once
// Tfrmbalcao0: the default point-of-sale screen ("Vendas no Balcão"). The
// operator scans or types codes; one sales document (an ORCAMENTO header
// with its ITENSORCA items) is open at a time until it is paid or dropped.

#include "app/documenthold.h"
#include "platform/text/currency.h"
#include "platform/ui/form.h"
#include "sales/counter/balcaosettings.h"
#include "sales/counter/counterholds.h"
#include "sales/counter/countervariant.h"
#include "sales/counter/instalmentschedule.h"
#include "sales/counter/itemamounts.h"
#include "sales/counter/itemcode.h"
#include "sales/counter/itemsums.h"
#include "sales/counter/panelcontrols.h"
#include "sales/counter/recalledorder.h"

#include <QStringList>
#include <optional>

class AmountEdit;
class DataSource;
class Dataset;
class DBEdit;
class DBGrid;
class QCheckBox;
class QDateEdit;
class QGridLayout;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;
class QVBoxLayout;
class QWidget;
struct OrderPrintData;
struct InstalmentRowEditors;
struct PaymentPanelControls;
struct SaleClosingInput;
struct PageModel;
class UserControl;

class Tfrmbalcao0 : public Form, public PaymentPanelFields, public InstalmentPanelControls {
    Q_OBJECT
public:
    explicit Tfrmbalcao0(QWidget* parent = nullptr);
    ~Tfrmbalcao0() override;

    const CounterVariant& variant() const { return variant_; }

    // The user-control pack of the main window; its current user and the
    // supervisor checks.
    UserControl* userControl = nullptr;

    // Header.
    QLabel *label1, *label40;
    // Entry column.
    QLineEdit* editbar;
    DBEdit *dbeqtd, *dbeunit, *DBEdit1, *DBEdit2, *dbetot;
    QLabel *Label12, *Label23, *st2, *st3;
    QLabel* lblproduto;  // the name of the product being sold, over Label23
    QCheckBox *CheckBox1, *jva4;
    // Items and customer line.
    DBGrid* dbgitens;
    QLineEdit* Edit5;
    QLabel *saldo1, *stcusto;
    // Footer.
    QLabel *lblitens, *lblrecebido, *lbltroco, *lbltotal, *lbldesc, *lblbal;
    QPushButton *btndesistir, *btnprocurar, *BitBtn300, *BitBtn4, *btncondicionais, *BitBtn301, *BitBtn3, *btnsair;
    // Payment panel: customer, salesperson, observations, form, discount,
    // received (the shared fields inherited), and its own.
    QWidget* Panel5;
    QLabel* saldo;
    AmountEdit* CurrencyEdit1;
    DBGrid *DBGrid2, *DBGrid3;
    QPushButton* SpeedButton1;
    // Instalment panel (its controls inherited).
    QWidget* Panel2;
    // The instalment panel of a counter with payment conditions:
    // "Valor da Entrada" (ORC_VPROPRIO) and "Valor das Parcelas".
    DBEdit* DBEdit3 = nullptr;
    AmountEdit* editpar = nullptr;
    // "Forma da Entrada": the form the down payment is taken in, and its name.
    QLineEdit* downPaymentForm = nullptr;
    QLabel* downPaymentFormName = nullptr;
    // Discount password, item deletion password, description, scale.
    QWidget *Panel1, *Panel10, *Panel3, *Panel7;
    QLineEdit *Edit1, *Edit10;
    DBEdit* DBEdit5;
    QTimer* Timer1;

    // The screen's own datasets.
    Dataset *tblformas, *tbltotitens, *tbltotitensp, *tblsomaitens, *tblpromocao, *tblsaldo;

    void FormShow() override;
    void FormActivate() override;
    bool FormKeyDown(QKeyEvent& event) override;
    bool FormCloseQuery() override;
    void FormClose(CloseAction& action) override;

    void Timer1Timer();
    void editbarEnter();
    // `next`: the control the focus went to.
    void editbarExit(QWidget* next);
    void editbarChange();
    void dbeqtdEnter();
    void dbeqtdExit(QWidget* next);
    void dbeunitEnter();
    // False: the typed unit price is refused and the focus is back in it.
    bool dbeunitExit();
    void DBEdit1Exit();
    void dbetotEnter();
    void dbgitensEnter();
    void dbgitensDblClick();
    void Panel3Exit();
    void Edit10Enter();
    void Edit10Exit();
    void Edit10KeyPress();
    void btnprocurarClick();
    void btncondicionaisClick();
    void btnsairClick();

    // Payment panel.
    void Edit9Exit();
    void Edit4Exit();
    void edit3Exit(QWidget* next);
    bool ValidaFormaPagamento();
    void DBGrid3CellClick();
    void jvdescontoEnter();
    void jvdescontoExit();
    void jvperdesExit();
    void recebidoExit(QWidget* next);
    void Edit1Enter();
    void Edit1Exit();
    void Edit1KeyPress();
    void SpeedButton1Click();
    void saldoDblClick();
    void saldo1DblClick();
    // Instalment panel.
    void btparcelaClick();
    void ParcelasPorForma();
    void GroupBox3Enter();
    void JvDateEdit2Enter();
    void JvDateEdit2Exit(QWidget* next);
    void DBGrid1Return();
    void BTNINCLUIRClick();
    void btnalterarClick();
    void btnexcluirClick();
    // Payment conditions and card payments (the pharmacy's payment).
    void DBEdit3Exit();
    void downPaymentFormExit(QWidget* next);
    void editparExit(QWidget* next);
    void DBGrid2Delete();
    // The condition of the payment form last confirmed (tblcondic).
    ConditionTerms Condicao;
    // Closing and the ways out of a sale.
    void FechaVenda();
    virtual void btndesistirClick();
    void BitBtn300Click();
    void BitBtn301Click();
    // The order print of the closed sale: A4 preview, text order, ticket or
    // receipt; a failing printer throws with its reason.
    virtual void impedido();
    // One receipt to the receipt printer, its voucher and the paper cut.
    void impedido2(OrderPrintData& sale);
    void RLPreviewSetup1Send(const PageModel& pages);
    void BitBtn3Click();  // "&Gaveta": opens the cash drawer
    void BitBtn4Click();  // "&Troca": the exchange voucher

    // `comandaTab`: the document is the customer's new comanda tab.
    void NovoDocumento(bool comandaTab = false);
    // Answers false when the reopening was refused (and told); no document
    // is open then. `customersTab`: the document is the open tab of the
    // customer whose code is typed (comanda mode), not NumeroOrcamento.
    bool AbreDocumento(bool customersTab = false);
    void GravaItem();
    void ExcluiItem();
    void AtualizaRestante();
    void LiberaBotoes();
    void TravaBotoes();
    void LimpaCampos();

    const BalcaoSettings& settings() const { return settings_; }
    // A recalled closed order whose reopening waits for the closing of the
    // sale (0 when none): the closing runs CounterDocuments::applyReopening
    // in its transaction; dropping the sale leaves the order as it was.
    int pendingReopening() const { return recalledOrder_.number(); }

    // Working values of the sale in progress.
    Currency QuantidadePendente, ValorPendente, QuantidadeDigitada, PrecoUnitario, PrecoAtacado, QuantidadeAtacado,
        PrecoLista, TotalItem, TotalVenda;
    Currency TotalRecebido, Restante, Troco, TotalAPagar;
    QStringList ObservacoesVenda;
    int NumeroPedido = 0;
    QDate DataBaseParcelas;
    int SequenciaItem = 1, EditandoItem = 0, PrimeiroItem = 0;
    QString ResolverItem, DocumentoConsumidor, NomeVendedor, UnidadeProduto;

protected:
    // A counter that varies the default one by `variant`.
    Tfrmbalcao0(const CounterVariant& variant, QWidget* parent);

    // Starts the item of the product just resolved (in dmvend->tblproduto).
    virtual void itemStart(const ResolvedCode& resolved);
    // Before a recalled document is reopened: false stops the recall.
    virtual bool releaseRecalledPayments() { return true; }
    // ORC_TIPO of a new document.
    virtual QString newDocumentType() const { return QStringLiteral("O"); }
    // The screen back to no document after a sale is dropped.
    void resetAfterAbandon();
    // The document given up off the screen: no number, items or total.
    void leaveDocument();
    void onDeleteKey();
    void reopenItems();
    void refreshTotals();
    void keepDocumentTotal();
    void showTotals();
    void showItemCount();
    // st3: `stock` of `product`, or (showStoredStock) its stock as stored now.
    void showStock(int product, Currency stock);
    void showStoredStock();
    void forgetShownStock();
    // Label23: the pending quantity or value.
    void clearPendingDisplay();
    // lblproduto: the name of the product last found, until the sale ends.
    void showProductName(const QString& name);
    void dropRecalledOrder();
    // A closed order recalled goes back to its rows as it was closed (a tab
    // stays as it stands).
    void leaveRecalledOrder();
    // Whether the document on the screen is still held as the screen took
    // it; otherwise the screen lets go of it without writing.
    bool documentStillOurs();
    bool hasItems() const;
    void dropUnconfirmedItem();
    void dropPendingItem();
    // The closed sale as its prints read it.
    OrderPrintData printData() const;

    // Where variants add their own controls.
    QVBoxLayout* itemsColumn_ = nullptr;
    QGridLayout* indicators_ = nullptr;
    QHBoxLayout* buttonRow_ = nullptr;
    QLabel* hints_ = nullptr;

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Runs the enter or exit handler of `control`; `next`: where the focus went.
    void focusMoved(QWidget* control, bool in, QWidget* next);
    void buildHeader(QWidget* parent);
    QWidget* buildEntryColumn();
    QWidget* buildFooter();
    QWidget* buildButtonBar();
    void showKeyHints(bool shown);
    // Label12 back to its key hints, once a closing is over.
    void restoreKeyHintText();
    void buildPanels();
    void buildPaymentPanel();
    void buildInstalmentPanel();
    bool paymentKey(QKeyEvent& event);
    bool paymentFocus(QObject* watched, bool in, QWidget* next);
    PaymentPanelControls paymentControls() const;
    void customerStep();
    void setPaymentForm(const QString& code);  // showPaymentForm on this screen's box and list
    void pickCustomerForForm();
    void creditChecks();
    void showAmountToPay();
    void replanForAmountToPay();
    bool finishPayment();
    void resetAfterSale();
    void reopenInstalments();
    void buildConditionFields(QGridLayout* plan);
    void selectCondition();
    void applyAutomaticDiscount();
    void conditionCreditChecks();
    void conditionCustomerChecks();
    bool authoriseCard(int order);
    int openCardWindow(int mode);
    void conditionPlanClick();
    // The down payment's form typed, when there is a down payment; a form it
    // cannot be taken in is told and the field takes the focus back.
    // Answers false then.
    bool takeDownPaymentForm(std::optional<PaymentFormTerms>& form);
    void conditionClosing(SaleClosingInput& input);
    void printBySonota();
    bool quoteModelTicked() const;
    bool closeQueryRemovesNewSale();
    void showInstalmentsTotal();
    void openCustomerAccount(int customer, QWidget* focusAfter);
    void loadShiftSalesperson();
    void loadShift();
    void repostRecalledItems();
    int takeItemNumber();
    bool onAccount() const;

    bool codeFieldKey(QKeyEvent& event);
    void identifyCustomer();
    void concludeSaleKey();
    void pendingQuantityKey();
    void saleByValueKey();
    void recallByNumber();
    // False when refused (and told): the payment panel stays closed.
    bool startPayment(bool customerFirst);
    void closeComanda();
    void removeOpenDocument();
    void searchDocuments(const QString& browser);
    void openProductLookup(const QString& initialText);
    bool escape();

    void applyWholesale(Currency quantity);
    void readPriceAndQuantity();
    void quantityStepOnRow();
    void postAutomatically();
    void loadCustomer(int code);
    void openHeader(int number, bool uncancelledOnly = false);
    void copyCustomerToHeader();
    void showCustomer();
    void clearPending();
    void activateTagDocumento();
    // Takes the document whose header is open; false when another terminal
    // holds it (told), and then no document is open.
    bool holdDocument();
    // A closed order taken up: the reversal asked (`question`); declined, the
    // screen has no document open.
    void confirmReversal(const QString& question);
    // A sale of this terminal cut off before its closing is offered back.
    void offerCutOffSale();
    // Before the payment is written: the document is still the screen's (told
    // and let go of otherwise).
    bool documentStillHeld();
    // The document is no longer the screen's to write: it leaves the screen
    // as it is stored, nothing written for it.
    void letGoOfDocument();
    bool productCodeAutomatic() const;
    QString groupValue(const QString& field) const;
    std::optional<Promotion> todaysPromotion(int product);

    const CounterVariant variant_;
    BalcaoSettings settings_;
    RecalledOrder recalledOrder_;
    // The document on the screen, held against other terminals.
    DocumentHold hold_;
    bool closingCutOff_ = false;  // the last closing refused could not reach the server
    bool documentGone_ = false;  // the last closing refused: another terminal took or closed the sale
    RecordedLines recordedLines_;
    Currency salespersonRate_;
    bool promotionTaken_ = false;
    std::optional<Promotion> itemPromotion_;  // today's promotion of the item being entered
    // The items' sums as last read for document sumsDocument_ (-1: none),
    // followed through the items posted since; re-reading the items drops them.
    ItemSums itemSums_;
    int sumsDocument_ = -1;
    int stockProduct_ = 0;  // the product whose stock st3 shows (0: none)
    bool postingItem_ = false;  // GravaItem's own post, which the sums follow
    DataSource* itens_;
    QWidget* entered_ = nullptr;  // the control whose enter handler ran last
};
