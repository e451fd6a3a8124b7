#pragma once
// Tfrmselbol, "Emissão de boletos bancários": turns a company's open
// receivables of a period into boletos, printed or remitted to the bank.

#include "boleto/screens/boletoissue.h"
#include "boleto/screens/confboleto.h"
#include "boleto/screens/worklist.h"
#include "platform/ui/form.h"

#include <memory>

class AmountEdit;
class BoletoEngines;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTableView;
class WorkListModel;
struct PageModel;

class Tfrmselbol : public Form {
    Q_OBJECT
public:
    explicit Tfrmselbol(QWidget* parent = nullptr);
    ~Tfrmselbol() override;

    QComboBox* combo2;
    QComboBox* DBLookupComboBox1;
    QDateEdit *maskdatain, *maskdatafin, *vencto;
    AmountEdit* juros;
    QLineEdit* Edit3;
    QPushButton* BitBtn2;
    QLabel* Label12;
    QCheckBox *CheckBox1, *CheckBox2, *CheckBox5, *CheckBox6;
    QLineEdit *Edit1, *Edit2;
    QTableView* wwDBGrid1;
    QPushButton* BitBtn1;
    QProgressBar* anda;
    QLabel *Label6, *Label8;
    QPushButton *btnimprimir, *btnsair;

    void FormShow() override;
    bool FormKeyDown(QKeyEvent& event) override;

    void combo2Enter();
    void combo2Exit();
    void Edit2Exit();
    // Loads the work list of the boxes; false, told why, when it cannot.
    bool loadList();
    void Edit3Exit();
    void BitBtn1Click();
    void BitBtn2Click();
    void btnimprimirClick();
    void toggleCurrentRow();
    void flipCurrentCustomer();
    // A period, company, portfolio, date kind or customer changed: the list
    // of the old ones is dropped, and loaded again for the new.
    void dropList();

    WorkListModel& workList() const { return *model_; }
    BoletoEngines& engines() const { return *engines_; }
    // Folder holding the remessa<cc> folders: [BOLETO] PASTAREMESSA, else the program folder.
    static QString remittanceBase();

private:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void focusMoved(QWidget* from, QWidget* to);
    void sendPreview(const PageModel& pages);
    // Prints the run's boletos, or writes its remittance file with the
    // write-offs due, and tells what came of it.
    void runEmission(const ConfBoleto& conf, const IssueOptions& options);
    // The list read again after another terminal's work refused a run, the
    // operator's marks kept on the rows he saw as they are.
    void showListAsStored();

    WorkListModel* model_;
    std::unique_ptr<BoletoEngines> engines_;
    QList<ConfBoleto> configurations_;
    std::optional<WorkListCriteria> criteria_;  // of the list shown
};
