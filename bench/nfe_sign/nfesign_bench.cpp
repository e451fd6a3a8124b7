// Signing a complete 50-item note (writing it excluded) with each signer,
// against bare RSA-2048 signatures of OpenSSL on the same key, as
// `openssl speed rsa2048` measures them. "assinaturas/s" is the rate;
// "razao" is the signer's rate over the bare RSA rate.
#include "nfe/model/nfew.h"
#include "nfe/model/tests/nfewfixture.h"
#include "nfe/transmission/dfessl.h"
#include "platform/security/tests/testcertificates.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <openssl/evp.h>

namespace {

struct Ambiente {
    TestCertificate ac = makeTestCa();
    TestCertificate empresa = makeTestCertificate(ac, certificateFields(u"EMPRESA TESTE LTDA:11222333000181"_s));
    QByteArray pfx = makeTestPfx(empresa, &ac, u"senha"_s);
    QString nota;

    Ambiente() {
        TNFe nfe;
        nfewfixture::preencherNotaCompleta(nfe, 50);
        TNFeW escritor(nfe);
        escritor.GerarXml();
        nota = escritor.Gerador.ArquivoFormatoXML;
    }
};

Ambiente& ambiente() {
    static Ambiente unico;
    return unico;
}

double taxaRsa = 0;

// Iterations per second of the loop that started at `inicio`.
double taxaDesde(const benchmark::State& state, std::chrono::steady_clock::time_point inicio) {
    const double segundos = std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count();
    return segundos > 0 ? double(state.iterations()) / segundos : 0;
}

void assinarRsa2048(benchmark::State& state) {
    EVP_PKEY* chave = ambiente().empresa.key.get();
    const QByteArray dados(20, 'x');
    unsigned char assinatura[512];
    const auto inicio = std::chrono::steady_clock::now();
    for (auto _ : state) {
        EVP_MD_CTX* contexto = EVP_MD_CTX_new();
        size_t tamanho = sizeof assinatura;
        EVP_DigestSignInit(contexto, nullptr, EVP_sha1(), nullptr, chave);
        EVP_DigestSign(contexto, assinatura, &tamanho, reinterpret_cast<const unsigned char*>(dados.constData()),
                       size_t(dados.size()));
        EVP_MD_CTX_free(contexto);
        benchmark::DoNotOptimize(assinatura[0]);
    }
    taxaRsa = taxaDesde(state, inicio);
    state.counters["assinaturas/s"] = taxaRsa;
}

void assinarNota(benchmark::State& state) {
    TDFeSSL ssl;
    ssl.SetSSLCryptLib(TSSLCryptLib::cryOpenSSL);
    ssl.SetDadosPFX(ambiente().pfx);
    ssl.SetSenha(u"senha"_s);
    const auto biblioteca = TSSLXmlSignLib(state.range(0));
    ssl.SetSSLXmlSignLib(biblioteca);
    state.SetLabel(biblioteca == TSSLXmlSignLib::xsXmlSec ? "xmlsec" : "libxml2");
    ssl.CarregarCertificado();
    const auto inicio = std::chrono::steady_clock::now();
    for (auto _ : state) benchmark::DoNotOptimize(ssl.Assinar(ambiente().nota, u"NFe"_s, u"infNFe"_s).size());
    const double taxa = taxaDesde(state, inicio);
    state.counters["assinaturas/s"] = taxa;
    if (taxaRsa > 0) state.counters["razao"] = taxa / taxaRsa;
}

}  // namespace

BENCHMARK(assinarRsa2048)->Unit(benchmark::kMicrosecond);
BENCHMARK(assinarNota)
    ->Arg(int(TSSLXmlSignLib::xsLibXml2))
    ->Arg(int(TSSLXmlSignLib::xsXmlSec))
    ->Unit(benchmark::kMillisecond);
