#pragma once
// Tfrmos1: the service desk ("Ordens de Serviço"). Opens service orders for a
// client and an equipment, takes their parts and services as items that move
// stock, marks quotes, closes orders into sales documents with receivables,
// lists the open orders with their colour marks, and prints them.

#include "platform/text/currency.h"
#include "platform/ui/form.h"

#include <QList>

#include <memory>

struct PlanRow;
struct PaymentForm;
class AmountEdit;
class DataSource;
class Dataset;
class DBCheckBox;
class DBEdit;
class DBGrid;
class DBLookupComboBox;
class DBMemo;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class UCControls;

class Tfrmos1 : public Form {
    Q_OBJECT
public:
    explicit Tfrmos1(QWidget* parent = nullptr);
    ~Tfrmos1() override;

    // Header group.
    QGroupBox* GroupBox1;
    DBLookupComboBox* dblempr;
    DBEdit* dbecliente;
    QPushButton* BitBtn1;
    DBEdit *DBEdit5, *DBEdit9, *DBEdit2, *DBEdit3, *DBEdit6, *DBEdit1, *DBEdit4, *DBEdit8, *DBEdit7;
    DBLookupComboBox* dblock1;
    DBCheckBox* chorca;
    DBMemo *DBMemo2, *DBMemo3, *DBMemo1;
    DBLookupComboBox* dblforma;
    QLabel *label17, *label10, *label25, *label28;
    QPushButton *btnnova, *btnprocurar, *BitBtn4, *btnimprimir, *BitBtn7, *BitBtn5, *BitBtn3, *BitBtn6, *btnsair;
    DBGrid* DBGrid1;
    // Items group.
    QGroupBox* GroupBox2;
    QLineEdit* editbar;
    QToolButton* spd1;
    AmountEdit *dbeqtd, *dbeunit, *dbetot;
    DBGrid* dbgitens;
    // Open orders.
    DBGrid* DBGrid2;
    QPushButton* BitBtn2;
    Dataset* query3;
    Dataset* Query1;
    // Rights the user lacks disable their controls.
    UCControls* UCControls1;

    // "S" while the order on screen is a quote.
    QString Orcamento = QStringLiteral("N");

    void FormShow() override;
    void FormActivate() override;
    bool FormCloseQuery() override;
    bool FormKeyDown(QKeyEvent& event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    void btnnovaClick();
    void btnprocurarClick();
    void BitBtn4Click();
    void BitBtn5Click();
    void BitBtn3Click();
    void btnimprimirClick();
    void BitBtn6Click();
    void BitBtn7Click();
    void btnsairClick();
    void BitBtn1Click();
    void BitBtn2Click();
    void dbeclienteExit();
    void DBEdit5Exit();
    void dblock1Exit();
    void DBEdit7Exit();
    void dblformaExit();
    void chorcaClick();
    void editbarEnter();
    void editbarExit();
    void dbeunitExit();
    void editItem();
    void deleteItem();
    void handOverItem();
    void showListedOrder();
    void colourListedOrder(const QString& colourText);

    void LiberaCabecalho();
    void BloqueiaCabecalho();
    void LimpaCabecalho();
    void GravaOrdem();

private:
    bool handleKey(QKeyEvent& event);
    void buildHeader(QWidget* parent);
    void buildItems(QWidget* parent);
    void buildOpenOrders(QWidget* parent);
    bool orderOnScreen() const;
    bool orderBeingWritten() const;
    int orderNumber() const;
    void showTotals();
    void refreshOpenOrders();
    void reselectHistory();
    void openItems(int order);
    void showOrder();
    void showStoredOrder();
    void refuseClosing(const QString& message);
    // Refuses, with a message, a discount below 0 or above the items' sum.
    bool discountRefused();
    // Refuses, with a message, a customer the register does not hold.
    bool customerRefused();
    QList<PlanRow> agreeInstalmentPlan(const PaymentForm& form);
    void emptyScreen();
    void endItemLine();
    void dropItemLine();
    void setButtonsForWriting(bool writing);
    void print(const QString& layout, bool lockHeader);

    DataSource *dtsos, *dtsitos, *dtsquery3, *dtsquery1, *dtsempresa, *dtsvendedor, *dtsformas;
    struct PendingItem;
    std::unique_ptr<PendingItem> pending_;
};

inline Tfrmos1* frmos1 = nullptr;
