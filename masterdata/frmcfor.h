#pragma once
// Tfrmcfor: the supplier picker. Hands the chosen supplier back in
// CodigoSelecionado (0: none) with tblfornec positioned on it.

#include "masterdata/pickerwindow.h"

class Tfrmcfor : public PickerWindow {
    Q_OBJECT
public:
    explicit Tfrmcfor(QWidget* parent = nullptr);

    void FormShow() override;
    void FormClose(CloseAction& action) override;
    void btncadastrarClick() override;

protected:
    void search(const QString& text) override;
    void handOver() override;
    void handOverNothing() override;
};
