#pragma once

#include "boleto/lb/boletoenums.h"
#include "boleto/lb/contabancaria.h"
#include "boleto/lb/endereco.h"

#include <QString>

// A party of a title: the payer, or the base of the payee.
struct TRLPessoa {
    TTipoInscricao TipoInscricao = tiPessoaFisica;
    QString NumeroCPFCGC;  // digits only
    QString Nome, SacadorAvalista;
    TRLEndereco Endereco;
    TRLContaBancaria ContaBancaria;
};
