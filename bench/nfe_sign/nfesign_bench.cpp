// Signing a complete 50-item note (writing it excluded) with each signer,
// against bare RSA-2048 signatures of OpenSSL on the same key, as
// `openssl speed rsa2048` measures them. "assinaturas/s" is the rate;
// "razao" is the signer's rate over the bare RSA rate. Then the schema check
// of that note signed, and a note written, signed and checked, whose "vezes_rsa"
// is its time over one bare RSA signature, with the time of each step. Last,
// the schema check of that note with thousands of namespace declarations on
// its NFe element, beside libxml2 alone reading and validating the same text.
#include "nfe/model/nfew.h"
#include "nfe/model/tests/nfewfixture.h"
#include "nfe/transmission/dfessl.h"
#include "nfe/transmission/xsdvalidacao.h"
#include "platform/security/tests/testcertificates.h"

#include <QFile>
#include <benchmark/benchmark.h>
#include <chrono>
#include <libxml/parser.h>
#include <libxml/xmlschemas.h>
#include <openssl/evp.h>

namespace {

struct Ambiente {
    TestCertificate ac = makeTestCa();
    TestCertificate empresa = makeTestCertificate(ac, certificateFields(u"EMPRESA TESTE LTDA:11222333000181"_s));
    QByteArray pfx = makeTestPfx(empresa, &ac, u"senha"_s);
    QString nota;
    QString notaAssinada;

    Ambiente() {
        TNFe nfe;
        nfewfixture::preencherNotaCompleta(nfe, 50);
        TNFeW escritor(nfe);
        escritor.GerarXml();
        nota = escritor.Gerador.ArquivoFormatoXML;
        TDFeSSL ssl;
        ssl.SetSSLCryptLib(TSSLCryptLib::cryOpenSSL);
        ssl.SetDadosPFX(pfx);
        ssl.SetSenha(u"senha"_s);
        ssl.SetSSLXmlSignLib(TSSLXmlSignLib::xsLibXml2);
        ssl.CarregarCertificado();
        notaAssinada = ssl.Assinar(nota, u"NFe"_s, u"infNFe"_s);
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

QString schemaNFe() { return QStringLiteral(PROJECT_SOURCE_ROOT "/nfe/model/Schemas/nfe_v4.00.xsd"); }

// The schema check alone of a note the schema accepts, once the schema set is parsed.
void medirValidacao(benchmark::State& state, const QString& nota) {
    QString erro;
    if (!ValidarComSchema(nota, schemaNFe(), erro, TextosValidacaoLibXml2())) state.SkipWithError(erro.toStdString().c_str());
    for (auto _ : state) benchmark::DoNotOptimize(ValidarComSchema(nota, schemaNFe(), erro, TextosValidacaoLibXml2()));
}

void validarNota50Itens(benchmark::State& state) { medirValidacao(state, ambiente().notaAssinada); }

void gerarValidarAssinar(benchmark::State& state) {
    TDFeSSL ssl;
    ssl.SetSSLCryptLib(TSSLCryptLib::cryOpenSSL);
    ssl.SetDadosPFX(ambiente().pfx);
    ssl.SetSenha(u"senha"_s);
    ssl.SetSSLXmlSignLib(TSSLXmlSignLib::xsLibXml2);
    ssl.CarregarCertificado();
    TNFe nfe;
    nfewfixture::preencherNotaCompleta(nfe, 50);
    QString erro;
    // Microseconds spent in each step, summed over the iterations.
    double escrita = 0, assinatura = 0, validacao = 0;
    const auto medir = [](double& soma, auto&& passo) {
        const auto antes = std::chrono::steady_clock::now();
        passo();
        soma += std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - antes).count();
    };
    const auto inicio = std::chrono::steady_clock::now();
    for (auto _ : state) {
        QString xml, assinada;
        medir(escrita, [&] {
            TNFeW escritor(nfe);
            escritor.GerarXml();
            xml = escritor.Gerador.ArquivoFormatoXML;
        });
        medir(assinatura, [&] { assinada = ssl.Assinar(xml, u"NFe"_s, u"infNFe"_s); });
        medir(validacao, [&] {
            if (!ValidarComSchema(assinada, schemaNFe(), erro, TextosValidacaoLibXml2()))
                state.SkipWithError(erro.toStdString().c_str());
        });
    }
    const double taxa = taxaDesde(state, inicio);
    if (taxa > 0 && taxaRsa > 0) state.counters["vezes_rsa"] = taxaRsa / taxa;
    const double vezes = double(std::max<benchmark::IterationCount>(1, state.iterations()));
    state.counters["escrita_us"] = escrita / vezes;
    state.counters["assinatura_us"] = assinatura / vezes;
    state.counters["validacao_us"] = validacao / vezes;
}

// The signed note with `quantos` namespace declarations on its NFe element:
// the schema accepts it as it is.
QString notaComDeclaracoes(int quantos) {
    QString declaracoes;
    for (int i = 0; i < quantos; ++i) declaracoes += u" xmlns:p%1=\"urn:p%1\""_s.arg(i);
    QString nota = ambiente().notaAssinada;
    return nota.replace(u"<NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\""_s,
                        u"<NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\""_s + declaracoes);
}

void validarMuitasDeclaracoes(benchmark::State& state) {
    medirValidacao(state, notaComDeclaracoes(int(state.range(0))));
}

void semSaida(void*, const char*, ...) {}

// libxml2 alone: the text read into a tree and validated, as `xmllint --schema` does.
void libxml2MuitasDeclaracoes(benchmark::State& state) {
    const QByteArray nota = notaComDeclaracoes(int(state.range(0))).toUtf8();
    xmlSchemaParserCtxtPtr leitorSchema = xmlSchemaNewParserCtxt(QFile::encodeName(schemaNFe()).constData());
    xmlSchemaPtr schema = xmlSchemaParse(leitorSchema);
    xmlSchemaFreeParserCtxt(leitorSchema);
    for (auto _ : state) {
        xmlDocPtr documento = xmlReadMemory(nota.constData(), int(nota.size()), nullptr, nullptr, XML_PARSE_NONET);
        xmlSchemaValidCtxtPtr validacao = xmlSchemaNewValidCtxt(schema);
        xmlSchemaSetValidErrors(validacao, semSaida, semSaida, nullptr);
        if (xmlSchemaValidateDoc(validacao, documento) != 0) state.SkipWithError("libxml2 recusou a nota");
        xmlSchemaFreeValidCtxt(validacao);
        xmlFreeDoc(documento);
    }
    xmlSchemaFree(schema);
}

}  // namespace

BENCHMARK(assinarRsa2048)->Unit(benchmark::kMicrosecond);
BENCHMARK(assinarNota)
    ->Arg(int(TSSLXmlSignLib::xsLibXml2))
    ->Arg(int(TSSLXmlSignLib::xsXmlSec))
    ->Unit(benchmark::kMillisecond);
BENCHMARK(validarNota50Itens)->Unit(benchmark::kMicrosecond);
BENCHMARK(gerarValidarAssinar)->Unit(benchmark::kMillisecond);
BENCHMARK(validarMuitasDeclaracoes)->Arg(20000)->Arg(60000)->Unit(benchmark::kMillisecond);
BENCHMARK(libxml2MuitasDeclaracoes)->Arg(20000)->Arg(60000)->Unit(benchmark::kMillisecond);
