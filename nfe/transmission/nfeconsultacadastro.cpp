/*
 * Queries a state's taxpayer registry and leaves the parsed answer in RetornoCadastro, with its
 * main fields copied to the members. DefinirURL settles the state and the message version, which
 * the message and the SOAP header then use. Mato Grosso's differences are spread over several
 * steps: the body element is swapped when the service starts and put back when it ends, and the
 * message is wrapped after it is generated.
 */
#include "nfe/transmission/nfeconsultacadastro.h"

#include "nfe/model/conscad.h"
#include "nfe/model/dfexception.h"
#include "nfe/model/fiscalchecks.h"
#include "nfe/model/retconscad.h"
#include "nfe/transmission/configuracoes.h"
#include "nfe/transmission/geralconf.h"
#include "nfe/transmission/webservicesconf.h"
#include "nfe/transmission/zedunfe.h"

using namespace Qt::StringLiterals;

TNFeConsultaCadastro::TNFeConsultaCadastro(TZEDuNFe& dono) : TNFeWebService(dono) { TNFeConsultaCadastro::Clear(); }

TNFeConsultaCadastro::~TNFeConsultaCadastro() = default;

// UF, IE, CNPJ and CPF are the caller's query and stay. RetornoCadastro is replaced, so pointers
// into the former result become invalid.
void TNFeConsultaCadastro::Clear() {
    TNFeWebService::Clear();
    StatusChamada = TStatusNFe::stConsultaCadastro;
    LayoutServico = TLayOutNFe::lyNfeConsultaCadastro;
    SufixoEnvio = u"ped-cad"_s;
    SufixoResposta = u"cad"_s;
    verAplic.clear();
    xMotivo.clear();
    versao.clear();
    cStat = 0;
    dhCons = {};
    cUF = ConfigNFe.WebServices().UFCodigo();
    RetornoCadastro = std::make_unique<TRetConsCad>();
}

// Holds for exactly layout 4.00; UF is compared in capitals, so "mt" counts as well.
bool TNFeConsultaCadastro::ServicoMatoGrosso() const {
    return ConfigNFe.Geral().VersaoDF == TdfVersaoDF::ve400 && UF.toUpper() == u"MT"_s;
}

void TNFeConsultaCadastro::InicializarServico() {
    TNFeWebService::InicializarServico();
    // Saved on each start, whatever the state, because FinalizarServico restores it
    // unconditionally.
    ElementoCorpoSalvo = ElementoCorpo;
    if (ServicoMatoGrosso()) ElementoCorpo = u"consultaCadastro"_s;
}

void TNFeConsultaCadastro::FinalizarServico() {
    TNFeWebService::FinalizarServico();
    ElementoCorpo = ElementoCorpoSalvo;
}

void TNFeConsultaCadastro::DefinirURL() {
    VersaoDados.clear();
    URLServico.clear();
    NamespaceServico.clear();
    AcaoSoap.clear();
    double versao = VersaoDFToDbl(ConfigNFe.Geral().VersaoDF);
    // The configured state is stored in UF itself, as the message and the SOAP header read it from
    // there. It remains for later queries until the caller sets another.
    if (UF.isEmpty()) UF = ConfigNFe.WebServices().UF();
    ZEDuNFe.LerServicoDeParams(ZEDuNFe.GetNomeModeloDFe(), UF, ConfigNFe.WebServices().Ambiente,
                               LayOutToServico(LayoutServico), versao, URLServico, NamespaceServico, AcaoSoap);
    VersaoDados = QString::number(versao, 'f', 2);
}

void TNFeConsultaCadastro::DefinirServicoEAction() {
    const bool layout4 = ConfigNFe.Geral().VersaoDF >= TdfVersaoDF::ve400;
    if (NamespaceServico.isEmpty())
        NamespaceServico = NamespaceWSDL() + (layout4 ? u"CadConsultaCadastro4"_s : u"CadConsultaCadastro2"_s);
    // For 4.00 the action is the namespace plus the operation; below that the two are equal. The
    // namespace must therefore be complete by now.
    if (AcaoSoap.isEmpty()) AcaoSoap = layout4 ? NamespaceServico + u"/consultaCadastro"_s : NamespaceServico;
}

void TNFeConsultaCadastro::DefinirDadosMsg() {
    TConsCad pedido;
    // The registry's schema only knows the abbreviation in capitals.
    pedido.UF = UF.toUpper();
    pedido.IE = IE;
    pedido.CNPJ = CNPJ;
    pedido.CPF = CPF;
    // Tested on the capitals just stored; Mato Grosso gets this version at every layout, not just
    // at 4.00.
    pedido.Versao = pedido.UF == u"MT"_s ? u"2.00"_s : VersaoDados;
    AjustarOpcoes(pedido.Gerador.Opcoes);
    pedido.GerarXml();
    DadosEnvio = pedido.Gerador.ArquivoFormatoXML;
    if (ServicoMatoGrosso()) DadosEnvio = u"<nfeDadosMsg>"_s + DadosEnvio + u"</nfeDadosMsg>"_s;
}

bool TNFeConsultaCadastro::TratarResposta() {
    RespostaXML = ExtrairResultado({u"consultaCadastro2Result"_s, u"nfeResultMsg"_s, u"consultaCadastro4Result"_s});
    VerificarRetornoWS();
    // Parsed straight into the member, so the registrations are there for the caller without a
    // copy.
    TRetConsCad& resposta = *RetornoCadastro;
    resposta.Leitor.Arquivo = RespostaXML;
    if (!resposta.LerXml()) throw EZEDuDFeException(resposta.MensagemErro);
    versao = resposta.versao;
    verAplic = resposta.verAplic;
    cStat = resposta.cStat;
    xMotivo = resposta.xMotivo;
    dhCons = resposta.dhCons;
    cUF = resposta.cUF;
    MensagemRetorno = xMotivo;
    // Any other status returns false, with the reason left in xMotivo and MensagemRetorno.
    return cStat == 111 || cStat == 112;
}

QString TNFeConsultaCadastro::GerarUFSoap() const {
    // Taken from the queried UF, not from the cUF member, which after an answer holds the state
    // the answer gave; "sp" gives 35.
    return u"<cUF>"_s + QString::number(UFtoCUF(UF.toUpper())) + u"</cUF>"_s;
}

QString TNFeConsultaCadastro::GerarMsgLog() const {
    return u"Versão Layout: "_s + versao + u" \r\nVersão Aplicativo: "_s + verAplic + u" \r\nStatus Código: "_s +
           QString::number(cStat) + u" \r\nStatus Descrição: "_s + xMotivo + u" \r\nUF: "_s + CodigoParaUF(cUF) +
           u" \r\nConsulta: "_s + FormatarDataHora(dhCons) + u" \r\n"_s;
}
