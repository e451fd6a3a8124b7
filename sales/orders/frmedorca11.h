#pragma once
// Tfrmedorca11, "Condicionais e pedidos sem financeiro": the documents paid
// with a conditional form. The operator takes one up again on the calling
// sale screen (NumeroOrcamento, EmpresaOrcamento) or records the goods brought
// back: their lines are marked, then deleted with their stock given back.

#include "platform/ui/form.h"

class DataSource;
class Dataset;
class DBGrid;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;
class UserControl;

class Tfrmedorca11 : public Form {
    Q_OBJECT
public:
    explicit Tfrmedorca11(QWidget* parent = nullptr);
    ~Tfrmedorca11() override;

    Dataset *query1, *query2;
    DBGrid *DBGrid1, *DBGrid2;
    QStatusBar* StatusBar1;
    QLabel *st1, *st2;
    QGroupBox *Panel1, *Panel3;
    QLineEdit *edempr, *edos, *edcli, *edpedido, *ednota, *edmanuped, *edclie;
    QLineEdit *Edit1, *Edit2;
    QPushButton *btnconfirma, *btncancela, *btnexcluir, *btnselecao, *btnaceitar, *btnsair;
    // Who is working and the supervisor check; the main window's.
    UserControl* userControl = nullptr;

    void FormShow() override;
    void FormClose(CloseAction& action) override;
    bool FormKeyDown(QKeyEvent& event) override;

    void btnselecaoClick();
    void btnconfirmaClick();
    void btncancelaClick();
    void btnaceitarClick();
    void Edit1Exit();
    void Edit2Exit();
    void toggleMark();
    bool wholeLineAccepted();
    void btnexcluirClick();
    void btnsairClick();

private:
    void focusMoved(QWidget* from, QWidget* to);
    void listMoved();
    void reloadLines();
    void choose();
    int company() const;
    int number() const;

    DataSource *dtsquery1, *dtsquery2;
};
