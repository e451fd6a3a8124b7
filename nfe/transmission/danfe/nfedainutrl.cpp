/*
 * Turns a form factory, a printer component and a voiding request into a printed or saved
 * document: both entry points build a fresh form through one helper and pass it on with the same
 * PDF information.
 */
#include "nfe/transmission/danfe/nfedainutrl.h"
#include "nfe/transmission/danfe/nfedanferl.h"

using namespace Qt::StringLiterals;

namespace {

// The form stores plain pointers to the printer, the request and the note and owns none of them,
// so all three must outlive it.
std::unique_ptr<TfrmNFeDAInutRL> criarInutilizacao(TfrmNFeDAInutRL::Fabrica modelo, TZEDuNFeDANFeRL& impressora,
                                                   const TinutNFe& inutilizacao, const TNFe* nfe) {
    std::unique_ptr<TfrmNFeDAInutRL> formulario = modelo();
    formulario->ComponenteDANFE = &impressora;
    formulario->Inutilizacao = &inutilizacao;
    formulario->NFe = nfe;
    return formulario;
}

PdfInfo infoPDF(const TNFe* nfe) { return InfoPDFDaNota(u"Inutilização - Nota fiscal nº "_s, nfe, false); }

}  // namespace

void TfrmNFeDAInutRL::Imprimir(Fabrica modelo, TZEDuNFeDANFeRL& impressora, const TinutNFe& inutilizacao,
                               const TNFe* nfe) {
    std::vector<std::unique_ptr<TFormularioRL>> formularios;
    formularios.push_back(criarInutilizacao(modelo, impressora, inutilizacao, nfe));
    ImprimirFormularios(formularios, impressora, u"DANFe"_s, infoPDF(nfe));
}

void TfrmNFeDAInutRL::SalvarPDF(Fabrica modelo, TZEDuNFeDANFeRL& impressora, const TinutNFe& inutilizacao,
                                const TNFe* nfe, const QString& arquivo) {
    // The temporary form lives until the end of this full expression, so it exists through the
    // whole save.
    SalvarFormularioPDF(*criarInutilizacao(modelo, impressora, inutilizacao, nfe), arquivo, infoPDF(nfe));
}
