#pragma once
// TFrmcompra3 ("Entrada de Mercadorias"): the plain goods receipt, lines with
// their taxes and no sale prices; it also completes the receipts that purchase
// orders prepare. The goods receipt under its plain policy.

#include "purchasing/frmcompra1.h"

class TFrmcompra3 : public TFrmcompra1 {
    Q_OBJECT
public:
    explicit TFrmcompra3(QWidget* parent = nullptr);
    ~TFrmcompra3() override;
};

inline TFrmcompra3* Frmcompra3 = nullptr;
