/*
 * Joins a signed NF-e and its authorization protocol into one nfeProc document. GerarXml uses the
 * two texts if they are already set; otherwise it reads the note from file and takes the protocol
 * from a receipt reply, a status reply or the object's own fields. The access key is cut out of
 * the note first, since the receipt and field routes depend on chNFe. Problems are collected in
 * Gerador.ListaDeAlertas, and one entry left there stops the output.
 */
#include "nfe/model/procnfe.h"

#include "nfe/model/datetimeutils.h"
#include "nfe/model/fiscalchecks.h"
#include "nfe/model/leitor.h"
#include "nfe/model/textfilters.h"
#include "nfe/model/xmlentrada.h"

#include <QFile>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

const QString NaoEncontrado = u"Arquivo não encontrado"_s;
const QString UrlNamespaceNFe = u"http://www.portalfiscal.inf.br/nfe"_s;

// NF-e files are UTF-8; older ones in the Windows code page.
std::optional<QString> lerArquivo(const QString& caminho) {
    QFile arquivo(caminho);
    // An empty result object means the file could not be opened; a readable file with no content
    // gives an empty string instead, and callers treat the two differently.
    if (caminho.isEmpty() || !arquivo.open(QIODevice::ReadOnly)) return std::nullopt;
    const QByteArray bytes = arquivo.readAll();
    QString texto = QString::fromUtf8(bytes);
    // Invalid UTF-8 sequences decode to the replacement character, so finding one means the bytes
    // are in a single-byte encoding. A lone E7 byte, for example, is invalid UTF-8 but reads as ç
    // in Latin-1.
    if (texto.contains(QChar::ReplacementCharacter)) texto = QString::fromLatin1(bytes);
    return texto;
}

// Text between the first occurrence of `inicio` and the next `fim`.
QString entre(const QString& texto, const QString& inicio, const QString& fim) {
    const qsizetype a = texto.indexOf(inicio);
    if (a < 0) return {};
    const qsizetype b = texto.indexOf(fim, a + inicio.size());
    // Both markers are excluded. For "[12]" with "[" and "]", a is 0 and b is 3, so two characters
    // are taken from position 1, giving 12. A missing marker gives the same empty result as empty
    // content.
    return b < 0 ? QString() : texto.mid(a + inicio.size(), b - a - inicio.size());
}

// The element rebuilt from its content in `origem` (empty when absent there).
QString montarTag(const QString& tag, const QString& origem) {
    // The opening tag is matched without attributes, and the content is copied as it stands, so
    // escapes already in the source are kept and not applied twice.
    return u'<' + tag + u'>' + entre(origem, u'<' + tag + u'>', u"</"_s + tag + u'>') + u"</"_s + tag + u'>';
}

// Protocol values come from the authority's answer: escape them for XML.
QString textoEscapado(const QString& texto) { return FiltrarTextoXML(false, texto, false, u";", false); }

}  // namespace

// Returns true only when the document was written. The files are read only while both texts are
// empty, and the loaded texts are stored even if alerts were raised, so a later call on the same
// object works with what is already there.
bool TProcNFe::GerarXml() {
    Gerador.ListaDeAlertas.clear();
    if (DocumentoNFe.isEmpty() && DocumentoProt.isEmpty()) {
        const auto nota = lerArquivo(ArquivoNFe);
        if (!nota) Gerador.RegistrarAlerta(u"XR04"_s, u"NFE"_s, u"NFE"_s, NaoEncontrado);
        const QString textoNota = nota.value_or(QString());
        // The key is what follows the NFe prefix of the Id attribute, up to the closing quote. It
        // replaces any earlier chNFe and must be set before the protocol is fetched.
        chNFe = entre(textoNota, u"Id=\"NFe"_s, u"\""_s);
        if (chNFe.trimmed().isEmpty())
            Gerador.RegistrarAlerta(u"XR01"_s, u"ID/NFE"_s, u"Numero da chave da NFe"_s, NenhumValor);

        QString protocolo;
        // The first configured source wins and there is no fallback: if the receipt file fails,
        // the status file is not tried.
        if (!ArquivoRetConsReci.isEmpty()) protocolo = protocoloDoRecibo();
        else if (!ArquivoRetConsSit.isEmpty()) protocolo = protocoloDaSituacao();
        else if (!chNFe.isEmpty() || !nProt.isEmpty()) protocolo = protocoloDosCampos();
        else Gerador.RegistrarAlerta(u"XR06"_s, u"RECIBO/SITUAÇÃO"_s, u"RECIBO/SITUAÇÃO"_s, NaoEncontrado);

        DocumentoNFe = textoNota;
        DocumentoProt = protocolo;
    }

    if (!Gerador.ListaDeAlertas.isEmpty()) return false;
    // Without a signed NFe element or its protocol there is no processed document to write.
    const qsizetype inicio = DocumentoNFe.indexOf(u"<NFe xmlns"_s);
    // The end tag is searched from the start tag onwards, and a missing start also gives -1, so
    // the single test on fim covers both cases.
    const qsizetype fim = inicio < 0 ? -1 : DocumentoNFe.indexOf(u"</NFe>"_s, inicio);
    if (fim < 0) Gerador.RegistrarAlerta(u"XR01"_s, u"NFe"_s, u"NFe"_s, NenhumValor);
    if (DocumentoProt.isEmpty()) Gerador.RegistrarAlerta(u"XR01"_s, u"protNFe"_s, u"protNFe"_s, NenhumValor);
    if (fim < 0 || DocumentoProt.isEmpty()) return false;

    Gerador.ArquivoFormatoXML.clear();
    Gerador.EscreverGrupo(u"?xml version=\"1.0\" encoding=\"UTF-8\"?"_s, {}, false);
    Gerador.EscreverGrupo(u"nfeProc versao=\""_s + Versao + u"\" xmlns=\""_s + UrlNamespaceNFe + u'"');
    // The 6 is the length of the closing NFe tag, which has to be included. With inicio 40 and fim
    // 900, 866 characters are copied. Whatever surrounds the element, such as the file's own XML
    // declaration, is dropped because it may not appear inside nfeProc.
    Gerador.EscreverTexto(DocumentoNFe.mid(inicio, fim + 6 - inicio));
    Gerador.EscreverTexto(DocumentoProt);
    Gerador.EscreverGrupo(u"/nfeProc"_s);
    return true;
}

// A receipt reply can hold protocols for several notes; this picks the one whose chNFe equals the
// key of the loaded note and also stores its number in nProt.
QString TProcNFe::protocoloDoRecibo() {
    const auto resposta = lerArquivo(ArquivoRetConsReci);
    if (!resposta) {
        Gerador.RegistrarAlerta(u"XR06"_s, u"PROTOCOLO"_s, u"PROTOCOLO"_s, NaoEncontrado);
        return {};
    }
    XmlDeEntrada entrada = PrepararXmlDeEntrada(*resposta);
    if (!entrada.erro.isEmpty()) {
        Gerador.RegistrarAlerta(u"XR06"_s, u"PROTOCOLO"_s, u"PROTOCOLO"_s, u"Arquivo inválido: "_s + entrada.erro);
        return {};
    }
    TLeitor leitor;
    // The text is moved out, so entrada.texto must not be used after this point.
    leitor.Arquivo = std::move(entrada.texto);
    // Items count from 1 and the loop ends at the first empty group. If the reply has no protocol
    // at all, no alert is raised here; GerarXml then stops on the empty DocumentoProt.
    for (int item = 1; !leitor.ExtrairGrupo(1, u"protNFe"_s, {}, item).isEmpty(); ++item) {
        // Only the note's own protocol is attached, whatever nProt held before.
        if (leitor.LerTexto(u"chNFe"_s) == chNFe) {
            const QString protocolo = leitor.LerTexto(u"nProt"_s);
            if (!protocolo.trimmed().isEmpty()) {
                nProt = protocolo;
                // Every non-matching item before this one left an alert. If the note is second in
                // the reply, item 1 has added one, and GerarXml would refuse the document unless
                // the list is cleared on success.
                Gerador.ListaDeAlertas.clear();
                return leitor.Grupo;
            }
        }
        Gerador.RegistrarAlerta(u"XR01"_s, u"PROTOCOLO/NFe"_s, u"Numero do protocolo"_s, NenhumValor);
    }
    return {};
}

QString TProcNFe::protocoloDaSituacao() {
    const auto resposta = lerArquivo(ArquivoRetConsSit);
    if (!resposta) {
        Gerador.RegistrarAlerta(u"XR06"_s, u"SITUAÇÃO"_s, u"SITUAÇÃO"_s, NaoEncontrado);
        return {};
    }
    const QString& texto = *resposta;
    const QString situacao = entre(texto, u"<cStat>"_s, u"</cStat>"_s).trimmed();
    const bool cancelada = situacao == u"101" || situacao == u"151" || situacao == u"155";
    // The start markers have no closing bracket because these elements may carry attributes. The
    // date and protocol number are later taken from this section, the other values from their
    // first occurrence in the whole reply.
    const QString interno =
        cancelada ? entre(texto, u"<infCanc"_s, u"</infCanc>"_s) : entre(texto, u"<infProt"_s, u"</infProt>"_s);
    return u"<protNFe versao=\""_s + Versao + u"\">"_s + u"<infProt Id=\"ID"_s +
           entre(interno, u"<nProt>"_s, u"</nProt>"_s) + u"\">"_s + montarTag(u"tpAmb"_s, texto) +
           montarTag(u"verAplic"_s, texto) + montarTag(u"chNFe"_s, texto) + montarTag(u"dhRecbto"_s, interno) +
           montarTag(u"nProt"_s, interno) + montarTag(u"digVal"_s, texto) + montarTag(u"cStat"_s, texto) +
           montarTag(u"xMotivo"_s, texto) + montarTag(u"cMsg"_s, texto) + montarTag(u"xMsg"_s, texto) +
           u"</infProt></protNFe>"_s;
}

QString TProcNFe::protocoloDosCampos() const {
    QString uf = verAplic.left(2);
    // SV is not a state, so the state is taken from the key instead, whose first two digits are
    // its code: 35 gives SP.
    if (uf == u"SV") uf = CUFtoUF(chNFe.left(2).toInt());
    QString recebimento = dhRecbto.toString(u"yyyy-MM-ddThh:mm:ss"_s);
    // This compares text, character by character, which orders versions correctly while the major
    // number has one digit. From 3.10 on, the time carries the UTC offset of the state.
    if (Versao >= u"3.10") recebimento += GetUTC(uf, dhRecbto);
    auto elemento = [](const QString& tag, const QString& valor) {
        return u'<' + tag + u'>' + valor + u"</"_s + tag + u'>';
    };
    // The Id needs the ID prefix; a number that already contains it is not prefixed again.
    const QString id = nProt.contains(u"ID"_s) ? nProt : u"ID"_s + nProt;
    return u"<protNFe versao=\""_s + Versao + u"\"><infProt Id=\""_s + textoEscapado(id) + u"\">"_s +
           elemento(u"tpAmb"_s, TpAmbToStr(tpAmb)) + elemento(u"verAplic"_s, textoEscapado(verAplic)) +
           elemento(u"chNFe"_s, textoEscapado(chNFe)) + elemento(u"dhRecbto"_s, recebimento) +
           elemento(u"nProt"_s, textoEscapado(nProt)) + elemento(u"digVal"_s, textoEscapado(digVal)) +
           elemento(u"cStat"_s, QString::number(cStat)) + elemento(u"xMotivo"_s, textoEscapado(xMotivo)) +
           elemento(u"cMsg"_s, QString::number(cMsg)) + elemento(u"xMsg"_s, textoEscapado(xMsg)) +
           u"</infProt></protNFe>"_s;
}
