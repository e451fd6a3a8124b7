#pragma once
// The signer that builds the enveloped signature itself: libxml2 gives the
// canonical forms and the facade's crypto back-end the digest and the RSA
// signature, so it works with any certificate back-end.

#include "nfe/transmission/dfesslxmlsignclass.h"

#include <optional>

struct _xmlDoc;
struct _xmlNode;

class TDFeSSLXmlSignLibXml2 : public TDFeSSLXmlSignClass {
public:
    using TDFeSSLXmlSignClass::TDFeSSLXmlSignClass;

    QString ClassName() const override { return QStringLiteral("TDFeSSLXmlSignLibXml2"); }

    QString Assinar(const QString& ConteudoXML, const QString& docElement, const QString& infElement,
                    const QString& SignatureNode, const QString& SelectionNamespaces, const QString& IdSignature,
                    const QString& IdAttribute) override;
    bool Validar(const QString& ConteudoXML, const QString& ArqSchema, QString& MsgErro) override;
    bool ValidarAssinatura(const QString& ConteudoXML, QString& MsgErro, const QString& infElement,
                           const QString& SignatureNode, const QString& SelectionNamespaces, const QString& IdSignature,
                           const QString& IdAttribute) override;

protected:
    // The signature built from the parsed document, for any input.
    virtual QString AssinarPelaArvore(const QString& ConteudoXML, const QString& docElement, const QString& infElement,
                                      const QString& SignatureNode, const QString& SelectionNamespaces,
                                      const QString& IdSignature, const QString& IdAttribute);
    // The same signed text built straight from the input, without parsing
    // it, for a plain document without a signature (see documentosimples.h):
    // the template written as the tree route writes it, spliced before the
    // end tag of `docElement`. Nothing when the input is not such a document
    // or the signature could not be made this way.
    std::optional<QString> AssinarPeloTexto(const QString& ConteudoXML, const QString& docElement,
                                            const QString& infElement, const QString& IdSignature,
                                            const QString& IdAttribute);
    // The SignatureValue (base64) of the canonical SignedInfo: here the
    // facade's crypto back-end signs it. Nothing sends the caller to the tree.
    virtual std::optional<QByteArray> AssinarSignedInfo(const QByteArray& signedInfo, TSSLDgst digest);

    // What the Signature search looks for: this signer always looks for
    // "Signature" in the XMLDSig namespace.
    virtual void AjustarNoAssinatura(QString& nome, QString& espacoNomes) const;

    // `inicio` itself, or its first descendant of that local name (and
    // namespace, when given) in document order.
    static _xmlNode* EncontrarElemento(_xmlNode* inicio, const QString& nome, const QString& espacoNomes = {});
    _xmlNode* EncontrarNoAssinatura(_xmlDoc* documento, const QString& infElement, const QString& SignatureNode,
                                    const QString& SelectionNamespaces) const;
    // Inclusive C14N 1.0 without comments of the element and everything in
    // it, with the namespaces it inherits; the whole document when `nome`
    // is empty.
    static QByteArray CanonicalizarElemento(_xmlDoc* documento, const QString& nome);
    static QByteArray CanonicalizarNo(_xmlDoc* documento, _xmlNode* elemento);
    // Appends the template as the last child of `docElement` (the root when
    // empty) and returns its Signature element.
    static _xmlNode* InserirSignature(_xmlDoc* documento, const QString& modelo, const QString& docElement);

    // The input as UTF-8 text: kept when its declaration names UTF-8,
    // otherwise with a UTF-8 declaration in place of its own.
    static QString ComoUTF8(const QString& ConteudoXML, bool& eraUTF8);
    // The document saved as text, without line breaks, without the
    // declaration when the input had no UTF-8 one.
    static QString SalvarDocumento(_xmlDoc* documento, bool eraUTF8);
    static _xmlDoc* Interpretar(const QString& texto);

    // What a signature check covers: the element `infElement` (the root when
    // empty), which its Reference must name as "#" + its `IdAttribute` ("Id"
    // when empty).
    static _xmlNode* ElementoVerificado(_xmlDoc* documento, const QString& infElement);
    // Empty when the signature holds exactly one Reference and its URI is
    // "#" + the element's identifier; otherwise why the signature is refused.
    // No other reference is ever resolved: not another element, not a file,
    // not an address.
    static QString ConferirReferencia(_xmlNode* assinatura, _xmlNode* elemento, const QString& IdAttribute);
    // The text of a document handed in for a signature check; empty, with
    // the reason in `erro`, when it is malformed or carries a document type.
    static QString DocumentoParaVerificar(const QString& ConteudoXML, QString& erro);
};
