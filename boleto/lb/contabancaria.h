/*
 * Keeps account data beside its bank as text, so leading zeros survive.
 */
#pragma once

#include "boleto/lb/banco.h"

#include <QString>

struct TRLContaBancaria {
    TLBanco Banco;
    QString CodigoAgencia, DigitoAgencia, NumeroConta, DigitoConta, Convenio, NomeCliente;
};
