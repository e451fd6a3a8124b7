#pragma once
// TFrmproduto2: the product register of installations whose TIPO_TELA is not "NORMAL".

#include "masterdata/productregister.h"

class TFrmproduto2 : public ProductRegister {
    Q_OBJECT
public:
    explicit TFrmproduto2(QWidget* parent = nullptr) : ProductRegister(ProductRegisterVariant::Produto2, parent) {}
};
