#pragma once
// Tfrmselbolav, "Emissão de boletos bancários avulsos": one boleto of no
// receivable per click, recorded and printed at once by the LB engine.

#include "boleto/screens/confboleto.h"
#include "platform/ui/form.h"

#include <memory>

class AmountEdit;
class BoletoEngines;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;

class Tfrmselbolav : public Form {
    Q_OBJECT
public:
    explicit Tfrmselbolav(QWidget* parent = nullptr);
    ~Tfrmselbolav() override;

    QComboBox* combo2;
    QComboBox* DBLookupComboBox1;
    AmountEdit* cured1;
    QDateEdit* vencto;
    QLineEdit* Edit3;
    QPushButton* BitBtn2;
    QLabel* Label12;
    QLineEdit *Edit1, *Edit2;
    QLabel* Label6;
    QPushButton *btnimprimir, *btnsair;

    void FormShow() override;
    bool FormKeyDown(QKeyEvent& event) override;
    void combo2Enter();
    // ESC in the company box: company, value, messages and customer cleared.
    void clearCompany();
    void combo2Exit();
    void Edit3Exit();
    void BitBtn2Click();
    void btnimprimirClick();

    BoletoEngines& engines() const { return *engines_; }

private:
    void focusMoved(QWidget* from, QWidget* to);

    std::unique_ptr<BoletoEngines> engines_;
    QList<ConfBoleto> configurations_;
    int customer_ = 0;  // the customer last read by the customer box
};
