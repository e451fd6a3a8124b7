#pragma once
// TFRMCFO: the CFOP lookup, shown without waiting. Hands the chosen code
// back in TextoSelecionado (empty: none); F5 opens the interstate rates of
// the CFOP on the current row; F11 in the box ends the invoice's items.

#include "masterdata/pickerwindow.h"

class TFRMCFO : public PickerWindow {
    Q_OBJECT
public:
    explicit TFRMCFO(QWidget* parent = nullptr);

    Dataset* tblcfo;

    void FormShow() override;
    void interstateRates();  // F5

protected:
    void search(const QString& text) override;
    void handOver() override;
    void handOverNothing() override;
    bool pickerKey(QKeyEvent& event, bool inBox) override;
};
