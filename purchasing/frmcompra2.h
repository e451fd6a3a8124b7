#pragma once
// TFrmcompra2 ("Entrada de Mercadorias"): the simplified goods receipt, quantity,
// unit value and the new sale prices of each line, the invoice total computed
// from the lines; the goods receipt under its simplified policy.

#include "purchasing/frmcompra1.h"

class TFrmcompra2 : public TFrmcompra1 {
    Q_OBJECT
public:
    explicit TFrmcompra2(QWidget* parent = nullptr);
    ~TFrmcompra2() override;
};

inline TFrmcompra2* Frmcompra2 = nullptr;
