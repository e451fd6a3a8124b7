#pragma once
// Event types of the fiscal documents with their codes and names, the
// process-wide registry of event-code readers by document kind, and the
// schema kinds of distributed documents.

#include <QString>
#include <QStringView>
#include <QtCore/qobjectdefs.h>

enum class TdfTpEvento {
    teNaoMapeado,
    teCCe,
    teCancelamento,
    teManifDestConfirmacao,
    teManifDestCiencia,
    teManifDestDesconhecimento,
    teManifDestOperNaoRealizada,
    teEncerramento,
    teEPEC,
    teInclusaoCondutor,
    teMultiModal,
    teRegistroPassagem,
    teRegistroPassagemBRId,
    teEPECNFe,
    teRegistroCTe,
    teRegistroPassagemNFeCancelado,
    teRegistroPassagemNFeRFID,
    teCTeCancelado,
    teMDFeCancelado,
    teVistoriaSuframa,
    tePedProrrog1,
    tePedProrrog2,
    teCanPedProrrog1,
    teCanPedProrrog2,
    teEventoFiscoPP1,
    teEventoFiscoPP2,
    teEventoFiscoCPP1,
    teEventoFiscoCPP2,
    teRegistroPassagemNFe,
    teConfInternalizacao,
    teCTeAutorizado,
    teMDFeAutorizado,
    tePrestDesacordo,
    teGTV,
    teMDFeAutorizado2,
    teNaoEmbarque,
    teMDFeCancelado2,
    teMDFeAutorizadoComCTe,
    teRegPasNfeProMDFe,
    teRegPasNfeProMDFeCte,
    teRegPasAutMDFeComCte,
    teCancelamentoMDFeAutComCTe,
    teAverbacaoExportacao,
    teAutCteComplementar,
    teCancCteComplementar,
    teCTeSubstituicao,
    teCTeAnulacao,
    teLiberacaoEPEC,
    teLiberacaoPrazoCanc,
    teAutorizadoRedespacho,
    teAutorizadoRedespIntermed,
    teAutorizadoSubcontratacao,
    teAutorizadoServMultimodal,
    teCancelamentoPorSubstituicao,
    teAlteracaoPoltrona,
    teEvento110180,
    teEvento110181,
    teEvento110115,
};

namespace DFeEventos {
Q_NAMESPACE
enum class TSchemaDFe {
    schresNFe,
    schresEvento,
    schprocNFe,
    schprocEventoNFe,
    schresCTe,
    schprocCTe,
    schprocCTeOS,
    schprocEventoCTe,
    schresMDFe,
    schprocMDFe,
    schprocEventoMDFe,
    schresBPe,
    schprocBPe,
    schprocEventoBPe
};
Q_ENUM_NS(TSchemaDFe)
}  // namespace DFeEventos
using DFeEventos::TSchemaDFe;

// Six-character event code ("110110" for teCCe).
QString TpEventoToStr(TdfTpEvento t);
// The member's name without "te"; empty for the last three members.
QString TpEventoToNome(TdfTpEvento t);

using TStrToTpEvento = TdfTpEvento (*)(bool& ok, QStringView codigo);
// The first converter registered for a document kind stays.
void RegisterStrToTpEventoDFe(TStrToTpEvento conversor, QStringView documento);
// teNaoMapeado, with ok untouched, when nothing is registered for the kind.
TdfTpEvento StrToTpEventoDFe(bool& ok, QStringView codigo, QStringView documento);

// "resNFe_v1.01.xsd" gives schresNFe; throws std::invalid_argument for an unknown kind.
TSchemaDFe StrToSchemaDFe(const QString& schema);
