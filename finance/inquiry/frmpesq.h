#pragma once
// Tfrmpesq ("Consulta Contas de Clientes"): the clients with an open balance
// over a period, in four orders; Space blocks or unblocks the current client
// and Enter opens his account.

#include "finance/inquiry/accountinquiry.h"
#include "platform/ui/form.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

class Tfrmpesq : public Form {
    Q_OBJECT
public:
    explicit Tfrmpesq(QWidget* parent = nullptr);

    QLineEdit *edtcodigo, *edtnome;
    QDateEdit *edtdata1, *edtdata2;
    QCheckBox *chksomente, *chkinclusive, *chkignorar, *chkvenda;
    QComboBox* cmbtipo;
    QPushButton *btnexibir, *btnsair, *btnpesquisa, *btnimprimir;
    QTableWidget* grdclientes;
    QLabel *lbltotal, *lblpagos;

    const QList<InquiryRow>& rows() const { return rows_; }

    void FormActivate() override;
    bool FormKeyDown(QKeyEvent& event) override;

    void btnexibirClick();
    void btnimprimirClick();
    void toggleBlock();  // Space in the list
    void openAccount();  // Enter or a double click in the list
    // A click on a column title: the list by code, name, balance or last payment.
    void orderBy(int column);

private:
    InquiryFilter filter() const;
    void showRows();
    void showPayments();
    void leaving(QWidget* old, QWidget* now);

    QList<InquiryRow> rows_;
};
