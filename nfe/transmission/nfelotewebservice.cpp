/*
 * Holds the steps shared by calls that work on a batch of notes. The layout version is settled
 * before the base class initialises, because the choice of service, its address and the SOAP
 * header depend on it; DefinirURL then looks the service up and DefinirServico completes its
 * names. Once an answer is in, the helpers find the note a protocol belongs to, compare digests
 * and turn the note into its processed document.
 */
#include "nfe/transmission/nfelotewebservice.h"

#include "nfe/model/nfe.h"
#include "nfe/model/procnfe.h"
#include "nfe/model/textutils.h"
#include "nfe/transmission/arquivosconf.h"
#include "nfe/transmission/configuracoes.h"
#include "nfe/transmission/declaracaoxml.h"
#include "nfe/transmission/geralconf.h"
#include "nfe/transmission/notafiscal.h"
#include "nfe/transmission/notasfiscais.h"
#include "nfe/transmission/webservicesconf.h"
#include "nfe/transmission/zedunfe.h"

#include <QFile>

using namespace Qt::StringLiterals;

TNFeLoteWebService::TNFeLoteWebService(TZEDuNFe& dono, TNotasFiscais& notas, TLayOutNFe autorizacao,
                                       TLayOutNFe recepcao)
    : TNFeWebService(dono), Notas(notas), layoutAutorizacao_(autorizacao), layoutRecepcao_(recepcao) {}

void TNFeLoteWebService::InicializarServico() {
    bool ok = false;
    VersaoDFLote =
        Notas.Count() == 0 ? ConfigNFe.Geral().VersaoDF : DblToVersaoDF(ok, Notas[0].NFe().infNFe.GetVersao());
    TNFeWebService::InicializarServico();
    // The header element is put back as well as emptied, since one object may serve both kinds of
    // batch: after a 4.00 batch, a 3.10 one gets CabecalhoSalvo again.
    if (VersaoDFLote < TdfVersaoDF::ve400) ElementoCabecalho = CabecalhoSalvo;
    else ElementoCabecalho.clear();
}

void TNFeLoteWebService::DefinirURL() {
    const TWebServicesConf& webServices = ConfigNFe.WebServices();
    TdfModeloDF modelo = ConfigNFe.Geral().ModeloDF();
    int codigoUF = webServices.UFCodigo();
    // An empty batch falls back on the configured model and state.
    if (Notas.Count() > 0) {
        const TIde& ide = Notas[0].NFe().ide;
        modelo = ide.mod == 65 ? TdfModeloDF::moNFCe : TdfModeloDF::moNFe;
        codigoUF = ide.cUF;
        if (ide.tpAmb != webServices.Ambiente)
            GerarException(
                u"Ambiente do XML (tpAmb) é diferente do configurado no Componente "
                "(Configuracoes.WebServices.Ambiente)"_s);
    }
    tpAmb = webServices.Ambiente;
    VersaoDados.clear();
    URLServico.clear();
    // DefinirServico keeps a namespace or action that is already filled in, so a leftover from an
    // earlier call would pass for the table's own entry.
    NamespaceServico.clear();
    AcaoSoap.clear();
    // UsaAutorizacao() reads this choice back from LayoutServico, so it has to be made before
    // DefinirServico runs.
    LayoutServico = TZEDuNFe::UsaAutorizacao(VersaoDFLote, modelo, codigoUF) ? layoutAutorizacao_ : layoutRecepcao_;
    double versao = VersaoDFToDbl(VersaoDFLote);
    ZEDuNFe.LerServicoDeParams(ModeloDFToPrefixo(modelo), ZEDuNFe.SecaoServicos(CodigoParaUF(codigoUF)), tpAmb,
                               LayOutToServico(LayoutServico), versao, URLServico, NamespaceServico, AcaoSoap);
    VersaoDados = QString::number(versao, 'f', 2);
}

// Below 4.00, or with the reception service, both names are overwritten and the action equals the
// namespace. Otherwise only empty ones are filled, the action as namespace, slash and acao4.
void TNFeLoteWebService::DefinirServico(const QString& antigo, const QString& autorizacao, const QString& autorizacao4,
                                        const QString& acao4) {
    const QString n = NamespaceWSDL();
    if (!UsaAutorizacao() || VersaoDFLote < TdfVersaoDF::ve400) {
        NamespaceServico = n + (UsaAutorizacao() ? autorizacao : antigo);
        AcaoSoap = NamespaceServico;
        return;
    }
    if (NamespaceServico.isEmpty()) NamespaceServico = n + autorizacao4;
    if (AcaoSoap.isEmpty()) AcaoSoap = NamespaceServico + u'/' + acao4;
}

// Only digits are compared, so a key with letters in front still matches. The result points into
// Notas and is not the caller's to delete.
NotaFiscal* TNFeLoteWebService::NotaDaChave(const QString& chave) const {
    const QString digitos = digitsOnly(chave);
    for (int i = 0; i < Notas.Count(); ++i)
        if (Notas[i].NumID() == digitos) return &Notas[i];
    return nullptr;
}

// An empty digVal, or the check switched off, counts as no difference.
bool TNFeLoteWebService::DigestDiverge(const NotaFiscal& nota, const QString& digVal) const {
    return ConfigNFe.Geral().ValidarDigest && !digVal.isEmpty() && digVal != nota.NFe().Signature.DigestValue;
}

void TNFeLoteWebService::AnexarProcessado(NotaFiscal& nota, const QString& protocolo) {
    TProcNFe processado;
    processado.DocumentoNFe = SemDeclaracao(nota.GetXMLAssinado());
    processado.DocumentoProt = protocolo;
    processado.Versao = VersaoDados;
    AjustarOpcoes(processado.Gerador.Opcoes);
    // Without a processed document the note keeps its signed XML and its file.
    if (!processado.GerarXml()) return;
    nota.SetXMLNota(processado.Gerador.ArquivoFormatoXML);

    const TArquivosConfNFe& arquivos = ConfigNFe.Arquivos();
    // The note in memory has already changed by now; these switches hold back only the files.
    if (!arquivos.Salvar || (arquivos.SalvarApenasNFeProcessadas && !nota.Processada())) return;
    QString regravado;
    if (!nota.NomeArquivo.isEmpty() && QFile::exists(nota.NomeArquivo)) {
        ZEDuNFe.Gravar(nota.NomeArquivo, nota.XMLNota());
        regravado = nota.NomeArquivo;
    }
    // The file just rewritten already holds the processed document, so GravarXML runs only when
    // the note's computed path is a different one.
    if (nota.CalcularNomeArquivoCompleto() != regravado) nota.GravarXML();
}
