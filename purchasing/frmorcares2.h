#pragma once
// Tfrmorcares2 ("Transferências e Perdas"): goods that leave the store
// without a sale, to a branch or as a loss, entered like an order and kept as
// a sales document. The rules are in transferdocument, transferitems,
// transferconfirm and transferxml; the handlers keep the screen's protocol
// (the Tag, the hand-off globals) and its focus.

#include "platform/text/currency.h"
#include "platform/ui/form.h"
#include "purchasing/transferconfirm.h"
#include "purchasing/transferdocument.h"

#include <QString>
#include <memory>
#include <optional>

class AmountEdit;
class FocusTransitions;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;
class TZEDuNFe;

class Tfrmorcares2 : public Form {
    Q_OBJECT
public:
    explicit Tfrmorcares2(QWidget* parent = nullptr);
    ~Tfrmorcares2() override;

    QComboBox *dblempresa, *dblvendedor, *dblfin;
    QLineEdit *dbecliente, *dbenome, *editbar;
    QDateEdit* dbedata;
    QPushButton *BitBtn2, *BitBtn1;
    AmountEdit *dbeqtd, *dbeunit, *dbetot;
    QPlainTextEdit* DBMemo2;
    QLabel *lblobs, *lbltotal, *lblhint;
    QTableWidget* dbgitens;
    QPushButton *btnpedido, *btnsair, *btnexcluit, *btnprocurar, *BitBtn3;
    std::unique_ptr<TZEDuNFe> ZEDuNFe1;

    // Screen state.
    int ProximoItem = 1;
    Currency TotalItens;
    QString DescricaoProduto, UnidadeProduto;
    Currency PrecoProduto;
    bool ItemPendente = false, Reaberto = false, DocumentoNovo = false;

    void FormShow() override;
    void FormActivate() override;
    bool FormCloseQuery() override;
    void FormClose(CloseAction& action) override;
    bool FormKeyDown(QKeyEvent& event) override;

    void dblempresaEnter();
    void dblempresaExit(QWidget* towards);
    void dbeclienteEnter();
    void dbeclienteExit(QWidget* towards);
    void BitBtn2Click();
    void dbenomeExit(QWidget* towards);
    void dblfinEnter();
    void editbarEnter();
    void editbarExit(QWidget* towards);
    void editbarKeyDown(int key);
    void BitBtn1Click();
    void dbeqtdEnter();
    void dbeunitEnter();
    void dbeunitExit(QWidget* towards);
    void dbetotExit();
    void dbgitensKeyDown(int key);
    void dbgitensDblClick();
    void btnexcluitClick();
    void DBMemo2KeyDown(int key);
    void btnsairClick();
    // Confirming, giving up and loading an earlier document.
    void btnpedidoClick();
    void BitBtn3Click();
    void btnprocurarClick();

    void LocalizaProduto();
    void HabilitaItens();
    void DesabilitaItens();
    void LimpaCampos();

    // The recipient last read for the document.
    const std::optional<Recipient>& recipient() const { return recipient_; }
    std::optional<int> paymentForm() const;

private:
    struct PendingLine;
    void build();
    void wireKeysAndFocus();
    void loadLists();
    void showItems();
    void showTotal(Currency total);
    void takeRecipient(const Recipient& recipient);
    void selectPaymentForm(int code);
    void selectCompany(int code);
    void loadDocument();
    void prepareLine();
    void editCurrentRow();
    void printAndWriteFile();
    QString writeTransferFile(int company, int number);
    void writeOwedTransferFiles();
    bool giveUpDocument();
    void backToIdle();
    TransferHeaderFields headerFields() const;
    QString paymentFormPricing() const;
    Currency paymentFormCommission() const;
    int currentCompany() const;

    FocusTransitions* focus_ = nullptr;
    std::optional<Recipient> recipient_;
    TransferHeaderFields address_;  // the recipient's address copied to the header
    std::unique_ptr<PendingLine> line_;
    bool modalOpen_ = false;  // a child shown modally hands back in place: its closing is no activation
};
