#pragma once
// The XML-signature back-end of the security facade: enveloped XMLDSig
// signing and schema validation. This base class is the "none" back-end.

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

protected:
    TDFeSSL& FpDFeSSL;
};
