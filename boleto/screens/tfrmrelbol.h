#pragma once
// Tfrmrelbol, "Relação de Boletos Enviados para o Banco": the boletos issued
// in a period; one deleted or issued again; the list report.

#include "boleto/screens/boletossent.h"
#include "platform/ui/form.h"

#include <memory>

class BoletoEngines;
class QDateEdit;
class QPushButton;
class QStandardItemModel;
class QTableView;
struct PageModel;

class Tfrmrelbol : public Form {
    Q_OBJECT
public:
    explicit Tfrmrelbol(QWidget* parent = nullptr);
    ~Tfrmrelbol() override;

    QDateEdit *JvDateEdit1, *JvDateEdit2;
    QTableView* DBGrid1;
    QPushButton *BitBtn1, *BitBtn2, *btnimprimir, *btnsair;

    void FormActivate() override;
    void JvDateEdit2Exit();
    void BitBtn1Click();
    void BitBtn2Click();
    void btnimprimirClick();

    const QList<StoredBoleto>& boletos() const { return boletos_; }
    BoletoEngines& engines() const { return *engines_; }

private:
    void focusMoved(QWidget* from, QWidget* to);
    void showList();
    const StoredBoleto* current() const;
    void RLPreviewSetup1Send(const PageModel& pages);

    QStandardItemModel* model_;
    std::unique_ptr<BoletoEngines> engines_;
    QList<StoredBoleto> boletos_;
    std::optional<StoredBoleto> lastIssued_;
};
