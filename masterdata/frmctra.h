#pragma once
// TFRMCTRA: the carrier picker, shown without waiting. Hands the chosen
// TRA_CODIGO back in CodigoSelecionado (0: none).

#include "masterdata/pickerwindow.h"

class TFRMCTRA : public PickerWindow {
    Q_OBJECT
public:
    explicit TFRMCTRA(QWidget* parent = nullptr);

    Dataset* tbltransp;

    void FormShow() override;
    void FormActivate() override;
    void btncadastrarClick() override;

protected:
    void search(const QString& text) override;
    void handOver() override;
    void handOverNothing() override;
};
