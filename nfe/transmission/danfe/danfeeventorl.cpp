/*
 * Creates one event form from a factory, ties it to its printer, event and note, and hands it to
 * the shared routines that print it or write it as a PDF. The form keeps plain pointers to the
 * caller's objects, so these must outlive the call; the note may be null when it is not known.
 */
#include "nfe/transmission/danfe/danfeeventorl.h"
#include "nfe/transmission/danfe/nfedanferl.h"

using namespace Qt::StringLiterals;

TfrlDANFeEventoRL::TfrlDANFeEventoRL() = default;

namespace {

std::unique_ptr<TfrlDANFeEventoRL> criarEvento(TfrlDANFeEventoRL::Fabrica modelo, TZEDuNFeDANFeRL& impressora,
                                               const TInfEventoCollectionItem& evento, const TNFe* nfe) {
    std::unique_ptr<TfrlDANFeEventoRL> formulario = modelo();
    formulario->ComponenteDANFE = &impressora;
    formulario->Evento = &evento;
    formulario->NFe = nfe;
    return formulario;
}

}  // namespace

void TfrlDANFeEventoRL::Imprimir(Fabrica modelo, TZEDuNFeDANFeRL& impressora, const TInfEventoCollectionItem& evento,
                                 const TNFe* nfe) {
    std::vector<std::unique_ptr<TFormularioRL>> formularios;
    formularios.push_back(criarEvento(modelo, impressora, evento, nfe));
    ImprimirFormularios(formularios, impressora, u"DANFe"_s, InfoPDFDaNota(u"Evento - Nota fiscal nº "_s, nfe));
}

void TfrlDANFeEventoRL::SalvarPDF(Fabrica modelo, TZEDuNFeDANFeRL& impressora, const TInfEventoCollectionItem& evento,
                                  const TNFe* nfe, const QString& arquivo) {
    // The temporary form lives until this statement ends, so the reference passed on stays valid
    // throughout the call.
    SalvarFormularioPDF(*criarEvento(modelo, impressora, evento, nfe), arquivo,
                        InfoPDFDaNota(u"Evento - Nota fiscal nº "_s, nfe));
}
