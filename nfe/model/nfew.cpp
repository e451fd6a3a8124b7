/*
 * Turns a TNFe into the XML of the note, and on request into the TXT layout as well. GerarXml
 * drives the work: it fixes the layout version, derives the access key, stores the key's parts
 * back in the note, and then lets the group methods write through the shared Gerador. The
 * supplement, the signature and the protocol follow the main group. Problems are collected as
 * alerts while the text is still produced. The version and the key are set at the start of
 * GerarXml, and the group methods rely on them.
 */
#include "nfe/model/nfew.h"

#include "nfe/model/datetimeutils.h"
#include "nfe/model/dfeutil.h"
#include "nfe/model/fiscalchecks.h"
#include "nfe/model/layouttxt.h"
#include "nfe/model/nfe.h"
#include "nfe/model/textfilters.h"
#include "nfe/model/textutils.h"

using namespace Qt::StringLiterals;

namespace {

const QString AtributoNamespaceNFe = u"xmlns=\"http://www.portalfiscal.inf.br/nfe\""_s;

// The authority's answer may hold any character: escape it for XML.
QString escapar(const QString& texto) { return FiltrarTextoXML(false, texto, false, u";", false); }

// The value goes in as it is, so callers pass free text through escapar first.
QString elemento(const QString& tag, const QString& valor) { return u'<' + tag + u'>' + valor + u"</"_s + tag + u'>'; }

}  // namespace

TNFeW::TNFeW(TNFe& nfe) : NFe(nfe) {
    Gerador.GruposForaDoNivel = u"|?xml version|NFe xmlns|infNFe versao|obsCont|obsFisco|"_s;
}

bool TNFeW::desde(double versao) const { return versao_ >= versao - 1e-6; }

void TNFeW::alertarMaximo(const QString& id, const QString& tag, qsizetype quantidade, int maximo,
                          const QString& descricao) {
    // Reaching the limit is allowed: with a maximum of 10, ten entries pass and eleven raise an
    // alert. Nothing is cut off here, but the alert makes GerarXml return false.
    if (quantidade > maximo)
        Gerador.RegistrarAlerta(
            id, tag, descricao,
            u"Número de ocorrências maior que o máximo permitido - Máximo "_s + QString::number(maximo));
}

// The offset is worked out from the note's state and from the date itself, since both can change
// it.
QString TNFeW::dataHoraComFuso(const QDateTime& dataHora) const {
    return DateTimeTodh(dataHora) + GetUTC(CUFtoUF(NFe.ide.cUF), dataHora);
}

// Returns true only when no alert was recorded. The text is built either way, so a false result
// still leaves an XML in Gerador.
bool TNFeW::GerarXml() {
    Gerador.ListaDeAlertas.clear();
    versao_ = NFe.infNFe.GetVersao();
    Versao310OuMais = desde(3.10);
    // Takes what lies between the first pair of quotes, so versao="4.00" gives 4.00.
    VersaoTexto = NFe.infNFe.GetVersaoStr().section(u'"', 1, 1).left(4);

    // A note issued by the tax office carries the office's CNPJ in its key.
    const QString dono = NFe.avulsa.CNPJ.trimmed().isEmpty() ? NFe.Emit.CNPJCPF : NFe.avulsa.CNPJ;
    // The key must exist before any group is written. Id, cDV and cNF are taken back from it and
    // overwrite the note's own values, so that the identification group agrees with the key.
    ChaveAcesso = GerarChaveAcesso(NFe.ide.cUF, NFe.ide.dEmi, dono, NFe.ide.serie, NFe.ide.nNF,
                                   TpEmisToStr(NFe.ide.tpEmis).toInt(), NFe.ide.cNF, NFe.ide.mod);
    NFe.infNFe.Id = u"NFe"_s + ChaveAcesso;
    NFe.ide.cDV = ExtrairDigitoChaveAcesso(ChaveAcesso);
    NFe.ide.cNF = int(ExtrairCodigoChaveAcesso(ChaveAcesso));

    Gerador.LayoutArquivoTXT = Opcoes.GerarTXTSimultaneamente ? LinhasLayoutTXTNFe(VersaoTexto) : QStringList();
    Gerador.ArquivoFormatoXML.clear();
    Gerador.ArquivoFormatoTXT.clear();
    // Room for a usual note up front: two large texts growing side by side
    // make the allocator give memory back to the system and take it again
    // at every note.
    const qsizetype itens = NFe.det.Count();
    Gerador.ArquivoFormatoXML.reserve(2048 + 1024 * itens);
    if (!Gerador.LayoutArquivoTXT.isEmpty()) Gerador.ArquivoFormatoTXT.reserve(1024 + 1024 * itens);
    // One flag decides both the opening and the closing of nfeProc, which keeps the wrapper
    // balanced.
    const bool comProtocolo = !NFe.procNFe.nProt.isEmpty();
    if (comProtocolo) Gerador.EscreverGrupo(u"nfeProc "_s + NFe.infNFe.GetVersaoStr() + u' ' + AtributoNamespaceNFe);
    Gerador.EscreverGrupo(u"NFe "_s + AtributoNamespaceNFe);
    Gerador.EscreverGrupo(u"infNFe "_s + NFe.infNFe.GetVersaoStr() + u" Id=\""_s + NFe.infNFe.Id + u'"');
    GerarInfNFe();
    Gerador.EscreverGrupo(u"/infNFe"_s);
    GerarInfNFeSupl();
    GerarAssinatura();
    Gerador.EscreverGrupo(u"/NFe"_s);
    if (comProtocolo) {
        Gerador.EscreverTexto(textoProtocolo());
        Gerador.EscreverGrupo(u"/nfeProc"_s);
    }
    Gerador.AjustarRegistrosTXT(NFe.infNFe.Id);
    return Gerador.ListaDeAlertas.isEmpty();
}

// The calls follow the element order that the NF-e schema fixes, so moving one would yield an
// invalid document.
void TNFeW::GerarInfNFe() {
    GerarIde();
    GerarEmit();
    GerarAvulsa();
    const TDest& dest = NFe.dest;
    // Model 65 may omit the recipient: it is written only with a document, a foreign
    // identification or a foreign address. Other models always get the group.
    if (!dest.CNPJCPF.isEmpty() || !dest.idEstrangeiro.isEmpty() || dest.enderDest.UF == UF_EXTERIOR ||
        NFe.ide.mod != 65)
        GerarDest();
    // The street decides whether a pickup or delivery place exists. The pickup's city and state go
    // through DefinirMunicipioUF with the emitter's country, while the delivery's are passed on
    // unchanged.
    if (!NFe.retirada.xLgr.trimmed().isEmpty())
        GerarLocal(NFe.retirada, u'F',
                   DefinirMunicipioUF(NFe.retirada.cMun, NFe.retirada.xMun, NFe.retirada.UF, NFe.Emit.enderEmit.cPais));
    if (!NFe.entrega.xLgr.trimmed().isEmpty())
        GerarLocal(NFe.entrega, u'G', {NFe.entrega.cMun, NFe.entrega.xMun, NFe.entrega.UF});
    GerarAutXML();
    GerarDet();
    GerarTotal();
    GerarTransp();
    GerarCobr();
    // Model 55 gets payments only from 4.00, other models from 3.00. At 3.10 a model 65 note has
    // the group and a model 55 note does not.
    if (desde(4.00) || (desde(3.00) && NFe.ide.mod != 55)) GerarPag();
    GerarInfAdic();
    GerarExporta();
    GerarCompra();
    GerarCana();
    if (desde(4.00)) GerarInfRespTec();
}

void TNFeW::GerarInfNFeSupl() {
    if (NFe.infNFeSupl.qrCode.isEmpty()) return;
    Gerador.EscreverGrupo(u"infNFeSupl"_s);
    // The QR address usually contains ampersands, which CDATA allows unescaped. LerInfNFeSupl
    // delivers the address without the section, so it is added again here.
    Gerador.EscreverCampo(TdfTipoCampo::tcTexto, u"ZX02"_s, u"qrCode"_s, 100, 600, 1,
                          u"<![CDATA["_s + NFe.infNFeSupl.qrCode + u"]]>"_s,
                          u"Texto com o QR-Code impresso no DANFE NFC-e."_s, false);
    if (desde(4.00))
        Gerador.EscreverCampo(TdfTipoCampo::tcTexto, u"ZX03"_s, u"urlChave"_s, 21, 85, 1, NFe.infNFeSupl.urlChave,
                              u"URL de consulta por chave de acesso a ser impressa no DANFE NFC-e"_s, false);
    Gerador.EscreverGrupo(u"/infNFeSupl"_s);
}

void TNFeW::GerarAssinatura() {
    TSignature& assinatura = NFe.Signature;
    const bool algum = !assinatura.DigestValue.isEmpty() || !assinatura.SignatureValue.isEmpty() ||
                       !assinatura.X509Certificate.isEmpty();
    const bool todos = !assinatura.DigestValue.isEmpty() && !assinatura.SignatureValue.isEmpty() &&
                       !assinatura.X509Certificate.isEmpty();
    bool gerar = false;
    switch (Opcoes.GerarTagAssinatura) {
    case TdfTagAssinatura::taNunca:
        gerar = false;
        break;
    case TdfTagAssinatura::taSempre:
        gerar = true;
        break;
    case TdfTagAssinatura::taSomenteSeAssinada:
        gerar = todos;
        break;
    case TdfTagAssinatura::taSomenteParaNaoAssinada:
        gerar = !algum;
        break;
    }
    if (!gerar) return;
    // Replaces any URI read earlier, so the reference points at the Id that GerarXml has just set.
    assinatura.URI = u"#NFe"_s + digitsOnly(NFe.infNFe.Id);
    // The signature builds its text in a generator of its own. It takes over the indentation
    // first, and the result is then appended to the note's XML.
    assinatura.Gerador.Opcoes.IdentarXML = Gerador.Opcoes.IdentarXML;
    assinatura.GerarXML();
    Gerador.ArquivoFormatoXML += assinatura.Gerador.ArquivoFormatoXML;
}

// Builds the protocol as finished markup without Gerador's field checks, so nothing here raises an
// alert. Texts are escaped; numbers and converted codes are not.
QString TNFeW::textoProtocolo() const {
    const TProcNFe& p = NFe.procNFe;
    QString recebimento = DateTimeTodh(p.dhRecbto);
    // The time zone offset is added only from layout 3.10 on.
    if (Versao310OuMais) recebimento += GetUTC(CUFtoUF(NFe.ide.cUF), p.dhRecbto);
    QString texto = u"<protNFe "_s + NFe.infNFe.GetVersaoStr() + u"><infProt>"_s +
                    elemento(u"tpAmb"_s, TpAmbToStr(p.tpAmb)) + elemento(u"verAplic"_s, escapar(p.verAplic)) +
                    elemento(u"chNFe"_s, escapar(p.chNFe)) + elemento(u"dhRecbto"_s, recebimento) +
                    elemento(u"nProt"_s, escapar(p.nProt)) + elemento(u"digVal"_s, escapar(p.digVal)) +
                    elemento(u"cStat"_s, QString::number(p.cStat)) + elemento(u"xMotivo"_s, escapar(p.xMotivo));
    // Either value brings in both elements: an xMsg with cMsg 0 is written together with a cMsg of
    // 0.
    if (p.cMsg > 0 || !p.xMsg.isEmpty())
        texto += elemento(u"cMsg"_s, QString::number(p.cMsg)) + elemento(u"xMsg"_s, escapar(p.xMsg));
    return texto + u"</infProt></protNFe>"_s;
}
