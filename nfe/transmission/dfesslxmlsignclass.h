#pragma once
// The XML-signature back-end of the security facade: enveloped XMLDSig
// signing and schema validation. This base class is the "none" back-end.

#include "nfe/model/ssldgst.h"

#include <QString>

class TDFeSSL;

class TDFeSSLXmlSignClass {
public:
    explicit TDFeSSLXmlSignClass(TDFeSSL& dfeSSL);
    virtual ~TDFeSSLXmlSignClass();
    TDFeSSLXmlSignClass(const TDFeSSLXmlSignClass&) = delete;
    TDFeSSLXmlSignClass& operator=(const TDFeSSLXmlSignClass&) = delete;

    virtual QString ClassName() const { return QStringLiteral("TDFeSSLXmlSignClass"); }

    virtual QString Assinar(const QString& ConteudoXML, const QString& docElement, const QString& infElement,
                            const QString& SignatureNode, const QString& SelectionNamespaces,
                            const QString& IdSignature, const QString& IdAttribute);
    virtual bool Validar(const QString& ConteudoXML, const QString& ArqSchema, QString& MsgErro);
    virtual bool ValidarAssinatura(const QString& ConteudoXML, QString& MsgErro, const QString& infElement,
                                   const QString& SignatureNode, const QString& SelectionNamespaces,
                                   const QString& IdSignature, const QString& IdAttribute);

    // The Signature template (Reference to the `IdAttribute` value) inserted
    // before the last closing tag of `docElement`.
    QString AdicionarSignatureElement(const QString& ConteudoXML, bool AddX509Data, const QString& docElement,
                                      const QString& IdSignature, const QString& IdAttribute) const;
    // A signed text as every back-end hands it back: no line breaks, exactly
    // one certificate in KeyInfo (`X509DER` when given, else the last one
    // written) and no blanks from SignatureValue to the end of KeyInfo.
    static QString AjustarXMLAssinado(const QString& ConteudoXML, const QString& X509DER = {});
    // The digest named by the signature method of a signed text.
    static TSSLDgst ObterDigestDoXML(const QString& ConteudoXML);

protected:
    TDFeSSL& FpDFeSSL;
};
