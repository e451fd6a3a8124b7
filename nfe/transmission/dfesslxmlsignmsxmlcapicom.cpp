/*
 * Guards the MSXML signing route with a check on the configured certificate back-end, then hands
 * the unchanged arguments to the parent signer.
 */
#include "nfe/transmission/dfesslxmlsignmsxmlcapicom.h"

#include "nfe/model/dfexception.h"
#include "nfe/transmission/dfecapicom.h"
#include "nfe/transmission/dfessl.h"

using namespace Qt::StringLiterals;

QString TDFeSSLXmlSignMsXmlCapicom::Assinar(const QString& ConteudoXML, const QString& docElement,
                                            const QString& infElement, const QString& SignatureNode,
                                            const QString& SelectionNamespaces, const QString& IdSignature,
                                            const QString& IdAttribute) {
    // The pointer form of the cast gives null for another back-end, so the mismatch surfaces as a
    // configuration message before the document is touched.
    if (!dynamic_cast<TDFeCapicom*>(&FpDFeSSL.SSLCryptClass()))
        throw EZEDuDFeException(u"Erro de configuração. SSLCryptClass não é TDFeCapicom"_s);
    return TDFeSSLXmlSignMsXml::Assinar(ConteudoXML, docElement, infElement, SignatureNode, SelectionNamespaces,
                                        IdSignature, IdAttribute);
}
