#pragma once

#include "boleto/lb/banks/banco341.h"

// The generic layout: Itaú's rules without a bank name or logo.
class TLBanco000 : public TLBanco341 {
public:
    QString GetNomeBanco() const override { return {}; }
    std::uint8_t GetImagem() const override { return 0; }
};
