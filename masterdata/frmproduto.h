#pragma once
// TFrmproduto: the full product register, with its pages, nutrition facts, costs and log.

#include "masterdata/productregister.h"

class TFrmproduto : public ProductRegister {
    Q_OBJECT
public:
    explicit TFrmproduto(QWidget* parent = nullptr) : ProductRegister(ProductRegisterVariant::Produto, parent) {}
};
