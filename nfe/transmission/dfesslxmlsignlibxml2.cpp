/*
 * Signs XML by two routes and checks enveloped signatures. Signing first tries a text route that
 * splices a filled template into the input, and builds a libxml2 tree only when that route gives
 * nothing. Both routes keep the same order: the digest of the content goes into the template
 * first, SignedInfo is signed with that digest inside it, and the certificate goes in last.
 * Checking ties the single Reference to the expected element, recomputes the digest with the
 * signature taken out, then verifies SignedInfo. The facade FpDFeSSL is shared state: it holds the
 * chosen digest and the loaded certificate, which must be loaded before it is used.
 */
#include "nfe/transmission/dfesslxmlsignlibxml2.h"

#include "nfe/model/dfeutil.h"
#include "nfe/model/dfexception.h"
#include "nfe/model/xmlentrada.h"
#include "nfe/transmission/bibliotecasxml.h"
#include "nfe/transmission/canonicosimples.h"
#include "nfe/transmission/dadoscertificado.h"
#include "nfe/transmission/declaracaoxml.h"
#include "nfe/transmission/dfessl.h"
#include "nfe/transmission/documentosimples.h"
#include "nfe/transmission/soocaminho.h"
#include "nfe/transmission/textosimples.h"
#include "nfe/transmission/xsdvalidacao.h"

#include <libxml/c14n.h>
#include <libxml/parser.h>
#include <libxml/xmlsave.h>
#include <openssl/evp.h>
#include <QBuffer>
#include <QStringEncoder>
#include <algorithm>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

const QString espacoAssinatura = u"http://www.w3.org/2000/09/xmldsig#"_s;
const QString cabecalhoUtf8 = u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>"_s;

// The digest the template names: SHA-256 and SHA-512 as chosen, SHA-1 for
// any other choice, so that what is computed matches what is declared.
TSSLDgst digestDoModelo(TSSLDgst escolhido) {
    return escolhido == TSSLDgst::dgstSHA256 || escolhido == TSSLDgst::dgstSHA512 ? escolhido : TSSLDgst::dgstSHA1;
}

// The template's digest of the bytes, by OpenSSL (several times faster than
// Qt's own on a whole note); empty on failure.
QByteArray resumo(const QByteArray& dados, TSSLDgst digest) {
    const EVP_MD* algoritmo = digest == TSSLDgst::dgstSHA256   ? EVP_sha256()
                              : digest == TSSLDgst::dgstSHA512 ? EVP_sha512()
                                                               : EVP_sha1();
    // Room for the longest digest OpenSSL gives; `tamanho` receives the length really written, 32
    // bytes for SHA-256, and only those bytes are returned.
    unsigned char saida[EVP_MAX_MD_SIZE];
    unsigned int tamanho = 0;
    if (!EVP_Digest(dados.constData(), size_t(dados.size()), saida, &tamanho, algoritmo, nullptr)) return {};
    return QByteArray(reinterpret_cast<const char*>(saida), qsizetype(tamanho));
}

// The template as the tree route writes it: empty elements with a start and
// an end tag.
QString comFechamentos(QString modelo) {
    // Each " />" is traced back to its "<" to get the element's name, which ends at the first
    // space. So `<Reference URI="" />` becomes `<Reference URI=""></Reference>`, and in
    // `<DigestValue />` the space before the slash ends the name. The search resumes after the
    // inserted end tag. An empty element written without that space is left as it is.
    for (qsizetype vazio = modelo.indexOf(u" />"_s); vazio >= 0; vazio = modelo.indexOf(u" />"_s, vazio)) {
        const qsizetype abre = modelo.lastIndexOf(u'<', vazio);
        const qsizetype fimNome = modelo.indexOf(u' ', abre);
        const QString fecha = u"></"_s + modelo.mid(abre + 1, fimNome - abre - 1) + u'>';
        modelo.replace(vazio, 3, fecha);
        vazio += fecha.size();
    }
    return modelo;
}

// `valor` put into the first empty `nome` element of the written template.
void preencherModelo(QString& modelo, QStringView nome, QStringView valor) {
    // For DigestValue the text sought is `<DigestValue></`, 15 characters; going back 2 puts the
    // value at 13, right after the start tag. A start tag with attributes does not match, and when
    // nothing matches the template stays unchanged without an error.
    const QString vazio = u'<' + nome.toString() + u"></"_s;
    const qsizetype inicio = modelo.indexOf(vazio);
    if (inicio >= 0) modelo.insert(inicio + vazio.size() - 2, valor);
}

// Values that pass can be put into markup without escaping, since the base64 alphabet has no "<"
// or "&". Spaces and line breaks are refused, an empty text passes, and the place of the "="
// padding is not checked.
bool base64Simples(QStringView valor) {
    return std::all_of(valor.begin(), valor.end(), [](QChar c) {
        const char16_t u = c.unicode();
        return (u >= u'0' && u <= u'9') || (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z') || u == u'+' ||
               u == u'/' || u == u'=';
    });
}

// "ds:Signature" gives "Signature". Without a colon indexOf returns -1, so the cut starts at 0 and
// the whole name is kept.
QString semPrefixo(const QString& nome) { return nome.mid(nome.indexOf(u':') + 1).trimmed(); }

QString textoDoValor(const xmlChar* valor) { return QString::fromUtf8(reinterpret_cast<const char*>(valor)); }

// The name compared is the local one, since libxml2 keeps the prefix apart in the node's
// namespace. With a namespace given, an element that has none does not match. A null node is
// accepted and simply does not match.
bool combina(xmlNodePtr no, const QString& nome, const QString& espacoNomes) {
    if (!no || no->type != XML_ELEMENT_NODE || textoDoValor(no->name) != nome) return false;
    if (espacoNomes.isEmpty()) return true;
    return no->ns && no->ns->href && textoDoValor(no->ns->href) == espacoNomes;
}

// The last child may be a text node, such as the line break before an end tag, so the walk goes
// back to the nearest element.
xmlNodePtr ultimoFilhoElemento(xmlNodePtr no) {
    xmlNodePtr filho = no ? xmlGetLastChild(no) : nullptr;
    while (filho && filho->type != XML_ELEMENT_NODE) filho = filho->prev;
    return filho;
}

// Everything of the subtree of the element given as user data is visible,
// namespace and attribute nodes included (they come with their element).
int dentroDaSubarvore(void* raiz, xmlNodePtr no, xmlNodePtr pai) {
    // A namespace node is not linked into the tree and has no parent to follow, so the search
    // starts at the element passed in `pai`. This is also how namespaces declared above the
    // subtree reach the canonical form: they are asked about on behalf of an element inside it.
    xmlNodePtr alvo = (no->type == XML_NAMESPACE_DECL || no->type == XML_ATTRIBUTE_NODE) ? pai : no;
    for (; alvo; alvo = alvo->parent)
        if (alvo == raiz) return 1;
    return 0;
}

// The text handed to the parser in UTF-8 a piece at a time, so that no
// copy of the whole document in UTF-8 stands beside the one being parsed.
struct LeituraUtf8 {
    // Only a view: the text it points into must outlive the parsing. It shrinks from the front as
    // pieces are handed over.
    QStringView resto;
    // Stateless, the encoder carries nothing from one call to the next, so each piece must end on
    // a whole character.
    QStringEncoder codificador{QStringEncoder::Utf8, QStringEncoder::Flag::Stateless};
};

int lerUtf8(void* contexto, char* destino, int tamanho) {
    // Read callback for libxml2: it returns the number of bytes written, and zero once `resto` is
    // empty, which ends the input. A buffer of 4000 bytes takes at most 1333 units, 3999 bytes in
    // the worst case, so the encoder cannot overrun it.
    auto* leitura = static_cast<LeituraUtf8*>(contexto);
    // A UTF-16 unit takes at most three bytes; a surrogate pair (four
    // bytes for two units) is never split between pieces.
    qsizetype unidades = qMin(leitura->resto.size(), qsizetype(tamanho / 3));
    // The last piece is left whole because no second half follows it. At least one unit is kept so
    // that a step back does not turn the result into zero, which would read as the end of the
    // input.
    if (unidades > 1 && unidades < leitura->resto.size() && leitura->resto[unidades - 1].isHighSurrogate()) --unidades;
    char* const fim = leitura->codificador.appendToBuffer(destino, leitura->resto.first(unidades));
    leitura->resto = leitura->resto.sliced(unidades);
    return int(fim - destino);
}

// Frees the whole tree on each way out, exceptions included. A node unlinked from the tree is no
// longer covered by it and must be freed or linked again.
struct LiberarDoc {
    void operator()(xmlDocPtr doc) const { xmlFreeDoc(doc); }
};
using Documento = std::unique_ptr<xmlDoc, LiberarDoc>;

}  // namespace

// Overwrites both arguments, so the node and namespaces given by the caller have no effect on the
// search unless a subclass overrides this.
void TDFeSSLXmlSignLibXml2::AjustarNoAssinatura(QString& nome, QString& espacoNomes) const {
    nome = u"Signature"_s;
    espacoNomes = espacoAssinatura;
}

xmlNodePtr TDFeSSLXmlSignLibXml2::EncontrarElemento(xmlNodePtr inicio, const QString& nome,
                                                    const QString& espacoNomes) {
    // A blank name selects the starting node itself, and a null start gives null. Callers rely on
    // the first to mean "the root" when no element is named.
    if (!inicio || nome.trimmed().isEmpty() || combina(inicio, nome, espacoNomes)) return inicio;
    for (xmlNodePtr filho = inicio->children; filho; filho = filho->next) {
        if (filho->type != XML_ELEMENT_NODE) continue;
        if (xmlNodePtr achado = EncontrarElemento(filho, nome, espacoNomes)) return achado;
    }
    return nullptr;
}

xmlNodePtr TDFeSSLXmlSignLibXml2::EncontrarNoAssinatura(xmlDocPtr documento, const QString& infElement,
                                                        const QString& SignatureNode,
                                                        const QString& SelectionNamespaces) const {
    xmlNodePtr raiz = xmlDocGetRootElement(documento);
    if (!raiz) return nullptr;
    QString nome = SignatureNode;
    QString espacoNomes = SelectionNamespaces;
    AjustarNoAssinatura(nome, espacoNomes);

    // The anchor is the parent of the signed element. In `<a><b/><Signature/></a>` with `b` signed
    // it is `a`, whose last element child is the signature. When `b` is itself the root, its
    // parent is the document and not an element, so the root stays the anchor.
    xmlNodePtr ancora = raiz;
    const QString elementoAssinado = semPrefixo(infElement);
    if (!elementoAssinado.isEmpty()) {
        xmlNodePtr assinado = EncontrarElemento(raiz, elementoAssinado);
        // A named element that is absent ends the search here, even if a signature stands
        // elsewhere in the document.
        if (!assinado) return nullptr;
        if (assinado->parent && assinado->parent->type == XML_ELEMENT_NODE && assinado->parent->name)
            ancora = assinado->parent;
    }
    // The signature is the last child of the signed element's parent or one
    // of its following siblings (a note inside a batch or a processed note).
    for (xmlNodePtr base : {ancora, raiz}) {
        // Only the last element child is tested, not the others; after that come the siblings that
        // follow the base. The anchor is tried before the root, so the signature nearest to the
        // signed element wins.
        if (xmlNodePtr ultimo = ultimoFilhoElemento(base); combina(ultimo, nome, espacoNomes)) return ultimo;
        for (xmlNodePtr irmao = base->next; irmao; irmao = irmao->next)
            if (combina(irmao, nome, espacoNomes)) return irmao;
    }
    return nullptr;
}

// A null element stands for the whole document. The shorter CanonicoSimples is tried first for an
// element, and libxml2's own canonicalizer does the work when it gives nothing. The result is
// UTF-8 bytes that are hashed as they stand, so any change to them changes the digest.
QByteArray TDFeSSLXmlSignLibXml2::CanonicalizarNo(xmlDocPtr documento, xmlNodePtr elemento) {
    if (elemento)
        if (std::optional<QByteArray> simples = CanonicoSimples(elemento)) return *std::move(simples);
    xmlOutputBufferPtr saida = xmlAllocOutputBuffer(nullptr);
    QByteArray canonico;
    if (saida) {
        const int resultado =
            elemento ? xmlC14NExecute(documento, dentroDaSubarvore, elemento, XML_C14N_1_0, nullptr, 0, saida)
                     : xmlC14NExecute(documento, nullptr, nullptr, XML_C14N_1_0, nullptr, 0, saida);
        // The bytes are copied before the buffer is closed, because closing frees them.
        if (resultado >= 0)
            canonico = QByteArray(reinterpret_cast<const char*>(xmlOutputBufferGetContent(saida)),
                                  qsizetype(xmlOutputBufferGetSize(saida)));
        xmlOutputBufferClose(saida);
    }
    // A canonical element is never empty, so emptiness covers both a buffer that could not be
    // allocated and a canonicalization that failed.
    if (canonico.isEmpty()) throw EZEDuDFeException(u"Erro ao aplicar transformação C14N"_s);
    return canonico;
}

QByteArray TDFeSSLXmlSignLibXml2::CanonicalizarElemento(xmlDocPtr documento, const QString& nome) {
    const QString local = semPrefixo(nome);
    if (local.isEmpty()) return CanonicalizarNo(documento, nullptr);
    xmlNodePtr raiz = xmlDocGetRootElement(documento);
    if (!raiz) throw EZEDuDFeException(u"Erro: Falha ao localizar o nó Raiz"_s);
    xmlNodePtr elemento = EncontrarElemento(raiz, local);
    if (!elemento) throw EZEDuDFeException(u"Erro ao selecionar os elementos do XML."_s);
    // The root is treated as the whole document, which also takes in processing instructions that
    // stand beside it. ValidarAssinatura makes the same choice, and the two must stay alike
    // because signer and checker have to hash the same bytes.
    return CanonicalizarNo(documento, elemento == raiz ? nullptr : elemento);
}

xmlNodePtr TDFeSSLXmlSignLibXml2::InserirSignature(xmlDocPtr documento, const QString& modelo,
                                                   const QString& docElement) {
    // The wrapper gives the parser a single root whatever the template holds at its top level;
    // only the wrapper's children are copied over.
    const QByteArray envelope = (u"<a>"_s + modelo + u"</a>"_s).toUtf8();
    Documento doModelo(xmlReadMemory(envelope.constData(), int(envelope.size()), nullptr, "UTF-8", XML_PARSE_NONET));
    xmlNodePtr envoltorio = doModelo ? xmlDocGetRootElement(doModelo.get()) : nullptr;
    if (!envoltorio) throw EZEDuDFeException(u"Erro: Falha ao interpretar o modelo da assinatura"_s);

    xmlNodePtr alvo = xmlDocGetRootElement(documento);
    if (!semPrefixo(docElement).isEmpty()) alvo = EncontrarElemento(alvo, semPrefixo(docElement));
    if (!alvo) throw EZEDuDFeException(u"Nenhum elemento encontrado"_s);

    xmlNodePtr assinatura = nullptr;
    for (xmlNodePtr filho = envoltorio->children; filho; filho = filho->next) {
        // A deep copy made for the target document, since the template's own tree is freed on
        // return. Each top-level node is appended in order, and the first one named Signature is
        // the one returned. It belongs to the target document.
        xmlNodePtr copia = xmlAddChild(alvo, xmlDocCopyNode(filho, documento, 1));
        if (!assinatura && combina(copia, u"Signature"_s, {})) assinatura = copia;
    }
    if (!assinatura) throw EZEDuDFeException(u"Erro: Falha ao interpretar o modelo da assinatura"_s);
    return assinatura;
}

QString TDFeSSLXmlSignLibXml2::ComoUTF8(const QString& ConteudoXML, bool& eraUTF8) {
    // The flag has to travel with the document to SalvarDocumento, which uses it to decide whether
    // the saved text carries a declaration.
    eraUTF8 = !DeclaracaoUTF8(ConteudoXML).isEmpty();
    return eraUTF8 ? ConteudoXML : ComDeclaracao(ConteudoXML, cabecalhoUtf8);
}

QString TDFeSSLXmlSignLibXml2::SalvarDocumento(xmlDocPtr documento, bool eraUTF8) {
    if (std::optional<QByteArray> simples = TextoSimples(documento, eraUTF8)) return QString::fromUtf8(*simples);
    xmlBufferPtr buffer = xmlBufferCreate();
    // Empty elements keep a start and an end tag, as the authorities write them.
    xmlSaveCtxtPtr gravacao = xmlSaveToBuffer(buffer, "UTF-8", XML_SAVE_NO_EMPTY | (eraUTF8 ? 0 : XML_SAVE_NO_DECL));
    xmlSaveDoc(gravacao, documento);
    // Closing flushes what is pending into the buffer, so its length is read only afterwards, and
    // before the detach that empties it.
    xmlSaveClose(gravacao);
    // CR and LF bytes never stand inside a UTF-8 sequence: taken off the
    // bytes, they leave the text one conversion.
    const int tamanho = xmlBufferLength(buffer);
    // Detaching hands the bytes over to this method, which lets remove_if shift them in place
    // without a second copy. They must then be released with xmlFree, once the QString has been
    // made from them.
    char* const inicio = reinterpret_cast<char*>(xmlBufferDetach(buffer));
    xmlBufferFree(buffer);
    char* const fim = std::remove_if(inicio, inicio + tamanho, [](char c) { return c == '\r' || c == '\n'; });
    const QString salvo = QString::fromUtf8(inicio, fim - inicio);
    xmlFree(inicio);
    return salvo;
}

// The caller owns the tree returned, which is null when the text is not well formed. `leitura` can
// live on the stack because xmlReadIO reads the input to its end before returning.
xmlDocPtr TDFeSSLXmlSignLibXml2::Interpretar(const QString& textoDoValor) {
    LeituraUtf8 leitura{textoDoValor};
    // No network and no external entities: the document may come from outside.
    return xmlReadIO(lerUtf8, nullptr, &leitura, nullptr, nullptr, XML_PARSE_NONET | XML_PARSE_COMPACT);
}

QString TDFeSSLXmlSignLibXml2::Assinar(const QString& ConteudoXML, const QString& docElement, const QString& infElement,
                                       const QString& SignatureNode, const QString& SelectionNamespaces,
                                       const QString& IdSignature, const QString& IdAttribute) {
    IniciarLibXml2();
    // The input is not modified by the text route, so when it gives nothing the tree route starts
    // again from the same text.
    if (std::optional<QString> assinado =
            AssinarPeloTexto(ConteudoXML, docElement, infElement, IdSignature, IdAttribute))
        return *std::move(assinado);
    return AssinarPelaArvore(ConteudoXML, docElement, infElement, SignatureNode, SelectionNamespaces, IdSignature,
                             IdAttribute);
}

std::optional<QString> TDFeSSLXmlSignLibXml2::AssinarPeloTexto(const QString& ConteudoXML, const QString& docElement,
                                                               const QString& infElement, const QString& IdSignature,
                                                               const QString& IdAttribute) {
    // The name falls back to "Id". An attribute called "encoding" is an example of what the test
    // below turns away: "encoding=" would match inside the declaration itself.
    const QString atributoId = IdAttribute.isEmpty() ? u"Id"_s : IdAttribute;
    // A text without a declaration is parsed with the UTF-8 one in front,
    // and the reference is searched there too.
    if (!IdSignature.isEmpty() || !NomeSimples(atributoId) || cabecalhoUtf8.contains(atributoId + u'='))
        return std::nullopt;
    const QString URI = ExtraiURI(ConteudoXML, atributoId);
    const std::optional<DocumentoSimples> documento =
        LerDocumentoSimples(ConteudoXML, docElement, infElement, atributoId);
    // The reference names the signed element, and no signature (nothing in
    // the signature's namespace) is there to be replaced or filled in.
    if (!documento || documento->identificador != URI || !NomeSimples(URI)) return std::nullopt;
    // Compared by prefix, so a longer namespace that merely begins like the signature's also goes
    // to the tree route.
    for (QStringView espaco : documento->espacosDeNomes)
        if (espaco.startsWith(espacoAssinatura)) return std::nullopt;

    const TSSLDgst digest = digestDoModelo(FpDFeSSL.SSLDgst);
    // The empty elements need their end tags before anything is filled in, as preencherModelo
    // looks for a start tag followed directly by "</".
    QString assinatura = comFechamentos(MontarSignatureElement(URI, true, {}, digest));
    const QByteArray digestValue = resumo(documento->canonico, digest);
    if (digestValue.isEmpty()) return std::nullopt;
    preencherModelo(assinatura, u"DigestValue", QString::fromLatin1(digestValue.toBase64()));
    // The template alone is read as a small document to get the canonical SignedInfo. The digest
    // must already be inside, since the signature covers it; a digest written later would break
    // the signature.
    const std::optional<DocumentoSimples> signedInfo =
        LerDocumentoSimples(assinatura, u"Signature", u"SignedInfo", u"Id");
    if (!signedInfo) return std::nullopt;

    // Loaded only now, when the document is known to suit this route, and before the certificate's
    // data is read.
    FpDFeSSL.CarregarCertificadoSeNecessario();
    const QString certificado = FpDFeSSL.DadosCertificado().DERBase64;
    const std::optional<QByteArray> valor = AssinarSignedInfo(signedInfo->canonico, digest);
    // Both values are spliced in as raw text, so anything outside the base64 alphabet is left to
    // the tree route.
    if (!valor || !base64Simples(QString::fromLatin1(*valor)) || !base64Simples(certificado)) return std::nullopt;
    preencherModelo(assinatura, u"SignatureValue", QString::fromLatin1(*valor));
    preencherModelo(assinatura, u"X509Certificate", certificado);

    // Everything around the splice is kept character by character. In `<a><b Id="x"/></a>`, 18
    // characters long, a position of 14 gives the first 14, the signature, then `</a>`.
    const qsizetype posicao = documento->fimDoElementoPai;
    QString assinado;
    assinado.reserve(ConteudoXML.size() + assinatura.size());
    assinado.append(QStringView(ConteudoXML).first(posicao))
        .append(assinatura)
        .append(QStringView(ConteudoXML).sliced(posicao));
    return assinado;
}

std::optional<QByteArray> TDFeSSLXmlSignLibXml2::AssinarSignedInfo(const QByteArray& signedInfo, TSSLDgst digest) {
    // QBuffer needs an array it may write to, hence the copy of the const argument. The final
    // `true` asks for a signature and not a plain digest.
    QByteArray bytes = signedInfo;
    QBuffer dados(&bytes);
    dados.open(QIODevice::ReadOnly);
    return FpDFeSSL.CalcHash(&dados, digest, TSaidaHash::shBase64, true);
}

QString TDFeSSLXmlSignLibXml2::AssinarPelaArvore(const QString& ConteudoXML, const QString& docElement,
                                                 const QString& infElement, const QString& SignatureNode,
                                                 const QString& SelectionNamespaces, const QString& IdSignature,
                                                 const QString& IdAttribute) {
    bool eraUTF8 = false;
    const QString xml = ComoUTF8(ConteudoXML, eraUTF8);
    const QString URI = ExtraiURI(xml, IdAttribute);
    Documento documento(Interpretar(xml));
    if (!documento) throw EZEDuDFeException(u"Erro: Falha ao interpretar o XML \"xmlParseDoc\""_s);

    // An earlier signature goes before the content is canonicalized, otherwise it would enter the
    // digest and stand beside the new one. Unlinking only detaches the node, so it has to be freed
    // too.
    if (xmlNodePtr antiga = EncontrarNoAssinatura(documento.get(), infElement, SignatureNode, SelectionNamespaces)) {
        xmlUnlinkNode(antiga);
        xmlFreeNode(antiga);
    }
    // Taken before the template is inserted, so the new signature is not part of what it signs. An
    // empty reference URI means the whole document, whatever `infElement` says.
    const QByteArray conteudo =
        URI.isEmpty() ? CanonicalizarNo(documento.get(), nullptr) : CanonicalizarElemento(documento.get(), infElement);
    const TSSLDgst digest = digestDoModelo(FpDFeSSL.SSLDgst);
    xmlNodePtr assinatura =
        InserirSignature(documento.get(), MontarSignatureElement(URI, true, IdSignature, digest), docElement);

    FpDFeSSL.CarregarCertificadoSeNecessario();
    auto preencher = [&](const QString& nome, const QString& valor, const QString& erro) {
        // Searching from the new signature keeps elements of the same name elsewhere in the
        // document out of reach. The content is set as markup, which base64 can bear because it
        // has no "&" or "<".
        xmlNodePtr no = EncontrarElemento(assinatura, nome, espacoAssinatura);
        if (!no) throw EZEDuDFeException(erro);
        xmlNodeSetContent(no, reinterpret_cast<const xmlChar*>(valor.toUtf8().constData()));
    };
    // The canonical bytes go to the digest as they are, without a trip
    // through UTF-16.
    auto hash = [this, digest](QByteArray bytes, bool assinar) {
        QBuffer dados(&bytes);
        dados.open(QIODevice::ReadOnly);
        return QString::fromLatin1(FpDFeSSL.CalcHash(&dados, digest, TSaidaHash::shBase64, assinar));
    };
    // The order matters from here on: SignedInfo contains DigestValue, so it can be canonicalized
    // and signed only after this is filled in.
    preencher(u"DigestValue"_s, hash(conteudo, false), u"Node DigestValue não encontrado"_s);
    const QByteArray signedInfo = [&] {
        xmlNodePtr no = EncontrarElemento(assinatura, u"SignedInfo"_s, espacoAssinatura);
        // The lambda limits the life of `caminho` to this one canonicalization; it is gone before
        // the next values are written into the tree.
        const SoOCaminho caminho(no);
        return CanonicalizarNo(documento.get(), no);
    }();
    preencher(u"SignatureValue"_s, hash(signedInfo, true), u"Node SignatureValue não encontrado"_s);
    preencher(u"X509Certificate"_s, FpDFeSSL.DadosCertificado().DERBase64, u"X509Certificate não encontrado"_s);
    return SalvarDocumento(documento.get(), eraUTF8);
}

bool TDFeSSLXmlSignLibXml2::Validar(const QString& ConteudoXML, const QString& ArqSchema, QString& MsgErro) {
    return ValidarComSchema(ConteudoXML, ArqSchema, MsgErro, TextosValidacaoLibXml2());
}

xmlNodePtr TDFeSSLXmlSignLibXml2::ElementoVerificado(xmlDocPtr documento, const QString& infElement) {
    xmlNodePtr raiz = xmlDocGetRootElement(documento);
    return semPrefixo(infElement).isEmpty() ? raiz : EncontrarElemento(raiz, semPrefixo(infElement));
}

QString TDFeSSLXmlSignLibXml2::ConferirReferencia(xmlNodePtr assinatura, xmlNodePtr elemento,
                                                  const QString& IdAttribute) {
    xmlNodePtr signedInfo = EncontrarElemento(assinatura, u"SignedInfo"_s, espacoAssinatura);
    xmlNodePtr referencia = nullptr;
    int referencias = 0;
    // Only direct children of SignedInfo are counted. A signature without a SignedInfo counts zero
    // and is refused with the same message.
    for (xmlNodePtr filho = signedInfo ? signedInfo->children : nullptr; filho; filho = filho->next) {
        if (!combina(filho, u"Reference"_s, espacoAssinatura)) continue;
        referencia = filho;
        ++referencias;
    }
    if (referencias != 1) return u"Erro: a assinatura deve ter exatamente uma referência (Reference)"_s;
    const QString nomeId = IdAttribute.trimmed().isEmpty() ? u"Id"_s : IdAttribute.trimmed();
    auto atributo = [](xmlNodePtr no, const QString& nome) {
        // xmlGetProp returns a copy that the caller must free. A missing attribute and an empty
        // one both end up as an empty string.
        xmlChar* valor = xmlGetProp(no, reinterpret_cast<const xmlChar*>(nome.toUtf8().constData()));
        const QString lido = valor ? textoDoValor(valor) : QString();
        xmlFree(valor);
        return lido;
    };
    const QString id = elemento ? atributo(elemento, nomeId) : QString();
    const QString uri = atributo(referencia, u"URI"_s);
    // An element with Id "x1" accepts only the URI "#x1". An empty identifier is refused first,
    // since otherwise a bare "#" would match it.
    if (id.isEmpty() || uri != u'#' + id)
        return u"Erro: a referência da assinatura (URI \"%1\") não aponta para o elemento assinado \"%2\""_s.arg(
            uri, elemento ? textoDoValor(elemento->name) : QString());
    return {};
}

QString TDFeSSLXmlSignLibXml2::DocumentoParaVerificar(const QString& ConteudoXML, QString& erro) {
    XmlDeEntrada entrada = PrepararXmlDeEntrada(ConteudoXML);
    // The caller must look at `erro` before using the text.
    erro =
        entrada.erro.isEmpty() ? QString() : u"Erro: Falha ao interpretar o XML \"xmlParseDoc\"\r\n"_s + entrada.erro;
    // Comments and the like are no part of what is signed: the canonical
    // form drops them.
    return entrada.texto;
}

bool TDFeSSLXmlSignLibXml2::ValidarAssinatura(const QString& ConteudoXML, QString& MsgErro, const QString& infElement,
                                              const QString& SignatureNode, const QString& SelectionNamespaces,
                                              const QString&, const QString& IdAttribute) {
    IniciarLibXml2();
    MsgErro.clear();
    auto falha = [&MsgErro](const QString& mensagem) {
        MsgErro = mensagem;
        return false;
    };
    QString erro;
    const QString xml = DocumentoParaVerificar(ConteudoXML, erro);
    if (!erro.isEmpty()) return falha(erro);
    Documento documento(Interpretar(xml));
    if (!documento) return falha(u"Erro: Falha ao interpretar o XML \"xmlParseDoc\""_s);
    xmlNodePtr raiz = xmlDocGetRootElement(documento.get());
    if (!raiz) return falha(u"Erro: Falha ao localizar o nó Raiz"_s);
    xmlNodePtr assinatura = EncontrarNoAssinatura(documento.get(), infElement, SignatureNode, SelectionNamespaces);
    if (!assinatura) return falha(u"Erro: Falha ao localizar o nó de Assinatura"_s);
    xmlNodePtr elemento = ElementoVerificado(documento.get(), infElement);
    // Must come before the digest: the hash below is computed over `elemento` whatever the URI
    // says, so only this test ties the two together.
    if (const QString referencia = ConferirReferencia(assinatura, elemento, IdAttribute); !referencia.isEmpty())
        return falha(referencia);

    auto conteudoDe = [&](const QString& nome) {
        xmlNodePtr no = EncontrarElemento(assinatura, nome, espacoAssinatura);
        xmlChar* valor = no ? xmlNodeGetContent(no) : nullptr;
        const QString lido = valor ? textoDoValor(valor) : QString();
        xmlFree(valor);
        return lido;
    };
    // The decoder skips characters outside the alphabet, so line breaks inside these two values do
    // no harm. The certificate is passed on as text, which is why its blanks are removed by hand.
    const QByteArray digestValue = QByteArray::fromBase64(conteudoDe(u"DigestValue"_s).toLatin1());
    const QByteArray signatureValue = QByteArray::fromBase64(conteudoDe(u"SignatureValue"_s).toLatin1());
    const QString certificado = conteudoDe(u"X509Certificate"_s).remove(u' ').remove(u'\n').remove(u'\r');

    try {
        const TSSLDgst digest = ObterDigestDoXML(xml);
        // The enveloped signature is not part of what it signs.
        xmlNodePtr pai = assinatura->parent;
        // Noted before the unlinking, which clears the node's links to its parent and siblings.
        xmlNodePtr seguinte = assinatura->next;
        xmlUnlinkNode(assinatura);
        const QByteArray conteudo = CanonicalizarNo(documento.get(), elemento == raiz ? nullptr : elemento);
        // The signature returns to its exact place, before its old neighbour or as the last child.
        // Linked again, it is freed with the document and SignedInfo regains its ancestors.
        if (seguinte) xmlAddPrevSibling(seguinte, assinatura);
        else xmlAddChild(pai, assinatura);
        if (FpDFeSSL.CalcHash(QString::fromUtf8(conteudo), digest, TSaidaHash::shBinario) != digestValue)
            return falha(u"DigestValue não confere. Conteúdo de \"%1\" foi alterado"_s.arg(infElement));

        // Inclusive canonicalization adds the namespaces inherited from the ancestors, so this has
        // to wait until the signature is back in the tree.
        const QByteArray signedInfo =
            CanonicalizarNo(documento.get(), EncontrarElemento(assinatura, u"SignedInfo"_s, espacoAssinatura));
        FpDFeSSL.CarregarCertificadoPublico(certificado);
        const bool valida = FpDFeSSL.ValidarHash(QString::fromUtf8(signedInfo), digest, signatureValue, true);
        // Unloaded here and again in the handler below, so that the certificate taken from the
        // document does not stay in the facade after the check.
        FpDFeSSL.DescarregarCertificado();
        return valida;
    } catch (const EZEDuDFeException& erro) {
        FpDFeSSL.DescarregarCertificado();
        return falha(erro.Message());
    }
}
