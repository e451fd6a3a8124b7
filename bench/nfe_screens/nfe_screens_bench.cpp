// Building the NF-e of a 990-item document among 1 000 000 products on the
// embedded database, without sending it: read, filled, written, signed and
// checked against the schema. Goal: under 300 ms; p50 and p99 over the
// repetitions.

#include "app/confnfefile.h"
#include "app/globals.h"
#include "app/schemascripts.h"
#include "nfe/screens/nfeemissao.h"
#include "nfe/transmission/arquivosconf.h"
#include "nfe/transmission/configuracoes.h"
#include "nfe/transmission/notafiscal.h"
#include "nfe/transmission/zedunfe.h"
#include "platform/db/firebirdconnection.h"
#include "platform/db/sqlconnection.h"
#include "platform/security/tests/testcertificates.h"

#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;

namespace {

constexpr int Produtos = 1000000;
// Item i uses product i * 1009, so the last one is 990 * 1009 = 998 910, still within Produtos.
// From 992 items on, the codes would pass 1 000 000 and name products that do not exist.
constexpr int Itens = 990;

// Members are destroyed in reverse order: `emissao`, which was given both connections, goes first,
// and the folder holding their files goes last.
struct Ambiente {
    QTemporaryDir pasta;
    std::unique_ptr<FirebirdConnection> db;
    std::unique_ptr<SqlConnection> sqlite;
    std::unique_ptr<NFeEmissao> emissao;

    Ambiente() {
        gPastaSistema = pasta.path();
        const TestCertificate ac = makeTestCa();
        // The CNPJ in the certificate's name is the one written to emp_cgc below; keep the two
        // equal.
        const TestCertificate empresa =
            makeTestCertificate(ac, certificateFields(u"EMPRESA TESTE LTDA:11222333000181"_s));
        QFile pfx(pasta.filePath(u"empresa.pfx"_s));
        pfx.open(QIODevice::WriteOnly);
        pfx.write(makeTestPfx(empresa, &ac, u"senha"_s));
        // Closed here so that the whole file is on disk before the company's row points to it. The
        // password in senhassl must be the one the PFX was made with.
        pfx.close();

        const QString path = pasta.filePath(u"juxdados.fdb"_s);
        createSchemaDatabase(path, u"SYSDBA"_s, {});
        db = std::make_unique<FirebirdConnection>(path);
        db->open();
        // The program's own Araraquara when its first start registered the IBGE's cities.
        db->execute(
            u"insert into cidade (cid_codigo, cid_nome, cid_ibge) select (select coalesce(max(cid_codigo), 0) + 1 "
            "from cidade), 'ARARAQUARA', '3503208' from rdb$database "
            "where not exists (select 1 from cidade where cid_ibge = '3503208')"_s);
        // Finds the city's code whether the insert above added it or it was already there; the
        // company and the document both use it.
        const int city = db->value(u"select min(cid_codigo) from cidade where cid_ibge = '3503208'"_s).toInt();
        db->execute(
            u"update empresa set emp_descricao = 'EMPRESA TESTE LTDA', emp_cgc = '11222333000181', "
            "emp_ie = '110042490114', emp_endereco = 'RUA UM', emp_numero = '1', emp_bairro = 'CENTRO', "
            "emp_cep = '14800000', cid_codigo = :cid, emp_uf = 'SP', emp_simples = '0', caminossl = :pfx, "
            "senhassl = 'senha', ssllib = 1, cryptlib = 1, httplib = 3, xmlsignlib = 1 where emp_empresa = 1"_s,
            {{u"pfx"_s, pfx.fileName()}, {u"cid"_s, city}});
        // The loop runs inside the server, which spares a round trip for each of the million rows.
        db->executeDirect(
            u"execute block as declare i integer = 1; begin while (i <= %1) do begin "
            "insert into produtos (pro_codigo, descricao, pro_codbarras) values (:i, 'PRODUTO ' || :i, '7891000100103'); "
            "i = i + 1; end end"_s.arg(Produtos));
        // The totals follow from the items below: 990 * 10 = 9900, and 18% of that is 1782, or 990
        // * 1.8. Changing Itens or an item's value means changing them too.
        db->execute(
            u"insert into orcamento (emp_codigo, orc_numero, orc_tiponota, orc_data, onf_saida, cfo_codigo, "
            "orc_nome, orc_endereco, orc_endnumero, orc_bairro, cid_codigo, orc_uf, onf_cep, onf_clicnpj, "
            "onf_cliinscr, onf_fretepor, onf_total, onf_baseicms, onf_icms) values (1, 100, 1, '2024-05-17', "
            "'2024-05-17', '5102', 'CLIENTE', 'RUA', '1', 'CENTRO', :cid, 'SP', '14800000', '12345678909', "
            "'', '9', 9900, 9900, 1782)"_s,
            {{u"cid"_s, city}});
        // The step of 1009 spreads the items over the whole product table (1009, 2018, up to 998
        // 910), so their lookups do not all fall on neighbouring rows.
        db->executeDirect(
            u"execute block as declare i integer = 1; begin while (i <= %1) do begin "
            "insert into itensorca (emp_codigo, orc_numero, ite_item, pro_codigo, pro_descricao, cfo_codigo, "
            "ite_quantidade, ite_unidade, ite_unitario, ite_total, ite_ncm, ite_strib, ite_baseicms, ite_alicms, "
            "ite_icms) values (1, 100, :i, :i * 1009, 'PRODUTO', '5102', 1, 'UN', 10, 10, '96081000', '000', 10, "
            "18, 1.8); i = i + 1; end end"_s.arg(Itens));

        sqlite = SqlConnection::sqlite(pasta.filePath(u"confnfe.sq3"_s));
        sqlite->open();
        createConfNFeTable(*sqlite);
        // The output folder lies inside the temporary one, so what is written there is removed
        // with it.
        sqlite->execute(u"insert into confnfe (emp_codigo, cfg_ambiente, cfg_envio) values (1, 'H', :envio)"_s,
                        {{u"envio"_s, pasta.filePath(u"nfe"_s)}});
        emissao = std::make_unique<NFeEmissao>(*db, sqlite.get(), nullptr);
        // The schemas are taken from the source tree, which must therefore be present when the
        // benchmark runs.
        emissao->ZEDuNFe1().Configuracoes().Arquivos().SetPathSchemas(QString::fromUtf8(PROJECT_SOURCE_ROOT) +
                                                                      u"/nfe/model/Schemas"_s);
    }
};

// Built on the first call and shared by all repetitions, so the million products are loaded once.
Ambiente& ambiente() {
    static Ambiente unico;
    return unico;
}

void BM_NotaDe990Itens(benchmark::State& state) {
    // Called before the loop to keep the load out of the measured time.
    Ambiente& a = ambiente();
    PedidoNFe pedido;
    // Company 1 and document 100 are the keys of the rows inserted by Ambiente.
    pedido.empresa = 1;
    pedido.orcamento = 100;
    pedido.numeroNota = 1234;
    pedido.serieNota = u"1"_s;
    for (auto _ : state) {
        // The order matters: the NF-e schema requires the Signature element, so the note is signed
        // before it is checked.
        NotaFiscal& nota = a.emissao->Montar(pedido);
        nota.Assinar();
        nota.Validar();
        nota.GravarXML();
        benchmark::DoNotOptimize(nota.XMLNotaAssinada().size());
    }
    state.counters["itens"] = Itens;
}

double percentil(const std::vector<double>& v, double p) {
    std::vector<double> ordenado = v;
    std::sort(ordenado.begin(), ordenado.end());
    return ordenado[std::min(ordenado.size() - 1, std::size_t(p * double(ordenado.size() - 1) + 0.5))];
}

// One iteration per repetition makes each of the 30 times that of a single note. With more
// iterations each time would be an average, and the p99 would hide the slow notes.
BENCHMARK(BM_NotaDe990Itens)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(30)
    ->ComputeStatistics("p50", [](const std::vector<double>& v) { return percentil(v, 0.50); })
    ->ComputeStatistics("p99", [](const std::vector<double>& v) { return percentil(v, 0.99); });

}  // namespace
