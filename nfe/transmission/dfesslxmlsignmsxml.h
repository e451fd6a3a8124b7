#pragma once
// The MSXML signer choice on this platform: its selection of the Signature
// by an XPath with namespaces, its template and its messages, with xmlsec
// doing the signature and libxml2 the schema check.

#include "nfe/transmission/dfesslxmlsignxmlsec.h"

class TDFeSSLXmlSignMsXml : public TDFeSSLXmlSignXmlSec {
public:
    using TDFeSSLXmlSignXmlSec::TDFeSSLXmlSignXmlSec;

    QString ClassName() const override { return QStringLiteral("TDFeSSLXmlSignMsXml"); }

    QString Assinar(const QString& ConteudoXML, const QString& docElement, const QString& infElement,
                    const QString& SignatureNode, const QString& SelectionNamespaces, const QString& IdSignature,
                    const QString& IdAttribute) override;
    bool Validar(const QString& ConteudoXML, const QString& ArqSchema, QString& MsgErro) override;

    // ".//ds:Signature" and the ds prefix declared, when not given.
    static QString SignatureNodePadrao(const QString& SignatureNode);
    static QString SelectionNamespacesPadrao(const QString& SelectionNamespaces);
};
