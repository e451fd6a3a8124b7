/*
 * Signs a document by picking its Signature element with an XPath and passing that element, with
 * the key from the facade's PFX data, to the xmlsec-based helpers. The text gets a signature
 * template when it needs one, is parsed, has its identifying attributes registered, is signed
 * within the tree and is then saved and adjusted. The certificate has to be loaded first, because
 * both the key and the final adjustment depend on it. Schema validation parses the text once to
 * report loading errors in detail, then passes the same text to the common validator.
 */
#include "nfe/transmission/dfesslxmlsignmsxml.h"

#include "nfe/model/dfeutil.h"
#include "nfe/model/dfexception.h"
#include "nfe/transmission/bibliotecasxml.h"
#include "nfe/transmission/dadoscertificado.h"
#include "nfe/transmission/dfessl.h"
#include "nfe/transmission/dfesslcryptclass.h"
#include "nfe/transmission/xsdvalidacao.h"

#include <QRegularExpression>
#include <libxml/parser.h>
#include <libxml/xmlerror.h>
#include <libxml/xpath.h>
#include <libxml/xpathInternals.h>
#include <memory>
#include <xmlsec/keys.h>
#include <xmlsec/xmltree.h>

using namespace Qt::StringLiterals;

namespace {

// Serves as the default path and also as a marker: Assinar compares the path in use with it to
// decide whether an existing signature can be reused.
const QString selecaoPadrao = u".//ds:Signature"_s;
const QString declaracaoDs = u"xmlns:ds=\"http://www.w3.org/2000/09/xmldsig#\""_s;

// One deleter for the three libxml2 types; overload resolution picks the matching free function.
struct Liberar {
    void operator()(xmlDocPtr doc) const { xmlFreeDoc(doc); }
    void operator()(xmlXPathContextPtr contexto) const { xmlXPathFreeContext(contexto); }
    void operator()(xmlXPathObjectPtr objeto) const { xmlXPathFreeObject(objeto); }
};
template <typename T>
using Dono = std::unique_ptr<T, Liberar>;

// The pointer borrows the array's bytes. A temporary argument lasts until the end of the full
// expression, so the result may be passed straight to a call but not stored.
const xmlChar* xml(const QByteArray& texto) { return reinterpret_cast<const xmlChar*>(texto.constData()); }

// The first node the path selects from the document, with the prefixes of
// the "xmlns:p=\"uri\"" declarations.
xmlNodePtr selecionar(xmlDocPtr documento, const QString& caminho, const QString& declaracoes) {
    Dono<xmlXPathContext> contexto(xmlXPathNewContext(documento));
    if (!contexto) return nullptr;
    // The evaluation starts at the document node, so a relative path such as ".//ds:Signature"
    // reaches the whole tree, root element included.
    contexto->node = reinterpret_cast<xmlNodePtr>(documento);
    // From `xmlns:n="u"` it captures the prefix "n" and the URI "u". A default namespace, or one
    // in single quotes, is not picked up.
    static const QRegularExpression declaracao(u"xmlns:([\\w.-]+)\\s*=\\s*\"([^\"]*)\""_s);
    for (auto it = declaracao.globalMatch(declaracoes); it.hasNext();) {
        const auto achado = it.next();
        xmlXPathRegisterNs(contexto.get(), xml(achado.captured(1).toUtf8()), xml(achado.captured(2).toUtf8()));
    }
    Dono<xmlXPathObject> resultado(xmlXPathEvalExpression(xml(caminho.toUtf8()), contexto.get()));
    // The node set is missing when the expression yields a number or a string, and empty when
    // nothing matches. The element returned belongs to the document, so it outlives the result
    // object freed here.
    if (!resultado || !resultado->nodesetval || resultado->nodesetval->nodeNr == 0) return nullptr;
    return resultado->nodesetval->nodeTab[0];
}

}  // namespace

QString TDFeSSLXmlSignMsXml::SignatureNodePadrao(const QString& SignatureNode) {
    return SignatureNode.isEmpty() ? selecaoPadrao : SignatureNode;
}

QString TDFeSSLXmlSignMsXml::SelectionNamespacesPadrao(const QString& SelectionNamespaces) {
    // The "ds" declaration always comes first: `xmlns:n="u"` becomes the "ds" one, a space, then
    // `xmlns:n="u"`. A text that already begins with it is kept as given.
    if (SelectionNamespaces.isEmpty()) return declaracaoDs;
    return SelectionNamespaces.startsWith(declaracaoDs) ? SelectionNamespaces
                                                        : declaracaoDs + u' ' + SelectionNamespaces;
}

QString TDFeSSLXmlSignMsXml::Assinar(const QString& ConteudoXML, const QString& docElement, const QString&,
                                     const QString& SignatureNode, const QString& SelectionNamespaces,
                                     const QString& IdSignature, const QString& IdAttribute) {
    IniciarXmlSec();
    FpDFeSSL.CarregarCertificadoSeNecessario();
    const QString caminho = SignatureNodePadrao(SignatureNode);
    const QString declaracoes = SelectionNamespacesPadrao(SelectionNamespaces);

    // A signed document with the usual selection is signed again in place;
    // anything else gets a new template.
    QString texto = ConteudoXML;
    if (!XmlEstaAssinado(texto) || caminho != selecaoPadrao)
        texto = AdicionarSignatureElement(texto, false, docElement, IdSignature, IdAttribute);

    bool eraUTF8 = false;
    Dono<xmlDoc> documento(Interpretar(ComoUTF8(texto, eraUTF8)));
    xmlNodePtr raiz = documento ? xmlDocGetRootElement(documento.get()) : nullptr;
    if (!raiz) throw EZEDuDFeException(u"Não foi possível carregar XML\r\n"_s + texto);
    // The reference "#<value>" points at the identifying attribute of any element.
    const QByteArray atributo = (IdAttribute.trimmed().isEmpty() ? u"Id"_s : IdAttribute.trimmed()).toUtf8();
    // The list must end with a null pointer. Without a DTD the parser does not treat "Id" as an
    // identifier, so it is registered on the finished tree, before signing, for "#x1" to find the
    // element with Id "x1".
    const xmlChar* ids[] = {xml(atributo), nullptr};
    xmlSecAddIDs(documento.get(), raiz, ids);

    xmlNodePtr assinatura = selecionar(documento.get(), caminho, declaracoes);
    if (!assinatura) throw EZEDuDFeException(u"Erro ao encontrar nó para Assinatura"_s);

    xmlSecKeyPtr chave = ChaveGuardada(FpDFeSSL.SSLCryptClass().ObterDadosPFX());
    if (!chave) throw EZEDuDFeException(u"Falha ao obter a Chave Privada do Certificado para Assinatura."_s);
    const int resultado = AssinarComChaveGuardada(chave, assinatura, false);
    // Tested before the general negative case so that a missing context gets a message of its own.
    if (resultado == SemContexto) throw EZEDuDFeException(u"Erro ao criar Elemento para Assinatura"_s);
    if (resultado < 0) throw EZEDuDFeException(u"Assinatura Falhou."_s);
    return AjustarXMLAssinado(SalvarDocumento(documento.get(), eraUTF8), FpDFeSSL.DadosCertificado().DERBase64);
}

bool TDFeSSLXmlSignMsXml::Validar(const QString& ConteudoXML, const QString& ArqSchema, QString& MsgErro) {
    IniciarLibXml2();
    MsgErro.clear();
    // Clears any earlier error, so that what is reported below comes from this parse.
    xmlResetLastError();
    Dono<xmlDoc> documento(Interpretar(ConteudoXML));
    if (!documento || !xmlDocGetRootElement(documento.get())) {
        const xmlError* erro = xmlGetLastError();
        // For parser errors `int2` holds the column. With no error recorded, the code, line and
        // column are shown as 0 and the message is empty.
        MsgErro = u"Não foi possível carregar o arquivo.\r\nErr: %1, Lin: %2, Pos: %3 - %4"_s.arg(
            QString::number(erro ? erro->code : 0), QString::number(erro ? erro->line : 0),
            QString::number(erro ? erro->int2 : 0),
            erro && erro->message ? QString::fromUtf8(erro->message).trimmed() : QString());
        return false;
    }
    return ValidarComSchema(ConteudoXML, ArqSchema, MsgErro, TextosValidacaoLibXml2());
}
