#pragma once
// Tfrmedorcafarma, "Pesquisa Orçamentos": the pharmacy counter's earlier
// quotes and orders with their items, formula ingredients, instalments,
// payment form and total. A chosen document goes back to the counter
// (NumeroOrcamento, EmpresaOrcamento); a document can be reprinted, given
// its paper invoice number, or lose an item or everything under the
// supervisor's password.

#include "platform/ui/form.h"

class DataSource;
class Dataset;
class DBGrid;
class DBMemo;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;
class UserControl;

class Tfrmedorcafarma : public Form {
    Q_OBJECT
public:
    explicit Tfrmedorcafarma(QWidget* parent = nullptr);
    ~Tfrmedorcafarma() override;

    Dataset *Query1, *query2;
    DBGrid *DBGrid1, *DBGrid2, *DBGrid3, *DBGrid4;
    DBMemo *DBMemo1, *DBMemo2;
    QLabel *stforma, *sttotal;
    QStatusBar* StatusBar1;
    QPushButton *btnselecao, *btnaceitar, *btnexcluir, *btnimprimir, *btnsair;
    // The selection panel.
    QGroupBox* Panel1;
    QLabel* lbcodigo;
    QLineEdit *edorcamento, *edempresa, *edcodigo, *ednota, *edpedido, *edcliente, *edmanuped;
    QPushButton *btnconfirma, *btncancela;
    // The supervisor password panel.
    QGroupBox* Panel3;
    QLineEdit* Edit1;

    // Who is working and the supervisor check: the main window's unless set.
    UserControl* controleDeUsuarios = nullptr;

    void FormShow() override;
    void FormActivate() override;
    void FormClose(CloseAction& action) override;
    bool FormKeyDown(QKeyEvent& event) override;

    void Query1AfterScroll();
    void btnselecaoClick();
    void btnconfirmaClick();
    void btncancelaClick();
    void btnaceitarClick();
    void btnexcluirClick();
    void btnimprimirClick();
    void btnsairClick();
    void Edit1Exit();
    void NumeroDaNota();  // F2 on the documents
    void ImprimePedidoCheio();  // F9
    void ExcluiItem();  // Del on the items

private:
    enum class PasswordPurpose { Accept, Delete };
    enum class ReprintKind { Receipt, FullPage };

    void focusMoved(QWidget* from, QWidget* to);
    void itemMoved();
    void instalmentMoved();
    void configureInvoiceNFe();
    void askPassword(PasswordPurpose purpose);
    void handBack();
    void deleteDocument();
    void reprint(ReprintKind kind);
    void printReceipt();
    bool onDocument() const;
    int company() const;
    int number() const;
    int integer(const QString& column) const;

    DataSource *dtsquery1, *dtsquery2, *dtsitensform, *dtspagamento;
    PasswordPurpose passwordPurpose_ = PasswordPurpose::Accept;
};
