#pragma once
// The instalment plan screens ("Parcelamento de Pagamentos"): Tfrmparcelas
// for a service order being closed (Tfrmos1 sets "Total", reads gLiberado
// back and, when it is 0, the plan agreed in the property "parcelas", a
// QList<PlanRow> that the order's closing writes with the order) and
// Tfrmparcelas1 for a renegotiation (Tfrmreneg sets "Total"; "&Confirmar"
// writes it). One screen; the variant decides the inputs and the rows'
// owner. The plan lives in memory from showing to confirming.

#include "finance/plans/instalmentplan.h"
#include "platform/ui/form.h"

class AmountEdit;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTableWidget;

class InstalmentPlanScreen : public Form {
    Q_OBJECT
public:
    enum class Variant { ServiceOrder, Renegotiation };

    AmountEdit* CurrencyEdit1;  // "Total"
    QSpinBox *edtparcelas, *edtcarencia;
    AmountEdit *edtjuros, *edtentrada;
    QDateEdit* edtvencto;  // "Primeiro Vencimento"
    QComboBox* cmbentrada;  // "Forma de Pagamento da Entrada"
    QPushButton *btncalcular, *btnincluir, *btncancelar, *btnalterar, *btnexcluir, *btnlimpar, *btnconfirmar;
    QTableWidget* grdparcelas;
    QGroupBox* GroupBox1;
    QDateEdit *edtdata, *edtvenc, *edtpgto;
    QLineEdit *edtdoc, *edtdescricao, *edtnota;
    AmountEdit *edtdebito, *edtcredito;
    QComboBox* cmbforma;

    const QList<PlanRow>& rows() const { return rows_; }

    void FormShow() override;
    bool FormCloseQuery() override;

    void btncalcularClick();
    void btnincluirClick();
    void btnalterarClick();
    void btncancelarClick();
    void btnlimparClick();
    void btnconfirmarClick();

protected:
    InstalmentPlanScreen(Variant variant, QWidget* parent);

private:
    bool serviceOrder() const { return variant_ == Variant::ServiceOrder; }
    PlanOwner owner() const;
    void showRows();
    void setPlanInputsEnabled(bool enabled);
    void setRowEditing(bool editing);
    void loadRowFields(const PlanRow& row);
    void clearRowFields();
    PlanRow rowFromFields(PlanRow row) const;
    void confirmPlan();
    void leaving(QWidget* old, QWidget* now);

    Variant variant_;
    QList<PlanRow> rows_;
    int editingRow_ = -1;  // the row being changed; rows_.size() while adding one
};

class Tfrmparcelas : public InstalmentPlanScreen {
    Q_OBJECT
public:
    explicit Tfrmparcelas(QWidget* parent = nullptr) : InstalmentPlanScreen(Variant::ServiceOrder, parent) {}
};

class Tfrmparcelas1 : public InstalmentPlanScreen {
    Q_OBJECT
public:
    explicit Tfrmparcelas1(QWidget* parent = nullptr) : InstalmentPlanScreen(Variant::Renegotiation, parent) {}
};
