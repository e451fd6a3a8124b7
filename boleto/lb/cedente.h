#pragma once

#include "boleto/lb/pessoa.h"

// The payee, with the code the bank gave it.
struct TRLCedente : TRLPessoa {
    QString CodigoCedente, DigitoCodigoCedente;
};
