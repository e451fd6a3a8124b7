/*
 * Turns print requests into calls on the report forms. Each method first finds its data, either
 * the note passed in or those loaded in the ZEDuNFe component, then hands a template factory and
 * itself to the form, which reads the settings from it. The PDF methods also build the file names
 * and leave the written paths in arquivoPDF_, one per line. Without a component, events and
 * voidings do nothing, and notes print only when passed in.
 */
#include "nfe/transmission/danfe/nfedanferl.h"

#include "nfe/model/eventonfe.h"
#include "nfe/model/inutnfe.h"
#include "nfe/model/nfe.h"
#include "nfe/transmission/danfe/danfeeventorlretrato.h"
#include "nfe/transmission/danfe/formatos.h"
#include "nfe/transmission/danfe/modelosdanfe.h"
#include "nfe/transmission/danfe/nfedainutrlretrato.h"
#include "nfe/transmission/notafiscal.h"
#include "nfe/transmission/notasfiscais.h"
#include "nfe/transmission/zedunfe.h"

using namespace Qt::StringLiterals;

namespace {

// Returns the template through its base type, so that the address of one instantiation can be
// passed to the forms as a factory.
template <class Modelo, class Base>
std::unique_ptr<Base> criar() {
    return std::make_unique<Modelo>();
}

}  // namespace

void TZEDuNFeDANFeRL::SetExibeEAN(bool valor) {
    // A refused value is not remembered: after leaving portrait the barcode stays off until it is
    // set again.
    exibeEAN_ = TipoDANFE() == TdfTipoImpressao::tiRetrato ? false : valor;
}

void TZEDuNFeDANFeRL::SetTipoDANFE(TdfTipoImpressao tipo) {
    TZEDuNFeDANFEClass::SetTipoDANFE(tipo);
    if (tipo == TdfTipoImpressao::tiRetrato) exibeEAN_ = false;
}

std::vector<const TNFe*> TZEDuNFeDANFeRL::Notas(const TNFe* nfe) const {
    if (nfe) return {nfe};
    std::vector<const TNFe*> notas;
    // The pointers refer to the loaded notes themselves, so the list must not change while a job
    // uses them.
    if (ZEDuNFe())
        for (int i = 0; i < ZEDuNFe()->NotasFiscais().Count(); ++i)
            notas.push_back(&ZEDuNFe()->NotasFiscais()[i].NFe());
    return notas;
}

const TNFe* TZEDuNFeDANFeRL::NotaDoEvento(const TInfEventoCollectionItem& evento, const TNFe* nfe) const {
    // A note passed in wins without a check of its key against the event.
    if (nfe || !ZEDuNFe()) return nfe;
    // Only digits are compared, so a formatted key in the event still finds its note.
    const QString chave = SoDigitos(evento.InfEvento.chNFe);
    TNotasFiscais& notas = ZEDuNFe()->NotasFiscais();
    for (int i = 0; i < notas.Count(); ++i)
        if (notas[i].NumID() == chave) return &notas[i].NFe();
    return nullptr;
}

void TZEDuNFeDANFeRL::ImprimirDANFE(const TNFe* nfe) {
    const std::vector<const TNFe*> notas = Notas(nfe);
    if (notas.empty()) return;
    TfrlDANFeRL::Imprimir(ModeloDANFe(TipoDANFE()), *this, notas);
}

void TZEDuNFeDANFeRL::ImprimirDANFEPDF(const TNFe* nfe) {
    // Cleared before any early return, so paths of a previous run cannot be mistaken for new ones.
    arquivoPDF_.clear();
    const std::vector<const TNFe*> notas = Notas(nfe);
    if (notas.empty()) return;
    const TfrlDANFeRL::Fabrica modelo = ModeloDANFe(TipoDANFE());
    QStringList arquivos;
    for (const TNFe* nota : notas) {
        const QString arquivo = PathPDF() + SoDigitos(nota->infNFe.Id) + u"-nfe.pdf"_s;
        TfrlDANFeRL::SalvarPDF(modelo, *this, *nota, arquivo);
        arquivos << arquivo;
        // Updated after each saved note: if a later one throws, the list still names the files
        // already written.
        arquivoPDF_ = arquivos.join(u'\n');
    }
}

void TZEDuNFeDANFeRL::ImprimirEVENTO(const TNFe* nfe) {
    if (!ZEDuNFe()) return;
    const TInfEventoCollection& eventos = ZEDuNFe()->EventoNFe().Evento;
    // Unlike the notes, which go out as one job, each event gets its own Imprimir call.
    for (qsizetype i = 0; i < eventos.Count(); ++i)
        TfrlDANFeEventoRL::Imprimir(&criar<TfrlDANFeEventoRLRetrato, TfrlDANFeEventoRL>, *this, eventos.GetItem(i),
                                    NotaDoEvento(eventos.GetItem(i), nfe));
}

void TZEDuNFeDANFeRL::ImprimirEVENTOPDF(const TNFe* nfe) {
    arquivoPDF_.clear();
    if (!ZEDuNFe()) return;
    const TInfEventoCollection& eventos = ZEDuNFe()->EventoNFe().Evento;
    QStringList arquivos;
    for (qsizetype i = 0; i < eventos.Count(); ++i) {
        const TInfEventoCollectionItem& evento = eventos.GetItem(i);
        const QString arquivo = PathPDF() + SoDigitos(evento.InfEvento.Id) + u"-procEventoNFe.pdf"_s;
        TfrlDANFeEventoRL::SalvarPDF(&criar<TfrlDANFeEventoRLRetrato, TfrlDANFeEventoRL>, *this, evento,
                                     NotaDoEvento(evento, nfe), arquivo);
        arquivos << arquivo;
        // Renewed per event for the same reason as with the notes, so it names only files whose
        // saving returned.
        arquivoPDF_ = arquivos.join(u'\n');
    }
}

void TZEDuNFeDANFeRL::ImprimirINUTILIZACAO(const TNFe* nfe) {
    if (!ZEDuNFe()) return;
    TfrmNFeDAInutRL::Imprimir(&criar<TfrmNFeDAInutRLRetrato, TfrmNFeDAInutRL>, *this, ZEDuNFe()->InutNFe(), nfe);
}

void TZEDuNFeDANFeRL::ImprimirINUTILIZACAOPDF(const TNFe* nfe) {
    if (!ZEDuNFe()) return;
    // There is a single voiding, so the field holds one path and serves directly as the target
    // file.
    arquivoPDF_ = PathPDF() + SoDigitos(ZEDuNFe()->InutNFe().ID) + u"-procInutNFe.pdf"_s;
    TfrmNFeDAInutRL::SalvarPDF(&criar<TfrmNFeDAInutRLRetrato, TfrmNFeDAInutRL>, *this, ZEDuNFe()->InutNFe(), nfe,
                               arquivoPDF_);
}
