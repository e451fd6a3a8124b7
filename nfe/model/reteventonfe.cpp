/*
 * Fills the public fields of TRetEventoNFe from the XML of an event request, its answer, or both,
 * reading through one shared cursor, Leitor. LerXml() tries the signed request first and the
 * answer second, so a processed event fills InfEvento, Signature and the answer fields, while a
 * plain answer leaves the first two alone. ExtrairGrupo() moves the cursor to a group and the
 * field reads after it work on that group, which makes the order of the extractions part of the
 * logic.
 */
#include "nfe/model/reteventonfe.h"

#include "nfe/model/conversionerror.h"
#include "nfe/model/leituraresposta.h"
#include "nfe/model/nfecodes.h"

using namespace Qt::StringLiterals;

namespace {

// ok is not checked, so this function raises no error for an unknown event code; the caller gets
// whatever StrToTpEventoNFe() returns for it.
TdfTpEvento lerTpEvento(TLeitor& leitor) {
    bool ok = false;
    return StrToTpEventoNFe(ok, leitor.LerTexto(u"tpEvento"_s));
}

}  // namespace

bool TRetEventoNFe::LerXml() {
    return LerResposta(Leitor, MensagemErro, [this] {
        Leitor.Grupo = Leitor.Arquivo;
        // Both results are stored before they are combined: with lerPedido() || lerResposta() the
        // answer of a processed event would be skipped once the request was found.
        const bool pedido = lerPedido();
        const bool resposta = lerResposta();
        return pedido || resposta;
    });
}

// The result depends on the evento group alone. When infEvento or Signature is missing, the
// matching fields keep their earlier values and the method still returns true.
bool TRetEventoNFe::lerPedido() {
    if (Leitor.ExtrairGrupo(1, u"evento"_s).isEmpty()) return false;
    if (!Leitor.ExtrairGrupo(2, u"infEvento"_s).isEmpty()) {
        InfEvento.Id = Leitor.LerAtributo(u"Id"_s, u"infEvento"_s);
        InfEvento.cOrgao = LerInteiroResposta(Leitor, u"cOrgao"_s);
        InfEvento.tpAmb = LerTpAmbResposta(Leitor);
        InfEvento.CNPJ = Leitor.LerTexto(u"CNPJ"_s);
        InfEvento.chNFe = Leitor.LerTexto(u"chNFe"_s);
        InfEvento.dhEvento = LerDataHoraResposta(Leitor, u"dhEvento"_s);
        InfEvento.tpEvento = lerTpEvento(Leitor);
        InfEvento.nSeqEvento = LerInteiroResposta(Leitor, u"nSeqEvento"_s);
        const QString verEvento = Leitor.LerTexto(u"verEvento"_s);
        const auto numero = Decimal10::parse(verEvento);
        // An empty or absent verEvento is accepted and stored as empty text. Text that does not
        // parse as a number ends the reading here, before lerResposta() gets its turn.
        if (!verEvento.isEmpty() && !numero)
            throw ConversionError(u"Tag <verEvento> com conteúdo inválido. %1"_s.arg(verEvento));
        InfEvento.verEvento = numero ? numero->toShortText() : QString();
        if (!Leitor.ExtrairGrupo(3, u"detEvento"_s).isEmpty()) lerDetalhe();
    }
    if (!Leitor.ExtrairGrupo(2, u"Signature"_s).isEmpty()) {
        Signature.URI = Leitor.LerAtributo(u"Reference URI="_s);
        Signature.DigestValue = Leitor.LerTexto(u"DigestValue"_s);
        Signature.SignatureValue = Leitor.LerTexto(u"SignatureValue"_s);
        Signature.X509Certificate = Leitor.LerTexto(u"X509Certificate"_s);
    }
    return true;
}

// Expects the cursor on detEvento and leaves it on dest when that group exists.
void TRetEventoNFe::lerDetalhe() {
    TDetEvento& det = InfEvento.detEvento;
    bool ok = false;
    det.descEvento = Leitor.LerTexto(u"descEvento"_s);
    det.xCorrecao = Leitor.LerTexto(u"xCorrecao"_s);
    det.SetxCondUso(Leitor.LerTexto(u"xCondUso"_s));
    det.nProt = Leitor.LerTexto(u"nProt"_s);
    det.xJust = Leitor.LerTexto(u"xJust"_s);
    det.cOrgaoAutor = LerInteiroResposta(Leitor, u"cOrgaoAutor"_s);
    det.tpAutor = StrToTipoAutor(ok, Leitor.LerTexto(u"tpAutor"_s));
    det.verAplic = Leitor.LerTexto(u"verAplic"_s);
    det.dhEmi = LerDataHoraResposta(Leitor, u"dhEmi"_s);
    det.tpNF = StrToTpNF(ok, Leitor.LerTexto(u"tpNF"_s));
    // Read before dest is taken, because dest has an IE tag of its own that goes to det.dest.IE.
    det.IE = Leitor.LerTexto(u"IE"_s);
    // The three totals below are read from inside dest, so a detail without dest leaves them, like
    // the recipient fields, unchanged.
    if (Leitor.ExtrairGrupo(4, u"dest"_s).isEmpty()) return;
    det.dest.UF = Leitor.LerTexto(u"UF"_s);
    det.dest.CNPJCPF = Leitor.LerCNPJouCPF();
    det.dest.idEstrangeiro = Leitor.LerTexto(u"idEstrangeiro"_s);
    det.dest.IE = Leitor.LerTexto(u"IE"_s);
    det.vNF = LerValorResposta(Leitor, u"vNF"_s);
    det.vICMS = LerValorResposta(Leitor, u"vICMS"_s);
    det.vST = LerValorResposta(Leitor, u"vST"_s);
}

bool TRetEventoNFe::lerResposta() {
    QString raiz = u"retEnvEvento"_s;
    if (Leitor.ExtrairGrupo(1, raiz).isEmpty()) {
        // raiz keeps the name of the root that was found, since versao is read from that element.
        raiz = u"retEvento"_s;
        if (Leitor.ExtrairGrupo(1, raiz).isEmpty()) return false;
    }
    versao = Leitor.LerAtributo(u"versao"_s, raiz);
    idLote = LerInteiroLongoResposta(Leitor, u"idLote"_s);
    tpAmb = LerTpAmbResposta(Leitor);
    verAplic = Leitor.LerTexto(u"verAplic"_s);
    cOrgao = LerInteiroResposta(Leitor, u"cOrgao"_s);
    cStat = LerInteiroResposta(Leitor, u"cStat"_s);
    xMotivo = Leitor.LerTexto(u"xMotivo"_s);
    // Level 2 searches inside the answer root, which keeps the request's own infEvento out of the
    // list. Each group appends one item: two infEvento give two entries, none gives no entry and
    // still a true result.
    ParaCadaGrupo(Leitor, 2, u"infEvento"_s, [this](int) { lerResultado(retEvento.New().RetInfEvento); });
    return true;
}

void TRetEventoNFe::lerResultado(TRetInfEvento& resultado) {
    // Keeps the raw text of this infEvento; it must be taken before the chNFePend loop moves the
    // cursor to inner groups.
    resultado.XML = Leitor.Grupo;
    resultado.Id = Leitor.LerAtributo(u"Id"_s, u"infEvento"_s);
    resultado.tpAmb = LerTpAmbResposta(Leitor);
    resultado.verAplic = Leitor.LerTexto(u"verAplic"_s);
    resultado.cOrgao = LerInteiroResposta(Leitor, u"cOrgao"_s);
    resultado.cStat = LerInteiroResposta(Leitor, u"cStat"_s);
    resultado.xMotivo = Leitor.LerTexto(u"xMotivo"_s);
    resultado.chNFe = Leitor.LerTexto(u"chNFe"_s);
    resultado.tpEvento = lerTpEvento(Leitor);
    resultado.xEvento = Leitor.LerTexto(u"xEvento"_s);
    resultado.nSeqEvento = LerInteiroResposta(Leitor, u"nSeqEvento"_s);
    resultado.CNPJDest = Leitor.LerTexto(u"CNPJDest"_s);
    // One field serves both kinds of recipient: the CPF is looked up only when no CNPJ was given.
    if (resultado.CNPJDest.isEmpty()) resultado.CNPJDest = Leitor.LerTexto(u"CPFDest"_s);
    resultado.emailDest = Leitor.LerTexto(u"emailDest"_s);
    resultado.cOrgaoAutor = LerInteiroResposta(Leitor, u"cOrgaoAutor"_s);
    resultado.dhRegEvento = LerDataHoraResposta(Leitor, u"dhRegEvento"_s);
    resultado.nProt = Leitor.LerTexto(u"nProt"_s);
    ParaCadaGrupo(Leitor, 3, u"chNFePend"_s,
                  [this, &resultado](int) { resultado.chNFePend.New().chNFePend = Leitor.LerTexto(u"chNFePend"_s); });
}
