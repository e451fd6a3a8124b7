#pragma once
// "Emissão de Etiquetas" on a ZPL II printer: three 5 x 3 cm labels across of
// the product whose code or bar code is typed or picked in the lookup (F5).
// The component prints with its own settings; no settings file is read.

#include "platform/device/serialport.h"
#include "platform/ui/form.h"

#include <memory>

class Dataset;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class TZEDuETQ;

class Tfrmetq : public Form {
    Q_OBJECT
public:
    explicit Tfrmetq(QWidget* parent = nullptr);
    ~Tfrmetq() override;

    // Tag while the product lookup is open or was used.
    static constexpr int TagLookup = 2;

    QPushButton* btnsair;
    QGroupBox* GroupBox1;
    QLabel* Label2;
    QLineEdit* dbedit6;  // product code or bar code
    QToolButton* SpeedButton2;
    QLabel* Label3;
    QLabel* Label1;  // the description of the product found
    QLabel* Label4;
    QLineEdit* Edit1;  // rows to print
    QCheckBox* CheckBox1;  // "Sem preço": the reference instead of the price
    QPushButton* btngravar;
    QPushButton* btneditar;
    Dataset* tblproduto;
    std::unique_ptr<TZEDuETQ> ZEDuETQ;
    // Loaded as the screen shows and not used otherwise: no port is opened.
    SerialSettings ComPort;

    void FormShow() override;
    void FormActivate() override;
    bool FormKeyDown(QKeyEvent& event) override;
    void FormClose(CloseAction& action) override;
    void dbedit6KeyDown(int key);
    void dbedit6Enter();
    void DBEdit6Exit();
    void Edit1Exit();
    void SpeedButton2Click();
    void btngravarClick();
    void btneditarClick();
    void btnsairClick();

private:
    void focusMoved(QWidget* from, QWidget* to);
    // Looks up the code in the product field; says so when there is none.
    bool searchProduct();
    void printLabels();

    // The product field's code of the product in tblproduto; empty when none.
    QString foundCode_;
    // The quantity was just refused on the way to "&Imprimir": that click prints nothing.
    bool quantityRefused_ = false;
};
