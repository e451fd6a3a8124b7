/*
 * Maps a DANFE type to a function that creates its template, so callers get a factory and no
 * template is built here.
 */
#include "nfe/transmission/danfe/modelosdanfe.h"

#include "nfe/transmission/danfe/danferlpaisagem.h"
#include "nfe/transmission/danfe/danferlretrato.h"
#include "nfe/transmission/danfe/danferlsimplificado.h"

namespace {

template <class Modelo>
std::unique_ptr<TfrlDANFeRL> criarModelo() {
    return std::make_unique<Modelo>();
}

// Only types with a template of their own need a row; a type without one falls through to the
// portrait factory.
struct ModeloDoTipo {
    TdfTipoImpressao tipo;
    TfrlDANFeRL::Fabrica fabrica;
};

constexpr ModeloDoTipo Modelos[] = {
    {TdfTipoImpressao::tiPaisagem, &criarModelo<TfrlDANFeRLPaisagem>},
    {TdfTipoImpressao::tiSimplificado, &criarModelo<TfrlDANFeRLSimplificado>},
};

}  // namespace

TfrlDANFeRL::Fabrica ModeloDANFe(TdfTipoImpressao tipo) {
    for (const ModeloDoTipo& m : Modelos)
        if (m.tipo == tipo) return m.fabrica;
    return &criarModelo<TfrlDANFeRLRetrato>;
}
