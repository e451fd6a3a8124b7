#pragma once
// The movement a remittance asks the bank for. Each bank writer turns the
// type into its own movement code; types it does not know register the title.

#include <cstdint>

enum class TZEDuTipoOcorrencia : std::uint16_t {
    toRemessaRegistrar = 0,
    toRemessaBaixar = 1,
    toRemessaConcederAbatimento = 3,
    toRemessaCancelarAbatimento = 4,
    toRemessaAlterarVencimento = 7,
    toRemessaProtestar = 9,
    toRemessaCancelarInstrucaoProtestoBaixa = 11,
    toRemessaDispensarJuros = 13,
    toRemessaAlterarNumeroControle = 15,
    toRemessaOutrasOcorrencias = 16,
    toRemessaBaixaPorPagtoDiretoCedente = 28,
    toRemessaAlterarDadosPagador = 58,
};

struct TZEDuOcorrencia {
    TZEDuTipoOcorrencia Tipo = TZEDuTipoOcorrencia::toRemessaRegistrar;
};
