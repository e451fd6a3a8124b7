#pragma once
// Digests and RSA signatures of a whole stream through OpenSSL's EVP layer.

#include <QByteArray>
#include <openssl/types.h>

class QIODevice;

// The digest by OpenSSL name ("sha1", "rmd160"); null when unavailable.
// The caller frees it with EVP_MD_free.
EVP_MD* BuscarDigest(const char* nome);
// The digest of the stream, read from its start in 32 KiB blocks, or with a
// key the RSA (PKCS#1 v1.5) signature of it; empty on failure.
QByteArray HashEVP(QIODevice& dados, const EVP_MD* digest, EVP_PKEY* chavePrivada = nullptr);
bool VerificarAssinaturaEVP(QIODevice& dados, const EVP_MD* digest, EVP_PKEY* chavePublica,
                            const QByteArray& assinatura);
// A digest check: the computed digest occurs within the expected bytes.
bool ConferirDigestEVP(QIODevice& dados, const EVP_MD* digest, const QByteArray& esperado);
