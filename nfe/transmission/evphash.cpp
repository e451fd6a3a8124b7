/*
 * Computes digests, signatures and signature checks over a whole QIODevice with OpenSSL's EVP
 * calls. Each operation sets up a context, lets the shared block reader feed it through a small
 * callback, and then finalises; a callback that fails stops the reading and the operation. The
 * context is held by a smart pointer, so every early return frees it.
 */
#include "nfe/transmission/evphash.h"

#include "platform/security/opensslproviders.h"

#include <QIODevice>
#include <memory>
#include <openssl/evp.h>

namespace {

constexpr qint64 Bloco = 32 * 1024;

using Contexto = std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)>;

// Feeds the stream from its start to `atualizar` until its size is reached
// or a read gives nothing.
template <class Atualizar>
bool lerBlocos(QIODevice& dados, Atualizar atualizar) {
    // Rewinding makes the result independent of where the device stood, so the same device can be
    // hashed and then verified without the caller moving it.
    dados.seek(0);
    const qint64 tamanho = dados.size();
    qint64 lidos = 0;
    while (lidos < tamanho) {
        const QByteArray bloco = dados.read(Bloco);
        if (bloco.isEmpty()) break;
        if (!atualizar(bloco)) return false;
        // Counts what was actually read, as the last block may be short: 70000 bytes come as
        // 32768, 32768 and 4464 when the reads are full.
        lidos += bloco.size();
    }
    return true;
}

}  // namespace

EVP_MD* BuscarDigest(const char* nome) {
    // The fetch searches the providers loaded at that moment, so loading has to come first.
    loadOpenSslProviders();
    return EVP_MD_fetch(nullptr, nome, nullptr);
}

QByteArray HashEVP(QIODevice& dados, const EVP_MD* digest, EVP_PKEY* chavePrivada) {
    Contexto ctx(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    if (chavePrivada) {
        if (EVP_DigestSignInit(ctx.get(), nullptr, digest, nullptr, chavePrivada) != 1) return {};
        if (!lerBlocos(dados, [&](const QByteArray& b) {
                return EVP_DigestSignUpdate(ctx.get(), b.constData(), b.size()) == 1;
            }))
            return {};
        size_t tamanho = 0;
        // With a null buffer this call only reports the largest size the signature can take. The
        // second call writes it and sets the real length, to which the array is then cut.
        if (EVP_DigestSignFinal(ctx.get(), nullptr, &tamanho) != 1) return {};
        QByteArray assinatura(qsizetype(tamanho), '\0');
        if (EVP_DigestSignFinal(ctx.get(), reinterpret_cast<unsigned char*>(assinatura.data()), &tamanho) != 1)
            return {};
        assinatura.truncate(qsizetype(tamanho));
        return assinatura;
    }
    if (EVP_DigestInit_ex(ctx.get(), digest, nullptr) != 1) return {};
    if (!lerBlocos(dados,
                   [&](const QByteArray& b) { return EVP_DigestUpdate(ctx.get(), b.constData(), b.size()) == 1; }))
        return {};
    unsigned char valor[EVP_MAX_MD_SIZE];
    unsigned int tamanho = 0;
    if (EVP_DigestFinal_ex(ctx.get(), valor, &tamanho) != 1) return {};
    return QByteArray(reinterpret_cast<const char*>(valor), int(tamanho));
}

bool VerificarAssinaturaEVP(QIODevice& dados, const EVP_MD* digest, EVP_PKEY* chavePublica,
                            const QByteArray& assinatura) {
    Contexto ctx(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    if (!chavePublica || EVP_DigestVerifyInit(ctx.get(), nullptr, digest, nullptr, chavePublica) != 1) return false;
    if (!lerBlocos(dados, [&](const QByteArray& b) {
            return EVP_DigestVerifyUpdate(ctx.get(), b.constData(), b.size()) == 1;
        }))
        return false;
    // Only 1 means the signature matches; a mismatch gives 0 and other errors may give a negative
    // value, which a plain truth test would accept.
    return EVP_DigestVerifyFinal(ctx.get(), reinterpret_cast<const unsigned char*>(assinatura.constData()),
                                 size_t(assinatura.size())) == 1;
}

bool ConferirDigestEVP(QIODevice& dados, const EVP_MD* digest, const QByteArray& esperado) {
    const QByteArray calculado = HashEVP(dados, digest);
    // The empty check must stay: every byte array contains the empty one, so a failed hash would
    // otherwise count as a match.
    return !calculado.isEmpty() && esperado.contains(calculado);
}
