#pragma once
// Tfrmbalcao5: the pharmacy counter ("Vendas no Balcao"). The default counter
// with the pharmacy variant, plus what only pharmacies have: compounded
// formula items, quote models, the consumer's document, supplier payments
// and formula labels on the button bar.

#include "sales/counter/frmbalcao0.h"

class Tfrmbalcao5 : public Tfrmbalcao0 {
    Q_OBJECT
public:
    explicit Tfrmbalcao5(QWidget* parent = nullptr);
    ~Tfrmbalcao5() override;
};
