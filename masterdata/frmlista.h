#pragma once
// Tfrmlista: the price list, filtered and ordered on the screen, printed as
// a text report.

#include "platform/ui/form.h"

struct PriceListRequest;
class MaskEdit;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class RadioGroup;

class Tfrmlista : public Form {
    Q_OBJECT
public:
    explicit Tfrmlista(QWidget* parent = nullptr);

    MaskEdit* edtnuvem;  // "Recebidos da Nuvem em "
    QCheckBox *ckativos, *ckestoque;
    QComboBox *cbrepres, *cbmarca, *cbgrupo;
    QLineEdit* edtfornecedor;
    QLabel* lblfornecedor;
    QPushButton *btnfornecedor, *btnimprimir, *btnsair;
    RadioGroup *rgtratamento, *rgtipo;

    void FormShow() override;
    void FormActivate() override;
    bool FormKeyDown(QKeyEvent& event) override;
    void edtfornecedorEnter();
    // False when the code names no supplier ("Fornecedor Inválido!").
    bool edtfornecedorExit();
    void btnfornecedorClick();
    void btnimprimirClick();

    PriceListRequest request() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
