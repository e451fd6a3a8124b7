#pragma once
// Tfrmaltprecos ("Alteração de Preços"): the sale prices suggested from one
// goods receipt (pricechanges), one row per line; the operator marks rows or
// types prices, and confirming writes them with every product's landed cost.

#include "platform/ui/form.h"
#include "purchasing/pricechanges.h"

#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;
class QTableWidget;
class QWidget;

class Tfrmaltprecos : public Form {
    Q_OBJECT
public:
    explicit Tfrmaltprecos(QWidget* parent = nullptr);
    ~Tfrmaltprecos() override;

    QLineEdit* dbedit12;
    QPushButton* speed2;
    QLabel *lblfornecedor, *lbldescricao, *lblcuidado;
    QLineEdit *Edit3, *Edit5;
    QTableWidget* DBGrid1;
    QPushButton *BitBtn5, *BitBtn1;
    QWidget* Panel1;  // "Novo preço"
    QLineEdit* CurrencyEdit1;
    QCheckBox* CheckBox1;
    QStatusBar* StatusBar1;

    void FormShow() override;
    void FormActivate() override;
    bool FormCloseQuery() override;
    bool FormKeyDown(QKeyEvent& event) override;

    void speed2Click();
    void dbedit12Enter();
    // `towardsNumber`, `towardsGrid`: the focus moved on to the next field.
    void DBEdit12Exit(bool towardsNumber);
    void Edit5Exit(bool towardsGrid);
    void DBGrid1KeyDown(int key);
    void CurrencyEdit1Exit();
    void BitBtn1Click();
    void BitBtn5Click();

    // The rows of memtb1, in the grid's order.
    const QList<PriceChangeRow>& rows() const;
    int currentRow() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Loaded;
    void clearScreen();
    void closeRows();
    void showRows();
    void showRow(int row);
    void dtsmemDataChange();

    std::unique_ptr<Loaded> memtb1;
};

inline Tfrmaltprecos* frmaltprecos = nullptr;
