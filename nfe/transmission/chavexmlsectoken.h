#pragma once
// The xmlsec signing key of a certificate whose private key stays on its
// token or smart card: xmlsec signs through the token's key itself.

#include <openssl/types.h>
#include <xmlsec/keys.h>

// A new key holding `chave` and the certificate (both kept referenced);
// null on failure.
xmlSecKeyPtr ChaveXmlSecDoToken(EVP_PKEY* chave, X509* certificado);
