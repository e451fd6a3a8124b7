#pragma once
// Tfrmrelfor: the cards of a selection of suppliers.

#include "masterdata/cardselectionscreen.h"

class Tfrmrelfor : public CardSelectionScreen {
    Q_OBJECT
public:
    explicit Tfrmrelfor(QWidget* parent = nullptr);

    void FormShow() override;
    void FormActivate() override;
    void FormClose(CloseAction& action) override;
    void btnimprimirClick();
};
