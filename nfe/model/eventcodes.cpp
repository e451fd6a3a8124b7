/*
 * Translates event types and schema names between their enumerations and the texts of the fiscal
 * services. Writing an event uses two fixed tables, one by position for the numeric code and one
 * by member for the name. Reading a code goes through a registry of converters, one for each
 * document type, because some codes stand for different events in different documents. A converter
 * therefore has to be registered through RegisterStrToTpEventoDFe before StrToTpEventoDFe can
 * recognise codes of its document. Schema names are matched against the enumeration's own member
 * names, without a table.
 */
#include "nfe/model/eventcodes.h"

#include "nfe/model/enumerado.h"

#include <QMetaEnum>
#include <stdexcept>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// The position is the key: TpEventoToStr takes the text at the member's ordinal without a bounds
// check. A new member needs its code at the same place here, and an entry inserted or moved alone
// shifts the codes of those after it. Codes may repeat: 110112 is both teEncerramento and
// teCancelamentoPorSubstituicao, and 110115 both teNaoEmbarque and teEvento110115, so a code alone
// does not identify the member.
constexpr QStringView CodigosEvento[] = {
    u"-99999",  // teNaoMapeado
    u"110110",  // teCCe
    u"110111",  // teCancelamento
    u"210200",  // teManifDestConfirmacao
    u"210210",  // teManifDestCiencia
    u"210220",  // teManifDestDesconhecimento
    u"210240",  // teManifDestOperNaoRealizada
    u"110112",  // teEncerramento
    u"110113",  // teEPEC
    u"110114",  // teInclusaoCondutor
    u"110160",  // teMultiModal
    u"310620",  // teRegistroPassagem
    u"510620",  // teRegistroPassagemBRId
    u"110140",  // teEPECNFe
    u"610600",  // teRegistroCTe
    u"610501",  // teRegistroPassagemNFeCancelado
    u"610550",  // teRegistroPassagemNFeRFID
    u"610601",  // teCTeCancelado
    u"610611",  // teMDFeCancelado
    u"990900",  // teVistoriaSuframa
    u"111500",  // tePedProrrog1
    u"111501",  // tePedProrrog2
    u"111502",  // teCanPedProrrog1
    u"111503",  // teCanPedProrrog2
    u"411500",  // teEventoFiscoPP1
    u"411501",  // teEventoFiscoPP2
    u"411502",  // teEventoFiscoCPP1
    u"411503",  // teEventoFiscoCPP2
    u"610500",  // teRegistroPassagemNFe
    u"990910",  // teConfInternalizacao
    u"000000",  // teCTeAutorizado
    u"610610",  // teMDFeAutorizado
    u"610110",  // tePrestDesacordo
    u"110170",  // teGTV
    u"310610",  // teMDFeAutorizado2
    u"110115",  // teNaoEmbarque
    u"310611",  // teMDFeCancelado2
    u"610614",  // teMDFeAutorizadoComCTe
    u"610510",  // teRegPasNfeProMDFe
    u"610514",  // teRegPasNfeProMDFeCte
    u"610554",  // teRegPasAutMDFeComCte
    u"610615",  // teCancelamentoMDFeAutComCTe
    u"790700",  // teAverbacaoExportacao
    u"240130",  // teAutCteComplementar
    u"240131",  // teCancCteComplementar
    u"240140",  // teCTeSubstituicao
    u"240150",  // teCTeAnulacao
    u"240160",  // teLiberacaoEPEC
    u"240170",  // teLiberacaoPrazoCanc
    u"440130",  // teAutorizadoRedespacho
    u"440140",  // teAutorizadoRedespIntermed
    u"440150",  // teAutorizadoSubcontratacao
    u"440160",  // teAutorizadoServMultimodal
    u"110112",  // teCancelamentoPorSubstituicao
    u"110116",  // teAlteracaoPoltrona
    u"110180",  // teEvento110180
    u"110181",  // teEvento110181
    u"110115",  // teEvento110115
};

// Found by member, so the order is free here. teEvento110180, teEvento110181 and teEvento110115
// have no pair, and TpEventoToNome gives an empty text for them.
constexpr CodigoEnumerado<TdfTpEvento> NomesEvento[] = {
    {u"NaoMapeado", TdfTpEvento::teNaoMapeado},
    {u"CCe", TdfTpEvento::teCCe},
    {u"Cancelamento", TdfTpEvento::teCancelamento},
    {u"ManifDestConfirmacao", TdfTpEvento::teManifDestConfirmacao},
    {u"ManifDestCiencia", TdfTpEvento::teManifDestCiencia},
    {u"ManifDestDesconhecimento", TdfTpEvento::teManifDestDesconhecimento},
    {u"ManifDestOperNaoRealizada", TdfTpEvento::teManifDestOperNaoRealizada},
    {u"Encerramento", TdfTpEvento::teEncerramento},
    {u"EPEC", TdfTpEvento::teEPEC},
    {u"InclusaoCondutor", TdfTpEvento::teInclusaoCondutor},
    {u"MultiModal", TdfTpEvento::teMultiModal},
    {u"RegistroPassagem", TdfTpEvento::teRegistroPassagem},
    {u"RegistroPassagemBRId", TdfTpEvento::teRegistroPassagemBRId},
    {u"EPECNFe", TdfTpEvento::teEPECNFe},
    {u"RegistroCTe", TdfTpEvento::teRegistroCTe},
    {u"RegistroPassagemNFeCancelado", TdfTpEvento::teRegistroPassagemNFeCancelado},
    {u"RegistroPassagemNFeRFID", TdfTpEvento::teRegistroPassagemNFeRFID},
    {u"CTeCancelado", TdfTpEvento::teCTeCancelado},
    {u"MDFeCancelado", TdfTpEvento::teMDFeCancelado},
    {u"VistoriaSuframa", TdfTpEvento::teVistoriaSuframa},
    {u"PedProrrog1", TdfTpEvento::tePedProrrog1},
    {u"PedProrrog2", TdfTpEvento::tePedProrrog2},
    {u"CanPedProrrog1", TdfTpEvento::teCanPedProrrog1},
    {u"CanPedProrrog2", TdfTpEvento::teCanPedProrrog2},
    {u"EventoFiscoPP1", TdfTpEvento::teEventoFiscoPP1},
    {u"EventoFiscoPP2", TdfTpEvento::teEventoFiscoPP2},
    {u"EventoFiscoCPP1", TdfTpEvento::teEventoFiscoCPP1},
    {u"EventoFiscoCPP2", TdfTpEvento::teEventoFiscoCPP2},
    {u"RegistroPassagemNFe", TdfTpEvento::teRegistroPassagemNFe},
    {u"ConfInternalizacao", TdfTpEvento::teConfInternalizacao},
    {u"CTeAutorizado", TdfTpEvento::teCTeAutorizado},
    {u"MDFeAutorizado", TdfTpEvento::teMDFeAutorizado},
    {u"PrestDesacordo", TdfTpEvento::tePrestDesacordo},
    {u"GTV", TdfTpEvento::teGTV},
    {u"MDFeAutorizado2", TdfTpEvento::teMDFeAutorizado2},
    {u"NaoEmbarque", TdfTpEvento::teNaoEmbarque},
    {u"MDFeCancelado2", TdfTpEvento::teMDFeCancelado2},
    {u"MDFeAutorizadoComCTe", TdfTpEvento::teMDFeAutorizadoComCTe},
    {u"RegPasNfeProMDFe", TdfTpEvento::teRegPasNfeProMDFe},
    {u"RegPasNfeProMDFeCte", TdfTpEvento::teRegPasNfeProMDFeCte},
    {u"RegPasAutMDFeComCte", TdfTpEvento::teRegPasAutMDFeComCte},
    {u"CancelamentoMDFeAutComCTe", TdfTpEvento::teCancelamentoMDFeAutComCTe},
    {u"AverbacaoExportacao", TdfTpEvento::teAverbacaoExportacao},
    {u"AutCteComplementar", TdfTpEvento::teAutCteComplementar},
    {u"CancCteComplementar", TdfTpEvento::teCancCteComplementar},
    {u"CTeSubstituicao", TdfTpEvento::teCTeSubstituicao},
    {u"CTeAnulacao", TdfTpEvento::teCTeAnulacao},
    {u"LiberacaoEPEC", TdfTpEvento::teLiberacaoEPEC},
    {u"LiberacaoPrazoCanc", TdfTpEvento::teLiberacaoPrazoCanc},
    {u"AutorizadoRedespacho", TdfTpEvento::teAutorizadoRedespacho},
    {u"AutorizadoRedespIntermed", TdfTpEvento::teAutorizadoRedespIntermed},
    {u"AutorizadoSubcontratacao", TdfTpEvento::teAutorizadoSubcontratacao},
    {u"AutorizadoServMultimodal", TdfTpEvento::teAutorizadoServMultimodal},
    {u"CancelamentoPorSubstituicao", TdfTpEvento::teCancelamentoPorSubstituicao},
    {u"AlteracaoPoltrona", TdfTpEvento::teAlteracaoPoltrona},
};

// One registered converter with the document type it serves, kept in upper case so that names
// compare without regard to case.
struct LeitorEventos {
    TStrToTpEvento conversor;
    QString documento;
};

// The list is created on the first call, so a converter may be registered during another source's
// static initialisation, whatever order those run in.
std::vector<LeitorEventos>& registro() {
    static std::vector<LeitorEventos> leitores;
    return leitores;
}

}  // namespace

// Needs no document type, unlike reading: each member has a place of its own in the table even
// where two share a code.
QString TpEventoToStr(TdfTpEvento t) { return EnumeradoToStrPorIndice<TdfTpEvento>(t, CodigosEvento); }

QString TpEventoToNome(TdfTpEvento t) { return EnumeradoToStr<TdfTpEvento>(t, NomesEvento); }

// The first converter registered for a document type stays. A later one under the same name, in
// any letter case, is ignored without notice, so repeated registration does no harm but cannot
// replace a converter.
void RegisterStrToTpEventoDFe(TStrToTpEvento conversor, QStringView documento) {
    const QString nome = documento.toString().toUpper();
    for (const LeitorEventos& leitor : registro())
        if (leitor.documento == nome) return;
    registro().push_back({conversor, nome});
}

// Hands the code to the converter of the document type, which also sets `ok`. With no converter
// registered for that type the result is teNaoMapeado and `ok` keeps the value the caller gave it.
TdfTpEvento StrToTpEventoDFe(bool& ok, QStringView codigo, QStringView documento) {
    const QString nome = documento.toString().toUpper();
    TdfTpEvento resultado = TdfTpEvento::teNaoMapeado;
    // The loop does not stop at a match, but registration keeps the names unique, so at most one
    // converter runs.
    for (const LeitorEventos& leitor : registro())
        if (leitor.documento == nome) resultado = leitor.conversor(ok, codigo);
    return resultado;
}

// Takes the name before the first underscore and adds the enumeration's "sch" prefix when it is
// absent: "resNFe_v1.01.xsd" becomes "resNFe", then "schresNFe", and gives TSchemaDFe::schresNFe.
// A text without an underscore is used whole.
TSchemaDFe StrToSchemaDFe(const QString& schema) {
    QString nome = schema.section(u'_', 0, 0);
    if (!nome.startsWith(u"sch")) nome.prepend(u"sch");
    // The member names come from Qt's meta-object data, so renaming a member of TSchemaDFe changes
    // which schema texts are recognised.
    const QMetaEnum meta = QMetaEnum::fromType<TSchemaDFe>();
    for (int i = 0; i < meta.keyCount(); ++i)
        if (nome.compare(QLatin1StringView(meta.key(i)), Qt::CaseInsensitive) == 0) return TSchemaDFe(meta.value(i));
    // Not an EZEDuDFeException: a handler for that type does not catch an unknown schema. The
    // message shows the name with its prefix, not the text received.
    throw std::invalid_argument(u"\"%1\" não é um valor TSchemaDFe válido."_s.arg(nome).toStdString());
}
