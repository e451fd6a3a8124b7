#pragma once
// Tfrmpedcompra ("Pedido de Compra"): one purchase order at a time on the
// data module's tblpedcompra and its lines tblitpedcompra; saved, printed,
// deleted, searched, and attended as a goods receipt that TFrmcompra3
// completes (purchaseorders holds the rules).

#include "platform/db/datasetevent.h"
#include "platform/ui/form.h"

#include <memory>
#include <optional>

class DataSource;
class DBDateEdit;
class DBEdit;
class DBGrid;
class DBLookupComboBox;
class Dataset;
class QLabel;
class QLineEdit;
class QPushButton;
class OrderEntry;
struct OrderKey;

class Tfrmpedcompra : public Form {
    Q_OBJECT
public:
    explicit Tfrmpedcompra(QWidget* parent = nullptr);
    ~Tfrmpedcompra() override;

    DBLookupComboBox* dblock1;
    QLineEdit* Edit1;  // order number
    DBDateEdit *JvDBDateEdit3, *JvDBDateEdit2, *JvDBDateEdit1;
    DBEdit* DBEdit14;  // supplier code
    QPushButton* bitbtn1;
    QLabel* lblfornecedor;
    QLineEdit* EditBar;
    QPushButton* RzBitBtn1;
    DBEdit *DBEdit2, *dbedit10, *DBEdit3;  // quantity, unit price, total
    QLabel* lbldescricao;
    DBGrid* dbgitens;
    QLabel *lbltot, *lblbar;
    QPushButton *btngravar, *btncancelar, *btnexcluir, *RzBitBtn4, *RzBitBtn5, *RzBitBtn2, *RzBitBtn3;

    void FormShow() override;
    void FormActivate() override;
    bool FormCloseQuery() override;
    bool FormKeyDown(QKeyEvent& event) override;

    void btngravarClick();
    void btncancelarClick();
    void btnexcluirClick();
    void RzBitBtn1Click();
    void RzBitBtn2Click();
    void RzBitBtn3Click();
    void RzBitBtn4Click();
    void RzBitBtn5Click();
    void bitbtn1Click();
    void lock1Exit();
    void Edit1Exit();
    void DBEdit14Exit(bool towardsProduct);
    void EditBarEnter();
    void EditBarExit();
    void EditBarKeyDown(int key);
    // `towardsTotal`: left for the total box (Enter or Tab).
    void dbedit10Exit(bool towardsTotal);
    void dbgitensEnter();
    void dbgitensDblClick();

    bool LocalizaProduto();
    void HabilitarCampos();
    void DesabilitarCampos();

    double orderTotal() const { return total_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Dataset& header();
    Dataset& lines();
    bool orderOpen();
    void openOrder(const OrderKey& key, bool created);
    // Leaving the order on screen undoes what the entry changed, after one
    // question when there is something to lose; false when the operator stays.
    bool mayGiveUpOrder();
    // What "&Confirmar" needs, each missing one said.
    bool orderComplete();
    void showSupplier();
    void refreshTotal();
    void backToIdle();
    void clearFields();
    void cancelUnpostedLine();
    void openDialog(const QString& className, const std::function<void(Form&)>& setUp = {});

    DataSource *dtspedcompra, *dtsitpedcompra, *dtsempresa;
    double total_ = 0;
    std::optional<int> proposed_;  // the number proposed to this screen, until it is used
    bool inDialog_ = false;
    DatasetEvent::Token lineFormats_;
    std::unique_ptr<OrderEntry> entry_;  // the order on screen as it was opened
};

inline Tfrmpedcompra* frmpedcompra = nullptr;
