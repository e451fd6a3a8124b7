#pragma once
// Tfrmselcupom: a customer's fiscal coupons of a period, of which the
// operator marks (ONF_NOTA 99999999) those a companion NF-e shall cover.
// Each mark is stored at once; "Confirmar" sets SelecaoConfirmada to 1.

#include "platform/ui/form.h"

class DataSource;
class DBGrid;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;

class Tfrmselcupom : public Form {
    Q_OBJECT
public:
    explicit Tfrmselcupom(QWidget* parent = nullptr);
    ~Tfrmselcupom() override;

    QLineEdit* edcliente;
    QPushButton* BitBtn1;
    QLabel* lblnome;
    QDateEdit *eddata1, *eddata2;
    DBGrid* DBGrid1;
    QPushButton *btnconfirmar, *btndesistir;
    QStatusBar* StatusBar1;

    void FormActivate() override;
    void FormClose(CloseAction& action) override;
    bool FormKeyDown(QKeyEvent& event) override;

    void BitBtn1Click();
    void edclienteExit();
    void AbreLista();
    // Space: the current coupon's mark on or off.
    void MarcaCupom();
    // Shift+Space: every coupon without an issued invoice marked.
    void MarcaTodos();
    void btnconfirmarClick();
    void btndesistirClick();

private:
    void focusMoved(QWidget* from, QWidget* to);

    DataSource* dtscupom;
};
