#pragma once
// The signer on xmlsec: libxml2 finds the elements, xmlsec computes the
// whole signature with the private key of the company's PKCS#12 data. A
// plain document takes the quick route of the libxml2 signer, and xmlsec
// only signs its SignedInfo.

#include "nfe/transmission/dfesslxmlsignlibxml2.h"

#include <QByteArray>
#include <memory>

struct _xmlSecKey;
struct _xmlNode;

class TDFeSSLXmlSignXmlSec : public TDFeSSLXmlSignLibXml2 {
public:
    using TDFeSSLXmlSignLibXml2::TDFeSSLXmlSignLibXml2;

    QString ClassName() const override { return QStringLiteral("TDFeSSLXmlSignXmlSec"); }

    QString Assinar(const QString& ConteudoXML, const QString& docElement, const QString& infElement,
                    const QString& SignatureNode, const QString& SelectionNamespaces, const QString& IdSignature,
                    const QString& IdAttribute) override;
    bool Validar(const QString& ConteudoXML, const QString& ArqSchema, QString& MsgErro) override;
    bool ValidarAssinatura(const QString& ConteudoXML, QString& MsgErro, const QString& infElement,
                           const QString& SignatureNode, const QString& SelectionNamespaces, const QString& IdSignature,
                           const QString& IdAttribute) override;

protected:
    QString AssinarPelaArvore(const QString& ConteudoXML, const QString& docElement, const QString& infElement,
                              const QString& SignatureNode, const QString& SelectionNamespaces,
                              const QString& IdSignature, const QString& IdAttribute) override;
    void AjustarNoAssinatura(QString& nome, QString& espacoNomes) const override;
    // xmlsec's signature transform with the kept key signs the SignedInfo.
    std::optional<QByteArray> AssinarSignedInfo(const QByteArray& signedInfo, TSSLDgst digest) override;
    // The signer's kept key, read from the facade's PKCS#12 data.
    _xmlSecKey* ChaveDoCertificado();

    // The document type that declares the signed element's attribute an XML
    // ID, so that xmlsec resolves "#<Id>"; empty without `infElement`.
    static QString DeclaracaoId(const QString& infElement, const QString& atributoId);
    static QString ComDeclaracaoId(const QString& xml, const QString& declaracaoId);

    // The signing key of the PKCS#12 data and the current password, owned by
    // the signer: reading it costs several RSA signatures, so the key read
    // last is kept while they stay the same. Null when it cannot be read.
    _xmlSecKey* ChaveGuardada(const QByteArray& pfx);
    // xmlsec's signature of the Signature element with that kept key (the
    // context only borrows it); xmlsec's result code.
    static int AssinarComChaveGuardada(_xmlSecKey* chave, _xmlNode* assinatura, bool referenciaPorId);
    // What AssinarComChaveGuardada gives when xmlsec could not make a context.
    static constexpr int SemContexto = -1000;

private:
    struct LiberarChave {
        void operator()(_xmlSecKey* chave) const;
    };
    std::unique_ptr<_xmlSecKey, LiberarChave> chave_;
    // What the key was read from: the PKCS#12 data (shared with the facade)
    // and the salted SHA-256 of the password, never the password itself.
    QByteArray pfxDaChave_;
    QByteArray senhaDaChave_;
    QByteArray salDaSenha_;  // random, made on first use
};
