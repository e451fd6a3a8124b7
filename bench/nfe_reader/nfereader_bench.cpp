// Reading grows with the document, not with the document times its groups:
// a note of 500 items, a note with the layout's 5 000 volumes and a
// distribution answer of 2 000 documents (each should read well under
// 100 ms); the counter "docs/s" is the number read per second.
#include "nfe/model/nfer.h"
#include "nfe/model/nfew.h"
#include "nfe/model/retdistdfeint.h"
#include "nfe/model/tests/nfewfixture.h"
#include "nfe/model/textutils.h"

#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;

namespace {

// Writes a note with the project's own writer, TNFeW, so that the reader is fed the text the
// program itself produces. The volumes are added after the fixture has filled the note, each with
// its own seal.
QString notaEscrita(int itens, int volumes) {
    TNFe nfe;
    nfewfixture::preencherNotaCompleta(nfe, itens);
    for (int i = 0; i < volumes; ++i) {
        TVolCollectionItem& vol = nfe.transp.vol.Add();
        vol.qVol = 1;
        vol.esp = u"CAIXA"_s;
        vol.nVol = QString::number(i + 1);
        vol.pesoL = Currency(2);
        vol.pesoB = Currency(3);
        vol.lacres.Add().nLacre = u"L"_s + QString::number(i);
    }
    TNFeW w(nfe);
    w.GerarXml();
    return w.Gerador.ArquivoFormatoXML;
}

void lerNota(benchmark::State& state) {
    // The text is made once, before the loop, so the time covers reading alone.
    const QString xml = notaEscrita(int(state.range(0)), int(state.range(1)));
    for (auto _ : state) {
        // A fresh note and reader each time, so that no read finds the groups left by the one
        // before; making and destroying them counts in the time.
        TNFe nfe;
        TNFeR leitor(nfe);
        leitor.Leitor.Arquivo = xml;
        leitor.LerXml();
        benchmark::DoNotOptimize(nfe.det.Count());
    }
    state.counters["docs/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

// Builds the answer with each summary gzipped and then encoded in base64 inside its docZip.
QString respostaDistribuicao(int documentos) {
    // ultNSU and maxNSU are fixed at 2000, the NSU of the last docZip when `documentos` is 2000,
    // as registered below; another count needs them changed too.
    QString resposta =
        u"<retDistDFeInt versao=\"1.01\" xmlns=\"http://www.portalfiscal.inf.br/nfe\"><tpAmb>1</tpAmb>"
        "<verAplic>1.5.11</verAplic><cStat>138</cStat><xMotivo>Documento(s) localizado(s)</xMotivo>"
        "<dhResp>2026-12-14T15:00:00-03:00</dhResp><ultNSU>000000000002000</ultNSU>"
        "<maxNSU>000000000002000</maxNSU><loteDistDFeInt>"_s;
    for (int i = 1; i <= documentos; ++i) {
        // Only vNF changes from one summary to the next: document 7 is worth 7.00.
        const QString resumo =
            u"<resNFe versao=\"1.01\" xmlns=\"http://www.portalfiscal.inf.br/nfe\">"
            "<chNFe>35260311222333000181550010000001231123456780</chNFe><CNPJ>11222333000181</CNPJ>"
            "<xNome>EMPRESA TESTE LTDA</xNome><IE>123456789012</IE><dhEmi>2026-03-05T10:00:00-03:00</dhEmi>"
            "<tpNF>1</tpNF><vNF>%1.00</vNF><digVal>ZGlnZXN0</digVal><dhRecbto>2026-03-05T10:01:00-03:00</dhRecbto>"
            "<nProt>135260000012345</nProt><cSitNFe>1</cSitNFe></resNFe>"_s.arg(i);
        // The NSU is padded to 15 digits: document 7 gets 000000000000007.
        resposta += u"<docZip NSU=\"%1\" schema=\"resNFe_v1.01.xsd\">"_s.arg(i, 15, 10, QChar(u'0')) +
                    encodeBase64(gzipCompress(resumo.toUtf8())) + u"</docZip>"_s;
    }
    return resposta + u"</loteDistDFeInt></retDistDFeInt>"_s;
}

void lerDistribuicao(benchmark::State& state) {
    const QString xml = respostaDistribuicao(int(state.range(0)));
    for (auto _ : state) {
        TRetDistDFeInt resposta(u"NFe"_s);
        resposta.Leitor.Arquivo = xml;
        resposta.LerXml();
        benchmark::DoNotOptimize(resposta.docZip.Count());
    }
    // One iteration reads a whole answer, so 10 iterations in one second give 10, however many
    // docZip entries each holds.
    state.counters["docs/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

}  // namespace

// The arguments are items, then added volumes: one run grows the items, the other the volumes of a
// one-item note.
BENCHMARK(lerNota)->Args({500, 0})->Args({1, 5000})->Unit(benchmark::kMillisecond);
BENCHMARK(lerDistribuicao)->Arg(2000)->Unit(benchmark::kMillisecond);
