#pragma once
// Tfrmrelcli: customer cards, list, mailing labels and postal labels of a
// selection of customers.

#include "masterdata/cardselectionscreen.h"

class QCheckBox;
class RadioGroup;

class Tfrmrelcli : public CardSelectionScreen {
    Q_OBJECT
public:
    explicit Tfrmrelcli(QWidget* parent = nullptr);

    RadioGroup* rgordem;
    QCheckBox* cksimplificado;
    QPushButton *btnlimpar, *btnmala, *btnpostagem;

    void FormShow() override;
    bool FormCloseQuery() override;
    void btnimprimirClick();
    void btnlimparClick();
    void btnmalaClick();
    void btnpostagemClick();

protected:
    void enterPressed() override;
    void F11Pressed() override;
};
