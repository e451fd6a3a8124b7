#pragma once
// Tfrmpgcli ("Lançamento de Pagamentos"): the account of one client on the
// data module's tblreceber: its entries and running balance, entry editing,
// the write-offs, the instalment split, late charges on opening, receipts and
// the summary, payments and history panels. Inputs: CodigoSelecionado,
// EmpresaReceber, DescricaoCliFor, OrigemChamada, Tag (78, 79),
// ParcelaSelecionada, LancamentoSelecionado.

#include "platform/text/currency.h"
#include "platform/ui/errorlog.h"
#include "platform/ui/form.h"

#include <QList>
#include <QMap>

class DataSource;
class Dataset;
class DBGrid;
class DBEdit;
class DBDateEdit;
class DBLookupComboBox;
class FocusLeaving;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;
class ReceivableWriteOff;
class UserControl;
struct CashShift;
struct EntryKey;
struct PaymentDetails;
struct PaymentReceipt;

class Tfrmpgcli : public Form {
    Q_OBJECT
public:
    explicit Tfrmpgcli(QWidget* parent = nullptr);
    ~Tfrmpgcli() override;

    DataSource* dtsreceber;
    DBLookupComboBox *cmbempresa, *cmbforma;
    DBDateEdit *edtdata, *edtvencto, *dbedatapg, *edtenvio;
    DBEdit *edtdocumento, *edttitular1, *edtnota, *edtpedido, *edtacrescimo, *edtdebito, *edtcredito, *edtobsv,
        *edtnossonum;
    DBGrid* dbchq;
    DBGrid* dbsaldo;
    QLabel* stsaldo;
    QPushButton *btnincluir, *btncancelar, *btneditar, *btndeletar, *btnsair, *btnimprimir, *btnpedido, *BitBtn5,
        *BitBtn2, *btnresumo, *btnsaldoped, *BitBtn6, *BitBtn8;
    QStatusBar* StatusBar1;
    QFrame *Panel1, *Panel3, *Panel4, *Panel5;
    QLineEdit* Edit1;
    DBGrid *grdresumo, *grdpg, *grdlog;
    QLabel* Label14;
    Dataset *tblresumo, *tblpg, *tbllogrec;
    // Checks the supervisor's password and applies the rights; the main window's.
    UserControl* userControl = nullptr;

    void FormShow() override;
    bool FormKeyDown(QKeyEvent& event) override;
    void FormClose(CloseAction& action) override;

    void btnincluirClick();
    void btncancelarClick();
    void btneditarClick();
    void btndeletarClick();
    void btnimprimirClick();
    void btnpedidoClick();
    void BitBtn5Click();
    void BitBtn2Click();
    void BitBtn6Click();
    void BitBtn8Click();
    void btnresumoClick();
    void btnsaldopedClick();
    void Edit1Exit();
    void giveUpPassword();
    void edtcreditoExit();
    // Keys of the grid and the panels.
    void markCurrent();  // Space
    void payCurrentInFull();  // F8
    void splitCurrent();  // F4
    void payGroup();  // F8 in the summary
    void showHistory();  // F7
    void showPayments();  // F9
    void renegotiate();  // F11
    void reprintPayment();  // F11 in the payments panel
    bool closeTopPanel();  // Esc

    Currency selectionTotal() const;

private:
    enum Mode { None = 0, Include = 1, Alter = 2, PartialWriteOff = 3, Delete = 4 };

    Dataset& receivables() const;
    int client() const;
    void reopen();
    void positionOnOpening();
    void locateEntry(const QVariant& entry);
    void updateBalanceLabel();
    void setFieldsEnabled(bool enabled);
    void setEditing(bool editing);
    void restoreButtons();
    CashShift currentShift() const;
    // The dialogs shared by the write-offs; nothing when the operator gave up
    // (the messages are shown here).
    std::optional<int> choosePaymentForm();
    bool takePartialPayment();
    struct PaymentQuestions {
        bool quietDateCancel = false;  // giving up the date ends without a word
        bool nameCancelEnds = false;
    };
    std::optional<PaymentDetails> askPayment(const PaymentQuestions& questions);
    // "Digite seu nome"; a cancel with `cancelEnds` gives the write-off up,
    // otherwise it is an empty name.
    std::optional<QString> askOperatorName(bool cancelEnds);
    // Runs a change of the entries: a failure is shown, logged
    // and leaves everything as it was (with `keepEntry`, the entry being
    // typed stays open as it is).
    bool guarded(const std::function<void()>& change, bool keepEntry = false);
    void saveEntry();
    bool entryAmountsAccepted();
    // The entry paid in full, then the receipt offered; an entry paid
    // already is refused by its due date and stays as it was.
    void payInFull(ReceivableWriteOff& writeOff, const EntryKey& entry, const PaymentReceipt& receipt);
    // A write-off refused for an instalment paid already (by another
    // terminal, say): the account is shown as stored, then the refusal told.
    void refusePaidEntry(const QDate& due);
    // The entries read again, on the current one; a marked instalment paid
    // meanwhile leaves the selection.
    void showAccountAsStored();
    void showSelectionTotal();
    // The amount received pays the marked instalments only when it reaches
    // their total; otherwise the refusal is told and the marks stay.
    bool selectionCovered(Currency amount);
    // Every marked instalment paid in full, the receipt offered and the
    // change of `amount` over their total told.
    void payMarked(ReceivableWriteOff& writeOff, Currency amount);
    std::optional<QDate> paidInSelection();
    // After the question "Deseja emitir o recibo de pagamento?".
    void offerReceipt(const PaymentReceipt& receipt);
    void printReceipt(const PaymentReceipt& receipt);
    bool chargesOn() const;
    // The current company puts late charges into the instalments ("P"), not
    // into entries of their own.
    bool surchargeCompany() const;
    struct ChargeOptions chargesAfterWriteOff() const;

    // Errors that reach the program while the account is open go to LogRec.log.
    ErrorLogRedirect errorLog_;
    Mode mode_ = None;
    FocusLeaving* passwordLeaving_ = nullptr;
    bool paymentRow_ = false;
    QVariant paymentRowFor_;
    QString noReceipt_ = QStringLiteral("N");
    QMap<int, Currency> selected_;  // tblsel: CTR_LCTO -> open amount
    Currency oldDebit_, oldSurcharge_;
    QVariant oldForm_;  // the entry's payment form when its partial write-off began
    bool balanceFollows_ = false;
};
