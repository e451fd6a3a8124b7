#pragma once
// What a bank's occurrence code means for the title, by layout.

#include "boleto/lb/boletoenums.h"

#include <cstdint>

TTipoOcorrencia ocorrenciaCnab400Generica(std::int64_t code);
TTipoOcorrencia ocorrenciaCnab400BancoDoBrasil(std::int64_t code);
TTipoOcorrencia ocorrenciaCnab400Caixa(std::int64_t code);
TTipoOcorrencia ocorrenciaCnab400Bradesco(std::int64_t code);
// The same for every bank that reads the FEBRABAN 240 layout.
TTipoOcorrencia ocorrenciaCnab240(std::int64_t code);
