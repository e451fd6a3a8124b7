#pragma once
// The controls every counter screen's payment panel and instalment panel
// have, held alike by each screen (which inherits them) and built by
// createPaymentFields (paymentpanel.h) and buildInstalmentControls
// (instalmentpanel.h).

class AmountEdit;
class DBEdit;
class DBGrid;
class FocusLeaving;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
struct InstalmentRowEditors;
struct PaymentPanelControls;

struct PaymentPanelFields {
    QLineEdit* Edit9 = nullptr;  // customer code
    QLineEdit* lblcliente = nullptr;  // customer name
    QLineEdit* Edit4 = nullptr;  // salesperson code
    QLabel* lblvendedor = nullptr;
    QLineEdit* Edit2 = nullptr;  // observations
    QLineEdit* Edit8 = nullptr;
    QLineEdit* edit3 = nullptr;  // payment form
    AmountEdit* jvperdes = nullptr;  // discount on the total, percent
    AmountEdit* jvdesconto = nullptr;  // discount on the total, amount
    AmountEdit* recebido = nullptr;
    QPushButton* btparcela = nullptr;  // "&Parcelar Venda"
    QLabel* StaticText2 = nullptr;  // what is left to pay
    // How the focus last left `recebido`: the amount is recorded only when
    // the operator moves on from it, never when he goes back.
    FocusLeaving* receivedLeaving = nullptr;
    // The operator typed in the discount's percent since the panel opened.
    bool percentTyped = false;

    // The fields as the panel's steps take them, with the screen's amount
    // to pay (CurrencyEdit1) and received total (lblrecebido).
    PaymentPanelControls paymentControls(AmountEdit* amountToPay, QLabel* receivedTotal) const;
};

struct InstalmentPanelControls {
    QLineEdit* Edit6 = nullptr;  // "Número de Parcelas"
    QLineEdit* Edit7 = nullptr;  // "Carência"
    QDateEdit* JvDateEdit2 = nullptr;  // "Dia p/ o Vencimento"
    QGroupBox* GroupBox3 = nullptr;
    DBGrid* DBGrid1 = nullptr;
    QPushButton* BTNINCLUIR = nullptr;
    QPushButton* btnalterar = nullptr;
    QPushButton* btnexcluir = nullptr;
    DBEdit* DBEVENCIMENTO = nullptr;
    DBEdit* DBEVALOR = nullptr;
    DBEdit* DBEdit4 = nullptr;
    DBEdit* DBEdit6 = nullptr;

    // The grid and its row editors, as the row handlers take them.
    InstalmentRowEditors instalmentEditors() const;
};
