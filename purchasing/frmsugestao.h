#pragma once
// Tfrmsugestao ("Sugestão de Compra"): the criteria of the purchase
// suggestion and the run, whose sheet (tblpedido) the quotation screen
// Tfrmpedcom shows while this screen is open.

#include "platform/ui/form.h"
#include "purchasing/purchasesuggestion.h"

class DataSource;
class Dataset;
class DBLookupComboBox;
class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;

class Tfrmsugestao : public Form {
    Q_OBJECT
public:
    explicit Tfrmsugestao(QWidget* parent = nullptr);
    ~Tfrmsugestao() override;

    QDateEdit *JvDateEdit1, *JvDateEdit2;
    QLineEdit* Edit2;  // coverage
    DBLookupComboBox* dblgrupo;
    QLineEdit* Edit1;  // supplier code
    QPushButton* SpeedButton1;
    QLabel* lblfornecedor;
    QLineEdit* Edit3;  // brand search
    QListWidget *DBGrid1, *DBGrid2;  // brands, selected brands
    QPushButton *SpeedButton2, *SpeedButton3, *SpeedButton4, *SpeedButton5;
    QCheckBox* CheckBox2;
    QProgressBar* Gauge1;
    QPushButton *btnimprimir, *btnsair;

    // The quotation sheet of the last run, by brand then description.
    QList<SuggestionLine> tblpedido;

    void FormShow() override;
    void FormActivate() override;
    bool FormKeyDown(QKeyEvent& event) override;
    void SpeedButton1Click();
    void Edit1Exit();
    void SpeedButton2Click();  // ">"
    void SpeedButton3Click();  // ">>"
    void SpeedButton4Click();  // "<"
    void SpeedButton5Click();  // "<<"
    void Edit3Change();
    void btnimprimirClick();

    // The suggestion of a sheet line again, with the dates and coverage shown now.
    Currency suggestionOf(const SuggestionLine& line) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QStringList selectedBrands() const;

    Dataset* qrygrupo;
    DataSource* dtsgrupo;
};

inline Tfrmsugestao* frmsugestao = nullptr;
