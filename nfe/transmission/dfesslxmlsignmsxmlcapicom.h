/*
 * Narrows the MSXML signer by overriding its signing and its class name, so schema and signature
 * checks are inherited without the CAPICOM condition.
 */
#pragma once
// The MSXML signer choice that requires the CAPICOM certificate back-end.

#include "nfe/transmission/dfesslxmlsignmsxml.h"

class TDFeSSLXmlSignMsXmlCapicom : public TDFeSSLXmlSignMsXml {
public:
    using TDFeSSLXmlSignMsXml::TDFeSSLXmlSignMsXml;

    QString ClassName() const override { return QStringLiteral("TDFeSSLXmlSignMsXmlCapicom"); }

    // Throws before signing when the facade's SSLCryptClass is another back-end.
    QString Assinar(const QString& ConteudoXML, const QString& docElement, const QString& infElement,
                    const QString& SignatureNode, const QString& SelectionNamespaces, const QString& IdSignature,
                    const QString& IdAttribute) override;
};
