/*
 * Signs XML documents through xmlsec, checks them against a schema and verifies their signatures.
 * Signing tries the text route first, where only the SignedInfo reaches xmlsec, and otherwise
 * parses the document, finds or inserts the Signature and lets xmlsec fill it in. Both routes
 * borrow the one private key the signer keeps, and reading a different certificate or password
 * destroys the previous key. Verification works from the certificate carried in the text and
 * compares the signed element with the reference before xmlsec computes anything. The public entry
 * points call IniciarXmlSec first, because the library must be initialised before its other
 * functions run.
 */
#include "nfe/transmission/dfesslxmlsignxmlsec.h"

#include "nfe/model/dfeutil.h"
#include "nfe/model/dfexception.h"
#include "nfe/transmission/bibliotecasxml.h"
#include "nfe/transmission/dadoscertificado.h"
#include "nfe/transmission/dfessl.h"
#include "nfe/transmission/dfesslcryptclass.h"
#include "nfe/transmission/soocaminho.h"
#include "nfe/transmission/xsdvalidacao.h"

#include <QCryptographicHash>
#include <QRandomGenerator>
#include <libxml/parser.h>
#include <memory>
#include <optional>
#include <xmlsec/crypto.h>
#include <xmlsec/errors.h>
#include <xmlsec/keys.h>
#include <xmlsec/keysmngr.h>
#include <xmlsec/transforms.h>
#include <xmlsec/xmldsig.h>
#include <xmlsec/xmltree.h>
#include <xmlsec/xmlsec.h>

using namespace Qt::StringLiterals;

namespace {

// Serves both as the default namespace and as the prefix test in AjustarNoAssinatura.
const QString espacoXmlDSig = u"http://www.w3.org/2000/09/xmldsig#"_s;

// One deleter for several C types: the pointer's type picks the overload, so each object meets its
// own xmlsec or libxml2 release function.
struct LiberarXmlSec {
    void operator()(xmlDocPtr doc) const { xmlFreeDoc(doc); }
    void operator()(xmlSecDSigCtxPtr contexto) const { xmlSecDSigCtxDestroy(contexto); }
    void operator()(xmlSecKeysMngrPtr gerente) const { xmlSecKeysMngrDestroy(gerente); }
    void operator()(xmlSecKeyPtr chave) const { xmlSecKeyDestroy(chave); }
};
template <typename T>
using DonoXmlSec = std::unique_ptr<T, LiberarXmlSec>;

// A signing context that uses the signer's kept key without owning it.
struct LiberarContextoComChaveEmprestada {
    void operator()(xmlSecDSigCtxPtr contexto) const {
        // xmlSecDSigCtxDestroy also destroys the key it finds in signKey. Clearing the field first
        // keeps the signer's chave_ alive for the next document.
        contexto->signKey = nullptr;
        xmlSecDSigCtxDestroy(contexto);
    }
};

// xmlsec canonicalises SignedInfo through the signature's own transform
// chain, after it has digested the references. From then on nothing but the
// Signature counts, so the tree is cut down to the SignedInfo and its
// ancestors until the signing ends: that canonical pass walks a few nodes
// instead of the whole note again.
struct PodaParaOSignedInfo {
    xmlSecTransformCtxPtr cadeiaDaAssinatura;
    xmlNodePtr signedInfo;
    std::optional<SoOCaminho> caminho;
};

// xmlsec hands this callback and its userData on to the chains of the references too. Comparing
// the address lets those digest the full tree and prunes only for the signature's own chain. The
// test on caminho keeps a second call from cutting again, and a missing SignedInfo means no
// pruning.
int podarAntesDoSignedInfo(xmlSecTransformCtxPtr cadeia) {
    auto* poda = static_cast<PodaParaOSignedInfo*>(cadeia->userData);
    if (cadeia == poda->cadeiaDaAssinatura && poda->signedInfo && !poda->caminho)
        poda->caminho.emplace(poda->signedInfo);
    // A negative value here would make xmlsec abort the signing.
    return 0;
}

const xmlSecByte* bytesDe(const QByteArray& dados) { return reinterpret_cast<const xmlSecByte*>(dados.constData()); }

// The checked element is the one its identifier names: another element that
// registered the same identifier first (an xml:id, say) would be what xmlsec
// digests.
bool identificaOElemento(xmlDocPtr documento, xmlNodePtr elemento, const QString& atributoId) {
    // xmlGetProp returns a copy that must be freed here. An element without the attribute gives
    // null, skips the lookup and ends in false.
    xmlChar* id = xmlGetProp(elemento, reinterpret_cast<const xmlChar*>(atributoId.toUtf8().constData()));
    xmlAttrPtr registrado = id ? xmlGetID(documento, id) : nullptr;
    xmlFree(id);
    return registrado && registrado->parent == elemento;
}

// The reference is resolved inside the document only, through the
// transforms and algorithms an NF-e signature uses: xmlsec would otherwise
// open files and addresses, or run XSLT and XPath from the document.
bool limitarAoDocumento(xmlSecDSigCtxPtr contexto) {
    // Same-document covers the empty URI and those that start with "#".
    contexto->enabledReferenceUris = xmlSecTransformUriTypeSameDocument;
    // An empty list lets xmlsec accept every transform it knows, and the first entry turns it into
    // an allow list. The digests are listed as well because xmlsec reads the DigestMethod through
    // the same reference chain.
    for (xmlSecTransformId transformacao :
         {xmlSecTransformEnvelopedId, xmlSecTransformInclC14NId, xmlSecTransformExclC14NId, xmlSecTransformSha1Id,
          xmlSecTransformSha256Id, xmlSecTransformSha512Id})
        if (xmlSecDSigCtxEnableReferenceTransform(contexto, transformacao) < 0) return false;
    // This second list governs the SignedInfo: its canonicalisation and its signature method. An
    // algorithm outside it makes the verification fail.
    for (xmlSecTransformId transformacao :
         {xmlSecTransformInclC14NId, xmlSecTransformExclC14NId, xmlSecTransformRsaSha1Id, xmlSecTransformRsaSha256Id,
          xmlSecTransformRsaSha512Id})
        if (xmlSecDSigCtxEnableSignatureTransform(contexto, transformacao) < 0) return false;
    return true;
}

}  // namespace

// Turns the caller's XPath and namespace declarations into a plain name and namespace text.
// ".//ds:Signature" becomes "Signature"; a name without a colon stays whole, since indexOf gives
// -1 and the cut starts at 0.
void TDFeSSLXmlSignXmlSec::AjustarNoAssinatura(QString& nome, QString& espacoNomes) const {
    nome = nome.mid(nome.indexOf(u':') + 1);
    if (nome.isEmpty()) nome = QString::fromUtf8(reinterpret_cast<const char*>(xmlSecNodeSignature));
    if (espacoNomes.isEmpty()) {
        espacoNomes = espacoXmlDSig;
        return;
    }
    // Takes the first value in double quotes, so xmlns:ds="uri" yields uri. A value that does not
    // start with the signature namespace gets it put in front with a space; without a pair of
    // quotes only the signature namespace remains, trimmed.
    const qsizetype abre = espacoNomes.indexOf(u'"');
    const qsizetype fecha = abre < 0 ? -1 : espacoNomes.indexOf(u'"', abre + 1);
    const QString entreAspas = fecha < 0 ? QString() : espacoNomes.mid(abre + 1, fecha - abre - 1);
    espacoNomes = entreAspas.startsWith(espacoXmlDSig) ? entreAspas : (espacoXmlDSig + u' ' + entreAspas).trimmed();
}

// For infNFe and Id the internal subset declares attribute Id of element infNFe with type ID.
// libxml2 then registers the value while parsing.
QString TDFeSSLXmlSignXmlSec::DeclaracaoId(const QString& infElement, const QString& atributoId) {
    if (infElement.isEmpty()) return {};
    return u"<!DOCTYPE test [<!ATTLIST "_s + infElement + u' ' + atributoId + u" ID #IMPLIED>]>"_s;
}

// A document type must come after the XML declaration, so it goes right behind the first "?>", or
// at position 0 when there is none. An empty declaration leaves the text as it was.
QString TDFeSSLXmlSignXmlSec::ComDeclaracaoId(const QString& xml, const QString& declaracaoId) {
    const qsizetype fimDeclaracao = xml.indexOf(u"?>"_s);
    QString resultado = xml;
    return resultado.insert(fimDeclaracao < 0 ? 0 : fimDeclaracao + 2, declaracaoId);
}

QString TDFeSSLXmlSignXmlSec::Assinar(const QString& ConteudoXML, const QString& docElement, const QString& infElement,
                                      const QString& SignatureNode, const QString& SelectionNamespaces,
                                      const QString& IdSignature, const QString& IdAttribute) {
    IniciarXmlSec();
    // An empty optional means the text route declined the document, and the tree route takes over
    // with the original text. An exception from the text route is not caught, so it does not lead
    // to a second attempt.
    if (std::optional<QString> assinado =
            AssinarPeloTexto(ConteudoXML, docElement, infElement, IdSignature, IdAttribute))
        return AjustarXMLAssinado(*assinado, FpDFeSSL.DadosCertificado().DERBase64);
    return AssinarPelaArvore(ConteudoXML, docElement, infElement, SignatureNode, SelectionNamespaces, IdSignature,
                             IdAttribute);
}

QString TDFeSSLXmlSignXmlSec::AssinarPelaArvore(const QString& ConteudoXML, const QString& docElement,
                                                const QString& infElement, const QString& SignatureNode,
                                                const QString& SelectionNamespaces, const QString& IdSignature,
                                                const QString& IdAttribute) {
    bool eraUTF8 = false;
    QString xml = ComoUTF8(ConteudoXML, eraUTF8);
    // The attribute name falls back to "Id" when it is blank or no element is named.
    // ValidarAssinatura applies the same rule, and the two must agree for a signed document to
    // verify.
    const QString atributoId =
        infElement.isEmpty() || IdAttribute.trimmed().isEmpty() ? u"Id"_s : IdAttribute.trimmed();
    const QString declaracaoId = DeclaracaoId(infElement, atributoId);
    // This has to happen before parsing: the parser fills the ID table from the declaration, and
    // xmlsec looks the reference up there.
    xml = ComDeclaracaoId(xml, declaracaoId);
    const QString URI = ExtraiURI(xml, atributoId);

    DonoXmlSec<xmlDoc> documento(Interpretar(xml));
    if (!documento) throw EZEDuDFeException(u"Erro: Falha ao interpretar o XML \"xmlParseDoc\""_s);

    FpDFeSSL.CarregarCertificadoSeNecessario();
    xmlNodePtr assinatura = EncontrarNoAssinatura(documento.get(), infElement, SignatureNode, SelectionNamespaces);
    // A Signature already in the document is reused as the template, with the algorithms it names;
    // SSLDgst matters only for one inserted here.
    if (!assinatura)
        assinatura = InserirSignature(documento.get(), MontarSignatureElement(URI, true, IdSignature, FpDFeSSL.SSLDgst),
                                      docElement);

    const int resultado = AssinarComChaveGuardada(ChaveDoCertificado(), assinatura, true);
    // Tested before the general case, because SemContexto is negative too and would otherwise be
    // reported as a signing error.
    if (resultado == SemContexto) throw EZEDuDFeException(u"Erro: Falha ao criar Ctx \"xmlSecDSigCtxCreate\""_s);
    if (resultado < 0)
        throw EZEDuDFeException(u"Erro %1: Falha ao assinar o Documento\r\n"_s.arg(resultado) +
                                QString::fromUtf8(xmlSecErrorsGetMsg(2)));

    // The document type only served xmlsec: it leaves before the text is written.
    if (!declaracaoId.isEmpty())
        if (xmlDtdPtr tipo = documento->intSubset) {
            // Unlinking also clears the document's pointer to the type. Freeing alone would leave
            // xmlFreeDoc to release it a second time.
            xmlUnlinkNode(reinterpret_cast<xmlNodePtr>(tipo));
            xmlFreeDtd(tipo);
        }
    return AjustarXMLAssinado(SalvarDocumento(documento.get(), eraUTF8), FpDFeSSL.DadosCertificado().DERBase64);
}

// Returns a borrowed pointer, never null: missing data and an unreadable key both throw. The
// caller must not destroy it or hold it across a later key read.
xmlSecKeyPtr TDFeSSLXmlSignXmlSec::ChaveDoCertificado() {
    const QByteArray pfx = FpDFeSSL.SSLCryptClass().ObterDadosPFX();
    if (pfx.isEmpty()) throw EZEDuDFeException(u"Erro: Falha ao ler DadosPFX"_s);
    xmlSecKeyPtr chave = ChaveGuardada(pfx);
    if (!chave) throw EZEDuDFeException(u"Erro: Falha ao ler a Chave Privada de DadosPFX"_s);
    return chave;
}

// Runs the bytes through a chain holding a single RSA transform and returns the signature in
// Base64. xmlsec failures give an empty optional, while a missing key throws from
// ChaveDoCertificado.
std::optional<QByteArray> TDFeSSLXmlSignXmlSec::AssinarSignedInfo(const QByteArray& signedInfo, TSSLDgst digest) {
    xmlSecKeyPtr chave = ChaveDoCertificado();
    xmlSecTransformCtx cadeia;
    if (xmlSecTransformCtxInitialize(&cadeia) < 0) return std::nullopt;
    // Created only after the initialisation succeeded, so each later return finalises the chain
    // exactly once.
    const std::unique_ptr<xmlSecTransformCtx, void (*)(xmlSecTransformCtxPtr)> finalizar(&cadeia,
                                                                                         xmlSecTransformCtxFinalize);
    // Digests other than SHA-256 and SHA-512 fall to RSA-SHA1.
    const xmlSecTransformId metodo = digest == TSSLDgst::dgstSHA256   ? xmlSecTransformRsaSha256Id
                                     : digest == TSSLDgst::dgstSHA512 ? xmlSecTransformRsaSha512Id
                                                                      : xmlSecTransformRsaSha1Id;
    xmlSecTransformPtr assinatura = xmlSecTransformCtxCreateAndAppend(&cadeia, metodo);
    if (!assinatura) return std::nullopt;
    // Must precede xmlSecTransformSetKey, which rejects a signature transform whose operation is
    // neither sign nor verify.
    assinatura->operation = xmlSecTransformOperationSign;
    if (xmlSecTransformSetKey(assinatura, chave) < 0 ||
        xmlSecTransformCtxBinaryExecute(&cadeia, bytesDe(signedInfo), static_cast<xmlSecSize>(signedInfo.size())) < 0 ||
        !cadeia.result)
        return std::nullopt;
    // The result buffer belongs to the chain, so its bytes are copied before the guard finalises
    // it.
    return QByteArray(reinterpret_cast<const char*>(xmlSecBufferGetData(cadeia.result)),
                      qsizetype(xmlSecBufferGetSize(cadeia.result)))
        .toBase64();
}

void TDFeSSLXmlSignXmlSec::LiberarChave::operator()(xmlSecKeyPtr chave) const { xmlSecKeyDestroy(chave); }

// Returns the kept key while the PKCS#12 bytes and the password digest both match, and reads a new
// one otherwise.
xmlSecKeyPtr TDFeSSLXmlSignXmlSec::ChaveGuardada(const QByteArray& pfx) {
    if (pfx.isEmpty()) return nullptr;
    const QByteArray senha = FpDFeSSL.Senha().toUtf8();
    // Sixteen bytes are filled as four 32-bit numbers. The salt stays for the signer's lifetime; a
    // new one would change the digest and force the key to be read again.
    if (salDaSenha_.isEmpty()) {
        salDaSenha_.resize(16);
        QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(salDaSenha_.data()), 4);
    }
    const QByteArray resumoDaSenha = QCryptographicHash::hash(salDaSenha_ + senha, QCryptographicHash::Sha256);
    if (chave_ && pfx == pfxDaChave_ && resumoDaSenha == senhaDaChave_) return chave_.get();
    // The identity is cleared first and stored again only after a successful read, so a failure is
    // never taken for a kept key and the next call tries again.
    pfxDaChave_.clear();
    // reset destroys the former key once the new one is read, which ends pointers handed out
    // earlier.
    chave_.reset(xmlSecCryptoAppKeyLoadMemory(bytesDe(pfx), static_cast<xmlSecSize>(pfx.size()),
                                              xmlSecKeyDataFormatPkcs12, senha.constData(), nullptr, nullptr));
    if (!chave_) return nullptr;
    pfxDaChave_ = pfx;
    senhaDaChave_ = resumoDaSenha;
    return chave_.get();
}

int TDFeSSLXmlSignXmlSec::AssinarComChaveGuardada(xmlSecKeyPtr chave, xmlNodePtr assinatura, bool referenciaPorId) {
    std::unique_ptr<xmlSecDSigCtx, LiberarContextoComChaveEmprestada> contexto(xmlSecDSigCtxCreate(nullptr));
    if (!contexto) return SemContexto;
    contexto->signKey = chave;
    // With this flag xmlsec resolves "#id" directly in the ID table instead of through an XPointer
    // expression.
    if (referenciaPorId) contexto->flags |= XMLSEC_DSIG_FLAGS_USE_VISA3D_HACK;
    // The context keeps the address of poda, so it must live until xmlSecDSigCtxSign returns.
    // Declared after the context, it is also destroyed before it.
    PodaParaOSignedInfo poda{&contexto->transformCtx, xmlSecFindChild(assinatura, xmlSecNodeSignedInfo, xmlSecDSigNs),
                             std::nullopt};
    contexto->transformCtx.userData = &poda;
    contexto->transformCtx.preExecCallback = podarAntesDoSignedInfo;
    return xmlSecDSigCtxSign(contexto.get(), assinatura);
}

bool TDFeSSLXmlSignXmlSec::Validar(const QString& ConteudoXML, const QString& ArqSchema, QString& MsgErro) {
    IniciarXmlSec();
    return ValidarComSchema(ConteudoXML, ArqSchema, MsgErro, TextosValidacaoXmlSec());
}

// True means that the signature matches the certificate the document itself carries. Each failure
// returns false with its reason in MsgErro, which stays empty on success.
bool TDFeSSLXmlSignXmlSec::ValidarAssinatura(const QString& ConteudoXML, QString& MsgErro, const QString& infElement,
                                             const QString& SignatureNode, const QString& SelectionNamespaces,
                                             const QString&, const QString& IdAttribute) {
    IniciarXmlSec();
    MsgErro.clear();
    auto falha = [&MsgErro](const QString& mensagem) {
        MsgErro = mensagem;
        return false;
    };
    const QString atributoId =
        infElement.isEmpty() || IdAttribute.trimmed().isEmpty() ? u"Id"_s : IdAttribute.trimmed();
    QString erro;
    const QString recebido = DocumentoParaVerificar(ConteudoXML, erro);
    if (!erro.isEmpty()) return falha(erro);
    bool eraUTF8 = false;
    const QString xml = ComDeclaracaoId(ComoUTF8(recebido, eraUTF8), DeclaracaoId(infElement, atributoId));

    // The certificate the signature carries, as the text holds it.
    const qsizetype abre = xml.lastIndexOf(u"<X509Certificate>"_s);
    const qsizetype fecha = abre < 0 ? -1 : xml.indexOf(u"</X509Certificate>"_s, abre);
    const QByteArray der =
        fecha < 0 ? QByteArray() : QByteArray::fromBase64(xml.mid(abre + 17, fecha - abre - 17).toLatin1());

    // Declaration order matters: the manager and the document come before the context, so the
    // context that points to them is destroyed first.
    DonoXmlSec<xmlSecKeysMngr> gerente(xmlSecKeysMngrCreate());
    if (!gerente) return falha(u"Erro: Falha ao criar Gerenciador de Chaves \"xmlSecKeysMngrCreate\""_s);
    if (xmlSecCryptoAppDefaultKeysMngrInit(gerente.get()) < 0)
        return falha(u"Erro: Falha ao inicializar o Gerenciador de Chaves \"xmlSecCryptoAppDefaultKeysMngrInit\""_s);
    if (der.isEmpty() ||
        xmlSecCryptoAppKeysMngrCertLoadMemory(gerente.get(), bytesDe(der), static_cast<xmlSecSize>(der.size()),
                                              xmlSecKeyDataFormatDer, xmlSecKeyDataTypeTrusted) < 0)
        return falha(u"Erro: Falha ao ler informação do Certificado no Gerenciador de Chaves"_s);

    DonoXmlSec<xmlDoc> documento(Interpretar(xml));
    xmlNodePtr assinatura =
        documento ? EncontrarNoAssinatura(documento.get(), infElement, SignatureNode, SelectionNamespaces) : nullptr;
    if (!assinatura || !xmlSecCheckNodeName(assinatura, xmlSecNodeSignature, xmlSecDSigNs))
        return falha(u"Erro: Falha ao localizar o nó de Assinatura"_s);
    xmlNodePtr elemento = ElementoVerificado(documento.get(), infElement);
    // An empty text means the reference was accepted. This ties the signature to the expected
    // element, as a valid signature over some other part would also satisfy xmlsec.
    if (const QString referencia = ConferirReferencia(assinatura, elemento, atributoId); !referencia.isEmpty())
        return falha(referencia);
    if (!identificaOElemento(documento.get(), elemento, atributoId))
        return falha(u"Erro: o identificador do elemento assinado se repete no documento"_s);
    DonoXmlSec<xmlSecDSigCtx> contexto(xmlSecDSigCtxCreate(gerente.get()));
    if (!contexto) return falha(u"Erro: Falha ao criar Ctx \"xmlSecDSigCtxCreate\""_s);
    if (!limitarAoDocumento(contexto.get())) return falha(u"Erro: Falha ao criar Ctx \"xmlSecDSigCtxCreate\""_s);
    // With signKey set, xmlsec uses it instead of searching the KeyInfo. This context owns the key
    // and frees it, unlike the one used for signing.
    contexto->signKey = xmlSecCryptoAppKeyLoadMemory(bytesDe(der), static_cast<xmlSecSize>(der.size()),
                                                     xmlSecKeyDataFormatCertDer, nullptr, nullptr, nullptr);
    if (!contexto->signKey) return falha(u"Erro: Falha ao ler a Chave Publica do Certificado"_s);
    // A negative result means the verification could not be carried out. A digest or signature
    // that does not match still returns normally and shows only in status, so both tests are
    // needed.
    if (xmlSecDSigCtxVerify(contexto.get(), assinatura) < 0)
        return falha(u"Erro: Falha na verificação da Assinatura"_s);
    if (contexto->status != xmlSecDSigStatusSucceeded) return falha(u"Erro: Assinatura é inválida"_s);
    return true;
}
