/*
 * Reads a distribution answer and unpacks each docZip it holds into an item of the list. LerXml
 * takes the header and each packed text, and lerDocumento unpacks it and offers it to four readers
 * in turn until one recognises the root element. Summaries and processed notes both fill resDFe,
 * while event summaries fill resEvento and processed events fill procEvento. Each document gets
 * its own TLeitor, so reading it does not disturb the walk over the answer. Failures leave as
 * EZEDuDFeException, not through an error text as in a plain false result.
 */
#include "nfe/model/retdistdfeint.h"

#include "nfe/model/dfexception.h"
#include "nfe/model/doczip.h"
#include "nfe/model/leituraresposta.h"
#include "nfe/model/textutils.h"

using namespace Qt::StringLiterals;

namespace {

// Put in front of unpacked documents that come without a declaration of their own.
const QString Declaracao = u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>"_s;

// The authority's status of a processed note as the summary's situation;
// other codes leave it as it was.
void situacaoPorStatus(int cStat, TdfSituacaoDFe& situacao) {
    switch (cStat) {
    case 100:
        situacao = TdfSituacaoDFe::snAutorizado;
        break;
    case 101:
        situacao = TdfSituacaoDFe::snCancelado;
        break;
    case 110:
        situacao = TdfSituacaoDFe::snDenegado;
        break;
    case 132:
        situacao = TdfSituacaoDFe::snEncerrado;
        break;
    default:
        break;
    }
}

// The Base64 text of the element: from its first ">" to the following "</docZip".
QString conteudoDocZip(const QString& grupo) {
    // For <docZip>QUJD</docZip> the first ">" is at 7 and the closing tag at 12, so 4 characters
    // from position 8 are taken: QUJD.
    const qsizetype inicio = grupo.indexOf(u'>');
    const qsizetype fim = grupo.indexOf(u"</docZip"_s, inicio + 1);
    // Either mark missing gives an empty text instead of a wrong slice.
    return inicio < 0 || fim < 0 ? QString() : grupo.mid(inicio + 1, fim - inicio - 1);
}

}  // namespace

// The case of TagGrupo matters: it is joined unchanged into names such as resNFe, chNFe and
// procEventoNFe, and only the Proc roots use it in lower case.
TRetDistDFeInt::TRetDistDFeInt(const QString& TagGrupo) : TagGrupo(TagGrupo) {}

bool TRetDistDFeInt::LerXml() {
    try {
        // Saved first, because the next line replaces Leitor.Arquivo with what ExigirXmlBemFormado
        // returns.
        XML = Leitor.Arquivo;
        Leitor.Arquivo = ExigirXmlBemFormado(Leitor.Arquivo);
        Leitor.Grupo = Leitor.Arquivo;
        if (Leitor.ExtrairGrupo(1, u"retDistDFeInt"_s).isEmpty()) return false;
        versao = Leitor.LerAtributo(u"versao"_s, u"retDistDFeInt"_s);
        tpAmb = LerTpAmbResposta(Leitor);
        verAplic = Leitor.LerTexto(u"verAplic"_s);
        cStat = LerInteiroResposta(Leitor, u"cStat"_s);
        xMotivo = Leitor.LerTexto(u"xMotivo"_s);
        dhResp = LerDataHoraResposta(Leitor, u"dhResp"_s);
        ultNSU = Leitor.LerTexto(u"ultNSU"_s);
        maxNSU = Leitor.LerTexto(u"maxNSU"_s);
        ParaCadaGrupo(Leitor, 2, u"docZip"_s, [this](int) {
            TdocZipCollectionItem& item = docZip.New();
            item.NSU = Leitor.LerAtributo(u"NSU"_s);
            // The raw schema text is kept beside the converted value only for the error message of
            // lerDocumento; it does not choose the reader.
            const QString schema = Leitor.LerAtributo(u"schema"_s);
            item.schema = StrToSchemaDFe(schema);
            item.InfZip = conteudoDocZip(Leitor.Grupo);
            lerDocumento(item, schema);
        });
        return true;
    } catch (const std::exception& e) {
        // Every std::exception from the steps above is turned into the one type callers have to
        // catch, keeping its message.
        throw EZEDuDFeException(QString::fromUtf8(e.what()));
    }
}

void TRetDistDFeInt::lerDocumento(TdocZipCollectionItem& item, const QString& schema) {
    const QString documento = QString::fromUtf8(DescompactarDocZip(item.InfZip));
    TLeitor doc;
    doc.Arquivo = ExigirXmlBemFormado(documento);
    doc.Grupo = doc.Arquivo;
    // A document of no kind the schema allows is refused like any other
    // unreadable one: an item without its record would pass for a valid one.
    if (!lerResumoNota(doc, item) && !lerResumoEvento(doc, item) && !lerDocumentoProcessado(doc, item) &&
        !lerEventoProcessado(doc, item))
        throw EZEDuDFeException(u"Documento de tipo desconhecido no NSU %1 (schema %2)"_s.arg(item.NSU, schema));
    // Set only once a reader has accepted the document. A bare <resNFe> gets the declaration in
    // front, while a text already starting with <?xml is stored unchanged.
    item.XML = documento.trimmed().startsWith(u"<?xml"_s) ? documento : Declaracao + documento;
}

TdfTpEvento TRetDistDFeInt::lerTpEvento(TLeitor& doc) const {
    bool ok = false;
    return StrToTpEventoDFe(ok, doc.LerTexto(u"tpEvento"_s), TagGrupo);
}

// Returns false before touching the item when the root is not resNFe (for TagGrupo "NFe"), which
// lets lerDocumento try the next kind. The other three readers keep the same rule.
bool TRetDistDFeInt::lerResumoNota(TLeitor& doc, TdocZipCollectionItem& item) {
    if (doc.ExtrairGrupo(1, u"res"_s + TagGrupo).isEmpty()) return false;
    TresDFe& r = item.resDFe;
    bool ok = false;
    r.chDFe = digitsOnly(doc.LerTexto(u"ch"_s + TagGrupo));
    r.CNPJCPF = digitsOnly(doc.LerCNPJouCPF());
    r.xNome = doc.LerTexto(u"xNome"_s);
    r.IE = doc.LerTexto(u"IE"_s);
    r.dhEmi = LerDataHoraResposta(doc, u"dhEmi"_s);
    r.tpNF = StrToTpNF(ok, doc.LerTexto(u"tpNF"_s));
    r.vNF = LerValorResposta(doc, u"vNF"_s);
    r.digVal = doc.LerTexto(u"digVal"_s);
    r.dhRecbto = LerDataHoraResposta(doc, u"dhRecbto"_s);
    r.nProt = doc.LerTexto(u"nProt"_s);
    // The summary states the situation itself, so it is converted directly; a processed note has
    // it derived from the protocol's cStat.
    r.cSitDFe = StrToSituacaoDFe(ok, doc.LerTexto(u"cSit"_s + TagGrupo));
    return true;
}

bool TRetDistDFeInt::lerResumoEvento(TLeitor& doc, TdocZipCollectionItem& item) {
    // Unlike the other roots, this one carries no document kind in its name.
    if (doc.ExtrairGrupo(1, u"resEvento"_s).isEmpty()) return false;
    TresEvento& r = item.resEvento;
    r.cOrgao = LerInteiroResposta(doc, u"cOrgao"_s);
    r.CNPJCPF = digitsOnly(doc.LerCNPJouCPF());
    r.chDFe = digitsOnly(doc.LerTexto(u"ch"_s + TagGrupo));
    r.dhEvento = LerDataHoraResposta(doc, u"dhEvento"_s);
    r.tpEvento = lerTpEvento(doc);
    r.nSeqEvento = LerInteiroResposta(doc, u"nSeqEvento"_s);
    r.xEvento = doc.LerTexto(u"xEvento"_s);
    r.dhRecbto = LerDataHoraResposta(doc, u"dhRecbto"_s);
    r.nProt = doc.LerTexto(u"nProt"_s);
    return true;
}

// Collects the summary fields from a full document: the key from the Id attribute, the issuer from
// emit, dates and type from ide, and the rest from the totals and the protocol. Each group is
// optional, and a missing one leaves its fields as they were.
bool TRetDistDFeInt::lerDocumentoProcessado(TLeitor& doc, TdocZipCollectionItem& item) {
    // "NFe" becomes "nfe", giving the roots nfeProc and nfeOSProc.
    const QString prefixo = TagGrupo.toLower();
    if (doc.ExtrairGrupo(1, prefixo + u"Proc"_s).isEmpty() && doc.ExtrairGrupo(1, prefixo + u"OSProc"_s).isEmpty())
        return false;
    TresDFe& r = item.resDFe;
    bool ok = false;
    // The CTe layout spells this element infCte, with a small "te", so joining the kind would give
    // a name that never matches.
    const QString grupoInf = TagGrupo == u"CTe"_s ? u"infCte"_s : u"inf"_s + TagGrupo;
    if (!doc.ExtrairGrupo(1, grupoInf).isEmpty()) {
        // The kind is part of the mark so that the slice starts at the key's digits: for "NFe" the
        // mark Id="NFe is 7 characters long and inicio is pos + 7.
        const QString marca = u"Id=\""_s + TagGrupo;
        const qsizetype pos = doc.Grupo.indexOf(marca);
        if (pos >= 0) {
            // The key ends at the attribute's closing quote, never past it.
            const qsizetype inicio = pos + marca.size();
            const qsizetype fim = doc.Grupo.indexOf(u'"', inicio);
            // A key has 44 digits. A closing quote 50 characters on still gives 44, one 10
            // characters on gives 10, and with no quote 44 are taken.
            r.chDFe = digitsOnly(doc.Grupo.mid(inicio, qMin<qsizetype>(44, fim < 0 ? 44 : fim - inicio)));
        }
    }
    if (!doc.ExtrairGrupo(1, u"emit"_s).isEmpty()) {
        r.CNPJCPF = digitsOnly(doc.LerCNPJouCPF());
        r.xNome = doc.LerTexto(u"xNome"_s);
        r.IE = doc.LerTexto(u"IE"_s);
    }
    if (!doc.ExtrairGrupo(1, u"ide"_s).isEmpty()) {
        r.dhEmi = LerDataHoraResposta(doc, u"dhEmi"_s);
        // Older layouts carry the issue date in dEmi, without a time, so it is read only when
        // dhEmi gives no valid moment.
        if (!r.dhEmi.isValid()) r.dhEmi = LerDataResposta(doc, u"dEmi"_s);
        r.tpNF = StrToTpNF(ok, doc.LerTexto(u"tpNF"_s));
    }
    if (!doc.ExtrairGrupo(1, u"total"_s).isEmpty()) {
        r.vNF = LerValorResposta(doc, u"vNF"_s);
        if (r.vNF == Currency() && !doc.ExtrairGrupo(1, u"vPrest"_s).isEmpty())
            r.vNF = LerValorResposta(doc, u"vTPrest"_s);
    }
    if (!doc.ExtrairGrupo(1, u"infProt"_s).isEmpty()) {
        r.digVal = doc.LerTexto(u"digVal"_s);
        r.dhRecbto = LerDataHoraResposta(doc, u"dhRecbto"_s);
        r.nProt = doc.LerTexto(u"nProt"_s);
        // Codes that situacaoPorStatus does not know leave cSitDFe at its earlier value.
        situacaoPorStatus(LerInteiroResposta(doc, u"cStat"_s), r.cSitDFe);
    }
    return true;
}

// Works from the outside in: the event's own fields, then detEvento at level 2 with its CTe and
// emit groups at level 3, then the authority's reply, again at level 2.
bool TRetDistDFeInt::lerEventoProcessado(TLeitor& doc, TdocZipCollectionItem& item) {
    if (doc.ExtrairGrupo(1, u"procEvento"_s + TagGrupo).isEmpty()) return false;
    TprocEvento& p = item.procEvento;
    bool ok = false;
    p.Id = doc.LerAtributo(u"Id"_s);
    p.cOrgao = LerInteiroResposta(doc, u"cOrgao"_s);
    p.tpAmb = LerTpAmbResposta(doc);
    p.CNPJ = digitsOnly(doc.LerTexto(u"CNPJ"_s));
    p.chDFe = digitsOnly(doc.LerTexto(u"ch"_s + TagGrupo));
    p.dhEvento = LerDataHoraResposta(doc, u"dhEvento"_s);
    p.tpEvento = lerTpEvento(doc);
    p.nSeqEvento = LerInteiroResposta(doc, u"nSeqEvento"_s);
    p.verEvento = doc.LerTexto(u"verEvento"_s);

    if (!doc.ExtrairGrupo(2, u"detEvento"_s).isEmpty()) {
        TprocEvento_DetEvento& det = p.detEvento;
        det.versao = doc.LerAtributo(u"versao"_s, u"detEvento"_s);
        // The fields of detEvento come before its inner groups are extracted. CTe has an nProt
        // too, and after narrowing the reader would see that one.
        det.nProt = doc.LerTexto(u"nProt"_s);
        det.xJust = doc.LerTexto(u"xJust"_s);
        det.xCorrecao = doc.LerTexto(u"xCorrecao"_s);
        det.descEvento = doc.LerTexto(u"descEvento"_s);
        if (!doc.ExtrairGrupo(3, u"CTe"_s).isEmpty()) {
            det.CTe.chCTe = digitsOnly(doc.LerTexto(u"chCTe"_s));
            det.CTe.modal = StrToModal(ok, doc.LerTexto(u"modal"_s));
            det.CTe.dhEmi = LerDataHoraResposta(doc, u"dhEmi"_s);
            det.CTe.nProt = doc.LerTexto(u"nProt"_s);
            det.CTe.dhRecbto = LerDataHoraResposta(doc, u"dhRecbto"_s);
        }
        if (!doc.ExtrairGrupo(3, u"emit"_s).isEmpty()) {
            det.Emit.CNPJ = digitsOnly(doc.LerTexto(u"CNPJ"_s));
            det.Emit.IE = doc.LerTexto(u"IE"_s);
            det.Emit.xNome = doc.LerTexto(u"xNome"_s);
        }
    }

    // The reply may be named retEvento or carry the kind, as in retEventoNFe. Without either the
    // event is still accepted, and RetInfEvento keeps its previous values.
    if (doc.ExtrairGrupo(2, u"retEvento"_s).isEmpty() && doc.ExtrairGrupo(2, u"retEvento"_s + TagGrupo).isEmpty())
        return true;
    TprocEvento_RetInfEvento& ret = p.RetInfEvento;
    ret.Id = doc.LerAtributo(u"Id"_s);
    ret.tpAmb = LerTpAmbResposta(doc);
    ret.verAplic = doc.LerTexto(u"verAplic"_s);
    ret.cOrgao = LerInteiroResposta(doc, u"cOrgao"_s);
    ret.cStat = LerInteiroResposta(doc, u"cStat"_s);
    ret.xMotivo = doc.LerTexto(u"xMotivo"_s);
    // The reply repeats the key, event type and sequence number; they go to RetInfEvento, apart
    // from those of the request in procEvento.
    ret.chDFe = digitsOnly(doc.LerTexto(u"ch"_s + TagGrupo));
    ret.tpEvento = lerTpEvento(doc);
    ret.xEvento = doc.LerTexto(u"xEvento"_s);
    ret.nSeqEvento = LerInteiroResposta(doc, u"nSeqEvento"_s);
    ret.CNPJDest = digitsOnly(doc.LerTexto(u"CNPJDest"_s));
    ret.dhRegEvento = LerDataHoraResposta(doc, u"dhRegEvento"_s);
    ret.nProt = doc.LerTexto(u"nProt"_s);
    return true;
}
