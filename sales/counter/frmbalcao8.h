#pragma once
// Tfrmbalcao8 ("Vendas no Balcão"): the point-of-sale screen of weighing
// shops. Items come from the keyboard, a bar-code scanner, scale labels and
// the serial scale, into one ORCAMENTO document of company 1 at a time.

#include "app/documenthold.h"
#include "sales/counter/counterholds.h"
#include "platform/text/currency.h"
#include "platform/ui/form.h"
#include "sales/counter/buscaitem.h"
#include "sales/counter/panelcontrols.h"
#include "sales/counter/recalledorder.h"
#include "sales/counter/weighingsettings.h"

#include <QPointer>
#include <functional>
#include <QStringList>

class AmountEdit;
struct InstalmentRowEditors;
struct PaymentPanelControls;
struct OrderPrintData;
class Dataset;
class DataSource;
class DBEdit;
class DBGrid;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;
class TZEDuBAL;
class UserControl;

class Tfrmbalcao8 : public Form, public PaymentPanelFields, public InstalmentPanelControls {
    Q_OBJECT
public:
    explicit Tfrmbalcao8(QWidget* parent = nullptr);
    ~Tfrmbalcao8() override;

    // The user-control pack of the main window; its current user and the
    // supervisor checks.
    UserControl* userControl = nullptr;

    QLabel *Panel3, *label1, *label40, *Label23, *st, *stcusto, *saldo1, *lblbal, *stbal;
    QLabel *lbltotal, *lbldesc, *lblrecebido, *lbltroco, *lblitens, *Label16;
    QLineEdit *editbar, *Edit5;
    DBEdit *dbeqtd, *dbeunit, *DBEdit1, *DBEdit2, *dbetot;
    DBGrid* dbgitens;
    QCheckBox* CheckBox1;
    QPushButton *BitBtn2, *btnprocurar, *BitBtn1, *BitBtn301, *BitBtn3, *btnsair;
    QFrame *jvpanel1, *Panel5, *Panel2, *Panel7, *Panel10, *Panel1;
    QLineEdit *Edit10, *Edit1;
    AmountEdit* CurrencyEdit1;

    // Payment panel (Panel5): the shared fields inherited, and its own.
    QLabel* saldo;
    DBGrid *DBGrid3, *DBGrid2;
    QPushButton* SpeedButton1;
    // Instalment panel (Panel2): its controls inherited.
    QComboBox *cmbBalanca, *cmbPortaSerial, *cmbBaudRate, *cmbDataBits, *cmbParity, *cmbStopBits, *cmbHandShaking;
    QPushButton *BitBtn5, *BitBtn6;
    QTimer* Timer1;
    TZEDuBAL *ZEDuBAL1, *ZEDuBAL2;
    Dataset* tblformas;  // its current row is the payment form chosen

    void FormShow() override;
    void FormActivate() override;
    bool FormKeyDown(QKeyEvent& event) override;
    bool FormCloseQuery() override;
    void FormClose(CloseAction& action) override;

    void LiberaBotoes();
    void TravaBotoes();
    void LimpaCampos();
    void btnsairClick();
    void BitBtn2Click();
    void Timer1Timer();
    void Edit1Enter();
    void Edit1Exit();
    void Edit1KeyPress();

    // Item entry.
    void BuscaItem();
    void editbarEnter();
    void editbarExit();
    void editbarChange();
    void dbgitensDblClick();
    void procuraProduto(const QString& preset);  // F5 and the description search

    // Scales.
    void ZEDuBAL1LePeso(Currency weight, const QByteArray& answer);
    void ZEDuBAL2LePeso(Currency weight, const QByteArray& answer);
    void dbeqtdEnter();
    void BitBtn5Click();
    void BitBtn6Click();
    void lblbalDblClick();
    bool weighing() const;

    // Items.
    void GravaItem();
    void ExcluiItem();
    void dbeqtdExit();
    void dbeunitEnter();
    // False: the typed unit price is refused and the focus is back in it.
    bool dbeunitExit();
    void DBEdit1Exit();
    void dbetotEnter();
    void dbetotExit();
    void dbgitensEnter();
    void Edit10Enter();
    void Edit10Exit();
    void Edit10KeyPress();
    void deleteItemKey();  // Delete in the empty item field or the grid

    // Document.
    // `comandaTab`: the document is the customer's new comanda tab.
    void IniciaDocumento(bool comandaTab = false);
    void btnprocurarClick();
    void identifyCustomer();  // F2 in the item field
    // Answers false when the reopening was refused (and told); no document
    // is open then. `customersTab`: the document is the open tab of the
    // customer whose code is typed (comanda mode), not NumeroOrcamento.
    bool RecuperaDocumento(bool customersTab = false);
    bool reopenRecalled(const std::function<void()>& reopen);
    void abandonDocument();  // Ctrl+End
    // The document given up off the screen: no number, items or total.
    void leaveDocument();

    // Payment panel.
    void Concluir();  // F9
    void Finalizar();  // F11
    void AtualizaRecebido();
    bool LocalizaFormaPagamento();
    // The payment form shown in "Forma Pagto" is the one recorded and planned:
    // the list moves to it. An unknown one is told, and answers false.
    bool takeShownForm();
    void Edit9Exit();
    void Edit4Exit();
    void edit3Exit(QWidget* next);
    void jvdescontoEnter();
    void jvdescontoExit(QWidget* next);
    void jvperdesExit();
    void recebidoExit(QWidget* next);
    void DBGrid3CellClick();
    void SpeedButton1Click();
    void saldoDblClick();
    void saldo1DblClick();
    void BitBtn301Click();
    void BitBtn1Click();
    void BitBtn3Click();

    // Instalment panel.
    void btparcelaClick();
    void GroupBox3Enter();
    void JvDateEdit2Enter();
    void JvDateEdit2Exit(QWidget* next);
    void DBGrid1Return();
    void BTNINCLUIRClick();
    void btnalterarClick();
    void btnexcluirClick();

    // Closing.
    void FechaVenda();
    virtual void impedido();

    // The sale's amounts as the payment panel keeps them.
    Currency TotalRecebido, Restante, Troco, TotalAPagar;
    int NumeroPedido = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool handleKey(QKeyEvent& event);
    void buildControls();
    void buildScalePanel();
    void focusChanged(QWidget* old, QWidget* now);
    void refreshTotals();
    void showItemTotals(Currency total, Currency discount, Currency quantity);
    void setUpScales();
    void applyScaleConfig();
    // Answers why the scale could not be activated; empty when it was.
    QString activateScale();
    void finishWeighing();
    void stopWeighing();
    void postWhenPriced();
    void prepareItem();
    void automaticLabelItem();
    void applySecondPrice();
    Currency typedQuantity() const;
    Currency typedUnitPrice() const;
    Dataset& items() const;
    Dataset& product() const;
    QString productText(const QString& column) const;
    bool documentOpen() const;
    bool hasFocus(QWidget* control) const;
    bool panelsVisible() const;
    void buildPaymentPanel();
    void buildInstalmentPanel();
    bool paymentExit(QWidget* old, QWidget* now);
    bool paymentEnter(QWidget* now);
    bool paymentKey(QKeyEvent& event);
    void openPayment(int left);
    bool recalledOrderMayBePaid();
    // The closing refused: the sale is paid again from what the recalled
    // order kept.
    void payAgain();
    // Before the payment is written: the document is still the screen's
    // (told and let go of otherwise, nothing written for it).
    bool documentStillHeld();
    void letGoOfDocument();
    // Whether the document is still held as the screen took it; another
    // terminal's is neither written nor put back.
    bool documentStillOurs();
    // The screen back to no document after a sale is given up or let go.
    void resetAfterAbandon();
    void loadShift();
    PaymentPanelControls paymentControls() const;
    void customerStep();
    void pickCustomerForForm();
    bool creditChecks();
    void showAmountToPay();
    void finishPayment();
    void resetAfterSale();
    void openCustomerAccount(int code, QWidget* focusAfter, bool captioned);
    void reopenInstalments();
    void showInstalmentsTotal();
    void ParcelasPorForma();
    OrderPrintData printData() const;
    void printText(bool fullPage);
    void activateChosenDocument();
    // Opens document NumeroOrcamento of company 1 in the data module's
    // header; with `uncancelledOnly` a document given up is not found.
    void openHeader(bool uncancelledOnly = false);
    void loadCustomer(int code);
    bool onAccount() const;
    Currency itemsTotal() const;

    DataSource *dtsitens, *dts;
    WeighingSettings settings_;
    ItemSearch found_;
    QString NomeOperador;
    Currency salespersonRate_;  // FUN_COMISSAO of the salesperson the items pay
    QString TextoCpfCnpj;
    Currency TotalItens;
    int ProximoItem = 0;
    Currency QuantidadeEtiqueta;
    bool entryPending_ = false;
    Currency unitPrice_, listPrice_, itemAmount_;
    int firstItem_ = 0;
    bool reopenedItem_ = false;
    QString PesarItem = QStringLiteral("N");
    Currency PesoLido;
    bool weighingCancelled_ = false;
    QTimer* weighingTimer_;
    QPointer<QWidget> lastFocus_;
    QStringList ObservacoesVenda;
    // The document this screen started and has not closed.
    int startedHere_ = 0;
    // What the operator answered about reversing a recalled closed order.
    enum class Reversal { None, WithStock, WithoutStock, Refused } reversal_ = Reversal::None;
    // A comanda's closed tab brought back, kept as it was closed until the
    // sale is closed again.
    RecalledOrder recalledOrder_;
    // The document on the screen, held against other terminals.
    DocumentHold hold_;
    RecordedLines recordedLines_;
};
