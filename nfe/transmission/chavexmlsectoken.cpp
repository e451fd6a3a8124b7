/*
 * Builds an xmlsec key from an OpenSSL key and certificate, taking an extra reference on each so
 * that the caller keeps its own.
 */
#include "nfe/transmission/chavexmlsectoken.h"

#include <openssl/evp.h>
#include <openssl/x509.h>
#include <xmlsec/openssl/evp.h>
#include <xmlsec/openssl/x509.h>

xmlSecKeyPtr ChaveXmlSecDoToken(EVP_PKEY* chave, X509* certificado) {
    // Adoption takes over a reference, so one is added first and given back by hand if adoption
    // fails.
    EVP_PKEY_up_ref(chave);
    xmlSecKeyDataPtr valor = xmlSecOpenSSLEvpKeyAdopt(chave);
    if (!valor) {
        EVP_PKEY_free(chave);
        return nullptr;
    }
    xmlSecKeyPtr resultado = xmlSecKeyCreate();
    if (!resultado || xmlSecKeySetValue(resultado, valor) < 0) {
        // Until the key accepts the value nothing else owns it, so it is destroyed apart;
        // afterwards destroying the key frees it.
        xmlSecKeyDataDestroy(valor);
        if (resultado) xmlSecKeyDestroy(resultado);
        return nullptr;
    }
    xmlSecKeyDataPtr x509 = xmlSecKeyEnsureData(resultado, xmlSecOpenSSLKeyDataX509Id);
    X509_up_ref(certificado);
    if (!x509 || xmlSecOpenSSLKeyDataX509AdoptKeyCert(x509, certificado) < 0) {
        X509_free(certificado);
        xmlSecKeyDestroy(resultado);
        return nullptr;
    }
    return resultado;
}
