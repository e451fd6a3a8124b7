#pragma once
// TFrmcompra1 ("Entrada de Mercadorias"): a supplier's invoice as a goods
// receipt with sale prices; the simplified and plain receipts (TFrmcompra2,
// TFrmcompra3) are this screen under their own variant policy. The header opens or reopens the receipt; each
// line is resolved from a typed code, computed (conversion, taxes,
// substitution, landed cost, margin and prices) and committed to its product
// at once; "&Confirmar" copies the prices and raises the payables. The rules
// are in receiptcalc, receiptitems and receiptpayables; this form reads its
// controls, calls them and shows the outcome.

#include "platform/text/currency.h"
#include "platform/ui/form.h"
#include "purchasing/receiptkey.h"
#include "purchasing/receiptvariant.h"

#include <functional>
#include <memory>
#include <optional>

class Connection;
class DataSource;
class Dataset;
class DBDateEdit;
class DBEdit;
class DBGrid;
class DBLookupComboBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
enum class Settlement;
struct PayableHeader;
struct ReceiptHeaderValues;
struct ProductUpdate;

class TFrmcompra1 : public Form {
    Q_OBJECT
public:
    explicit TFrmcompra1(QWidget* parent = nullptr);
    ~TFrmcompra1() override;

    const ReceiptVariant& variant() const { return variant_; }
    // Set by the purchase order that has just made the receipt it hands over.
    bool receiptPreparedNow = false;

    // Header.
    QGroupBox* grpitens;
    DBLookupComboBox* dblock1;
    QLineEdit *dbedit14, *dbenota, *dbedit5;
    QPushButton* bitbtn1;
    QLabel* Label16;
    DBLookupComboBox* dblfin;
    DBDateEdit *DBDateEdit1, *DBDateEdit2, *DBDateEdit3;
    DBEdit *DBEdit4, *DBEdit3, *DBEdit2, *DBEdit1, *DBEdit6, *DBEdit8, *DBEdit7, *DBEdit28, *DBEdit29;
    // Item line.
    QLineEdit* EditBar;
    QPushButton* RzBitBtn1;
    DBEdit *DBEdit23, *DBEdit24, *DBEdit25, *DBEdit31, *DBEDIT9, *dbedit10, *DBEdit12, *DBEdit20, *DBEdit15, *DBEdit13,
        *DBEdit16, *DBEdit17, *DBEdit21, *DBEdit19, *DBEdit18, *DBEdit27, *DBEdit26, *DBEdit22, *DBEdit30, *DBEdit11;
    QPushButton* btngravar;
    DBGrid* dbgitens;
    QPushButton *btncancelar, *RzBitBtn3, *RzBitBtn4, *RzBitBtn2;
    QLabel *lbltot, *lbltotal, *StaticText1, *Label40, *stpreco;
    // The receipts stored without their prices and payables, by name.
    QLabel* lblincomplete;

    // Screen state.
    Currency TotalProdutos;
    int ModoItem = 0;
    int ItemAtual = 0;
    int ProdutoAtual = 0;
    Currency QuantidadeAnterior;
    Currency TotalItem;
    int NotaEmAndamento = 0;
    QString EtapaLog;

    void FormShow() override;
    void FormActivate() override;
    bool FormCloseQuery() override;
    void FormClose(CloseAction& action) override;
    bool FormKeyDown(QKeyEvent& event) override;

    void btngravarClick();
    void btncancelarClick();
    void RzBitBtn3Click();
    void RzBitBtn2Click();
    void dblock1Enter();
    void lock1Exit();
    void DBEdit14Exit();
    void BitBtn1Click();
    void dbenotaExit();
    void Setf();
    // `towardsDate`: the focus went on to the emission date.
    void dblfinExit(bool towardsDate);
    void DBEdit28Exit();
    void EditBarEnter();
    // `next`: where the focus went; none is the next tab stop.
    void EditBarExit(QWidget* next = nullptr);
    void EditBarKeyDown(int key);
    void RzBitBtn1Click();
    void DBEdit9Exit();
    void DBEdit10Exit();
    void DBEdit12Exit();
    void DBEdit20Exit();
    void DBEdit15Exit();
    void DBEdit16Exit();
    void DBEdit19Exit();
    void DBEdit27Enter();
    void DBEdit26Exit();
    void DBEdit22Exit();
    // `towardsMainButton`: the focus went on to the main button.
    void DBEdit11Exit(bool towardsMainButton);
    void dbedit10Enter();
    void DBEdit30Exit(bool towardsMainButton);
    void JvDBDateEdit1Exit();
    void JvDBDateEdit3Exit();
    void RzBitBtn4Click();
    void TotalizaNota();
    void dbgitensDblClick();
    void dbgitensKeyDown(int key);
    void dbgitensEnter();

    bool LocalizaProduto();
    void AtualizaProduto();

protected:
    TFrmcompra1(const ReceiptVariant& variant, QWidget* parent);
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct ProductValues;
    void applyVariant();
    ProductUpdate productUpdate() const;
    void importFile(const QString& path, int company);
    void loadPreparedReceipt();
    void commitItem();
    void showCurrentPrice(Currency price);
    void buildHeader(QGridLayout* grid);
    void buildItemLine(QGridLayout* grid);
    void connectExits();
    void guarded(const std::function<void()>& handler);
    void logCalculation(const std::exception& failure);
    bool receiptOpen() const;
    ReceiptKey receiptKey() const;
    ReceiptHeaderValues headerValues() const;
    Dataset& header() const;
    Dataset& items() const;
    bool itemEditing() const;
    void setItemEditsEnabled(bool enabled);
    // Line edits enabled and disabled with the header rather than with the line.
    QList<QWidget*> headerLineEdits() const;
    QList<QWidget*> receiptKeyBoxes() const;
    void DesabilitarCampos();
    void HabilitarCampos();
    void LimparCampos();
    void openItems(bool toLast);
    void openHeader();
    void showItemCount();
    void showTotals();
    void endItem();
    void reopenReceipt();
    void takeTotalsFromLines();
    // A receipt this entry made goes when the entry is given up: at once
    // while it holds no line, after one question when it does. False when
    // the operator stays.
    bool mayGiveUpReceipt();
    void commitTypedItem();
    QList<DBEdit*> lineAmountEdits() const;
    // False: an amount of the line is refused and the focus is back in it.
    bool lineAmountsAccepted(const QList<DBEdit*>& edits);
    void saveReceipt();
    bool invoiceTotalGiven();
    void typeInstalments(Settlement settlement);
    void singlePayable(Settlement settlement);
    void markWholeWhenPaidFor(const ReceiptKey& key);
    // The receipt's values the instalment screen reads.
    void handOffReceipt();
    // The company the company box shows; none refuses, with the box to choose it.
    std::optional<int> requiredCompany();
    bool locateTypedSupplier();
    void refuseSupplier();
    void showIncompleteReceipts();
    PayableHeader payableHeaderOf(Settlement settlement);
    void finishReceipt();
    void deleteItem();
    void splitItem();
    void completePlaceholder();
    void quickRegisterItemProduct();
    bool openRegisterProduct(int code);
    QString itemLandedCost();
    void extraBarcodes();
    void registerPlaceholder();
    std::optional<int> chooseProductGroup(Connection& db);
    void quickRegistration();
    void productLookup();
    // Opens a dialog whose closing leaves the screen as the step left it
    // (no activation handling).
    void openDialog(const QString& className, const std::function<void(Form&)>& setUp = {});

    QGridLayout* itemLine_ = nullptr;
    DataSource *dtscompra, *dtsitenscompra, *dtsempresa, *dtsformas;
    Dataset* tblproduto;
    const ReceiptVariant& variant_;
    // The receipt open on the screen, from its own boxes or its import: never
    // from a value another screen may have left.
    ReceiptKey key_;
    std::unique_ptr<ProductValues> product_;
    bool inDialog_ = false;
    bool keepLine_ = false;  // the focus moves on without ending the line being typed
    bool madeNow_ = false;  // the receipt on screen was made by this entry and is not saved
};

inline TFrmcompra1* Frmcompra1 = nullptr;
