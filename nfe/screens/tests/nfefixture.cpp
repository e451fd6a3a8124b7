/*
 * Fills the test databases with a company, a customer and a one-item sale, and builds NF-e
 * services that send their requests to servers on loopback. SetUp writes the base rows; the tests
 * then bend them through item, documento and configuracao before a service from servico reads
 * them. The static functions sign and check a note or compose the authority's replies as XML, to
 * be wrapped by Soap. AutoridadeDeHomologacao takes the other route to loopback: it keeps the
 * program's own addresses and diverts the host through a proxy set in the process environment.
 * ConfereBasesDoIcms recomputes each item's ICMS independently of the code that built the note.
 */
#include "nfe/screens/tests/nfefixture.h"

#include "app/globals.h"
#include "nfe/model/nfe.h"
#include "nfe/model/totaisnota.h"
#include "app/confnfefile.h"
#include "nfe/transmission/configuracoes.h"
#include "nfe/transmission/dfessl.h"
#include "nfe/transmission/danfe/nfedanferl.h"
#include "nfe/transmission/notafiscal.h"
#include "nfe/transmission/webservicesconf.h"
#include "nfe/transmission/zedunfe.h"

#include <QDir>
#include <QFile>

using namespace Qt::StringLiterals;

// The base class runs first because db comes from it. The certificate is written before the
// company row, which stores its path and password, and the confnfe.sq3 comes last, in the same
// temporary folder.
void NFeFixture::SetUp() {
    StartedDataModule::SetUp();
    AbreTurnoDeHoje(*db);
    gPastaSistema = pasta.path();
    const QString pfx = certificados.GravarPfx(pasta.path());

    // Two cities in different states, each with its IBGE code: the company and the customer live
    // in city 1, and a test moves the document to city 2 when it needs another one.
    db->execute("insert into cidade (cid_codigo, cid_nome, cid_ibge) values (1, 'ARARAQUARA', '3503208')");
    db->execute("insert into cidade (cid_codigo, cid_nome, cid_ibge) values (2, 'RIO DE JANEIRO', '3304557')");
    // An update, so row 1 of empresa must already exist at this point. With emp_simples '0' the
    // company is under the normal regime; tests of CSOSN codes switch it to '1'.
    db->execute(
        "update empresa set emp_descricao = 'EMPRESA TESTE LTDA', emp_fantasia = 'LOJA TESTE', "
        "emp_cgc = '11.222.333/0001-81', emp_ie = '110.042.490.114', emp_endereco = 'RUA UM', emp_numero = '10', "
        "emp_bairro = 'CENTRO', emp_cep = '14800-000', emp_telefone = '1633334444', cid_codigo = 1, "
        "emp_uf = 'SP', emp_simples = '0', emp_alsimples = 0, emp_serienf = '1', caminossl = :pfx, "
        "senhassl = :senha, ssllib = 1, cryptlib = 1, httplib = 3, xmlsignlib = 1, ssltype = 0 "
        "where emp_empresa = 1",
        {{"pfx", pfx}, {"senha", certificados.senha}});
    db->execute(
        "insert into cfo (cfo_codigo, cfo_descricao, cfo_tipo, cfo_receber) values "
        "('5102', 'VENDA DE MERCADORIA', 'S', 'S')");
    db->execute(
        "insert into cfo (cfo_codigo, cfo_descricao, cfo_tipo, cfo_receber) values "
        "('6102', 'VENDA FORA DO ESTADO', 'S', 'S')");
    db->execute(
        "insert into cliente (cli_codigo, cli_nome, cli_email, cli_inscrest) values "
        "(10, 'ANA PAULA', 'ana@example.com', '')");
    // Form 1 carries payment type 1, which the tests expect as fpDinheiro, and form 2 carries 14,
    // expected as fpDuplicataMercantil. The sale below uses form 1.
    db->execute("update formapg set fpg_tiponfe = 1 where fpg_codigo = 1");
    db->execute("insert into formapg (fpg_codigo, fpg_descricao, fpg_tiponfe) values (2, 'DUPLICATA', 14)");
    // The bar code has a valid check digit: 7+8*3+9+1*3+0+0+0+1*3+0+0+1+0 = 47, and 3 more reach
    // 50, hence the final 3.
    db->execute(
        "insert into produtos (pro_codigo, descricao, pro_codbarras) values (501, 'CANETA AZUL', '7891000100103')");
    // The totals agree with the single default item: 10 units at 10 make 100, and 18% of that base
    // is 18. They are stored figures, so a test that adds items and needs a matching total has to
    // set onf_total itself. Freight '9' stands for a sale without freight.
    db->execute(
        "insert into orcamento (emp_codigo, orc_numero, orc_tiponota, orc_tipo, orc_data, onf_saida, onf_nota, "
        "onf_serie, cfo_codigo, cli_codigo, orc_nome, orc_endereco, orc_endnumero, orc_bairro, cid_codigo, orc_uf, "
        "onf_cep, orc_telefone, onf_clicnpj, onf_cliinscr, orc_consufinal, orc_formapg, onf_fretepor, "
        "onf_total, onf_baseicms, onf_icms, orc_desconto) values (1, 100, 1, 'O', '2024-05-17', '2024-05-17', 1234, "
        "'1', '5102', 10, 'ANA PAULA', 'RUA DOIS', '20', 'CENTRO', 1, 'SP', '14801-000', '(16) 3333-5555', "
        "'123.456.789-09', 'ISENTO', 'S', 1, '9', 100, 100, 18, 0)");
    item(1, {});

    // The file lives in the temporary folder, so each test starts from an empty table and the
    // single row inserted below.
    sqlite = SqlConnection::sqlite(pasta.filePath(u"confnfe.sq3"_s));
    sqlite->open();
    createConfNFeTable(*sqlite);
    sqlite->execute(
        u"insert into confnfe (emp_codigo, cfg_danfe, cfg_ambiente, cfg_envio, cfg_ssl) values "
        "(1, 'R', 'H', :envio, 'S')"_s,
        {{u"envio"_s, pasta.filePath(u"nfe"_s)}});
}

// The SQLite connection closes before the base class takes its databases down. Services keep a raw
// pointer to it, so none may be used after this point.
void NFeFixture::TearDown() {
    sqlite.reset();
    StartedDataModule::TearDown();
}

// Adds a row to itensorca from a complete set of defaults, which colunas overrides or extends.
// Passing {} gives the plain item of 100 with 18% ICMS. The order's own totals are left as they
// are.
void NFeFixture::item(int numero, const QVariantMap& colunas, int orcamento) {
    QVariantMap valores{{u"emp_codigo"_s, 1},
                        {u"orc_numero"_s, orcamento},
                        {u"ite_item"_s, numero},
                        {u"pro_codigo"_s, 501},
                        {u"pro_descricao"_s, u"CANETA AZUL"_s},
                        {u"cfo_codigo"_s, u"5102"_s},
                        {u"ite_quantidade"_s, 10},
                        {u"ite_unidade"_s, u"UN"_s},
                        {u"ite_unitario"_s, 10},
                        {u"ite_total"_s, 100},
                        {u"ite_ncm"_s, u"96081000"_s},
                        {u"ite_strib"_s, u"000"_s},
                        {u"ite_baseicms"_s, 100},
                        {u"ite_alicms"_s, 18},
                        {u"ite_icms"_s, 18}};
    // QVariantMap::insert replaces the value of an existing key, which is what lets the caller's
    // columns win over the defaults.
    for (auto it = colunas.begin(); it != colunas.end(); ++it) valores.insert(it.key(), it.value());
    const QStringList nomes = valores.keys();
    // The same key list gives both column names and placeholders: keys a and b become "(a, b)
    // values (:a, :b)". The leading colon in the pattern serves the first name and the separator
    // ", :" the rest. Keys go into the SQL text as they are, so they must be plain column names.
    db->execute(u"insert into itensorca (%1) values (:%2)"_s.arg(nomes.join(u", "_s), nomes.join(u", :"_s)), valores);
}

// Runs one update per column, with the value bound and the column name put into the text. A null
// QVariant can thus be bound to clear a column. It touches document 100 alone, even when items
// were added under another number.
void NFeFixture::documento(const QVariantMap& colunas) {
    for (auto it = colunas.begin(); it != colunas.end(); ++it)
        db->execute(u"update orcamento set %1 = :v where orc_numero = 100"_s.arg(it.key()), {{u"v"_s, it.value()}});
}

// There is no where clause because SetUp leaves a single row in confnfe. Call it before creating
// the service that should see the setting.
void NFeFixture::configuracao(const QString& coluna, const QString& valor) {
    sqlite->execute(u"update confnfe set %1 = :v"_s.arg(coluna), {{u"v"_s, valor}});
}

// The service works on the fixture's connections, and its callbacks capture this, so it must not
// outlive the test. A null online leaves it without the online database.
std::unique_ptr<NFeEmissao> NFeFixture::servico(Connection* online) {
    auto emissao = std::make_unique<NFeEmissao>(*module->juxdados, sqlite.get(), online);
    configura(*emissao);
    // Messages are appended and enviada is never set back here, so a test that makes several
    // services sees the reports of all of them together.
    emissao->OnStatus = [this](const QString& texto) { status << texto; };
    emissao->OnErro = [this](const QString& texto) { erros << texto; };
    emissao->OnNotaEnviada = [this] { enviada = true; };
    return emissao;
}

void NFeFixture::configura(NFeEmissao& servico) {
    ConfiguraAutoridadeTeste(servico, servidor, certificados, pasta.filePath(u"pdf/"_s));
}

namespace {

// The test's authority of certificates trusted, the machine taken as connected.
void ConfiaNaAutoridadeTeste(NFeEmissao& servico, CertificadosTeste& certificados, const QString& pastaPdf) {
    // ArquivoCA takes a path, not the certificate itself, so the PEM goes to disk first. The file
    // is closed before the service is told of it, so that the content is complete when read.
    const QString ca = certificados.Caminho(u"ac.pem"_s);
    QFile arquivo(ca);
    if (arquivo.open(QIODevice::WriteOnly)) arquivo.write(certificados.ac.pem());
    arquivo.close();
    servico.ZEDuNFe1().SSL().ArquivoCA = ca;
    // Replaces the connection check with a constant, so the outcome doesn't depend on the network
    // of the machine running the tests.
    servico.TemConexao = [] { return true; };
    servico.danfe().SetPathPDF(pastaPdf);
}

}  // namespace

void ConfiguraAutoridadeTeste(NFeEmissao& servico, HttpsServidorTeste& servidor, CertificadosTeste& certificados,
                              const QString& pastaPdf) {
    // Assigning Params replaces whatever list was there. The section name joins SP and H, the
    // state and environment that SetUp stores, so a test that changes either no longer matches it.
    // Each service gets its own path, which is how the requests can be told apart on one server.
    servico.ZEDuNFe1().Configuracoes().WebServices().Params = QStringList{
        u"[NFe_SP_H]"_s,
        u"NfeAutorizacao_4.00="_s + servidor.Url(u"/ws/nfeautorizacao4.asmx"_s),
        u"NfeRetAutorizacao_4.00="_s + servidor.Url(u"/ws/nferetautorizacao4.asmx"_s),
        u"NfeConsultaProtocolo_4.00="_s + servidor.Url(u"/ws/nfeconsultaprotocolo4.asmx"_s),
        u"NfeStatusServico_4.00="_s + servidor.Url(u"/ws/nfestatusservico4.asmx"_s),
        u"NfeInutilizacao_4.00="_s + servidor.Url(u"/ws/nfeinutilizacao4.asmx"_s),
        u"RecepcaoEvento_4.00="_s + servidor.Url(u"/ws/nferecepcaoevento4.asmx"_s),
    };
    ConfiaNaAutoridadeTeste(servico, certificados, pastaPdf);
}

const QString AutoridadeDeHomologacao::Host = u"homologacao.nfe.fazenda.sp.gov.br"_s;

// servidor is built before julgadora, which receives it, and that follows the order of declaration
// in the class, not the order written here. Reordering the members would hand julgadora an unbuilt
// server.
AutoridadeDeHomologacao::AutoridadeDeHomologacao(CertificadosTeste& certificados)
    : servidor(HttpsServidorTeste::CertificadoDoHost(certificados.ac, Host), certificados.ac),
      julgadora(servidor, certificados.ac), certificados_(certificados) {
    proxy_.Encaminhar(Host.toLatin1(), servidor.Porta());
    // The old value is kept only if the variable was set, so that the destructor can tell "unset"
    // from "set to empty". The change affects the whole process: objects of this class whose lives
    // overlap must be destroyed in reverse order to restore the first value.
    if (qEnvironmentVariableIsSet("https_proxy")) proxyAnterior_ = qgetenv("https_proxy");
    qputenv("https_proxy", "http://127.0.0.1:" + QByteArray::number(proxy_.Porta()));
}

// Runs before the members are destroyed, so the environment stops naming the proxy while it is
// still alive.
AutoridadeDeHomologacao::~AutoridadeDeHomologacao() {
    if (proxyAnterior_) qputenv("https_proxy", *proxyAnterior_);
    else qunsetenv("https_proxy");
}

// Leaves WebServices().Params alone, unlike ConfiguraAutoridadeTeste: requests keep going to the
// real host name and reach servidor through the proxy.
void AutoridadeDeHomologacao::Configura(NFeEmissao& servico, const QString& pastaPdf) {
    ConfiaNaAutoridadeTeste(servico, certificados_, pastaPdf);
}

PedidoNFe NFeFixture::pedido(int numeroNota, const QString& serie) const {
    PedidoNFe p;
    p.empresa = 1;
    p.orcamento = 100;
    p.numeroNota = numeroNota;
    p.serieNota = serie;
    return p;
}

// An empty result means the note is valid, which is why tests compare it with QString(). Signing
// comes first because the signature is part of what the schema checks, and it stays outside the
// try so that a signing failure reaches the test as an exception instead of passing for a schema
// message.
QString NFeFixture::validar(NotaFiscal& nota) {
    nota.Assinar();
    try {
        nota.Validar();
    } catch (const std::exception&) {
        return nota.ErroValidacaoCompleto();
    }
    return {};
}

// The xml is inserted without escaping, so it must already be a well-formed element such as the
// functions below return.
QByteArray NFeFixture::Soap(const QString& xml) {
    return (u"<?xml version=\"1.0\" encoding=\"UTF-8\"?><soap:Envelope "
            "xmlns:soap=\"http://www.w3.org/2003/05/soap-envelope\"><soap:Body><nfeResultMsg "
            "xmlns=\"http://www.portalfiscal.inf.br/nfe/wsdl/NFe\">"_s +
            xml + u"</nfeResultMsg></soap:Body></soap:Envelope>"_s)
        .toUtf8();
}

// Only 103, a batch received, brings the receipt group; with another cStat the reply has no nRec
// to query. The receipt number is the one RetConsReciNFe answers for.
QString NFeFixture::RetEnviNFe(int cStat, const QString& xMotivo) {
    return u"<retEnviNFe versao=\"4.00\" xmlns=\"http://www.portalfiscal.inf.br/nfe\"><tpAmb>2</tpAmb>"
           "<verAplic>SP_NFE_PL009_V4</verAplic><cStat>"_s +
           QString::number(cStat) + u"</cStat><xMotivo>"_s + xMotivo +
           u"</xMotivo><cUF>35</cUF><dhRecbto>2024-05-17T10:21:00-03:00</dhRecbto>"_s +
           (cStat == 103 ? u"<infRec><nRec>351000000012345</nRec><tMed>1</tMed></infRec>"_s : QString()) +
           u"</retEnviNFe>"_s;
}

// protocolo goes in verbatim after the batch's own status, normally the result of ProtNFe. The two
// statuses are separate: the batch may be processed while the note inside it is refused.
QString NFeFixture::RetConsReciNFe(int cStat, const QString& xMotivo, const QString& protocolo) {
    return u"<retConsReciNFe versao=\"4.00\" xmlns=\"http://www.portalfiscal.inf.br/nfe\"><tpAmb>2</tpAmb>"
           "<verAplic>SP_NFE_PL009_V4</verAplic><nRec>351000000012345</nRec><cStat>"_s +
           QString::number(cStat) + u"</cStat><xMotivo>"_s + xMotivo +
           u"</xMotivo><cUF>35</cUF><dhRecbto>2024-05-17T10:22:00-03:00</dhRecbto>"_s + protocolo +
           u"</retConsReciNFe>"_s;
}

// Sign the note before calling: the digest is copied from its signature and the key from NumID, so
// that the protocol refers to this very note.
QString NFeFixture::ProtNFe(const NotaFiscal& nota, int cStat, const QString& xMotivo) {
    // Authorised and denied notes get a protocol; refused ones none.
    const QString nProt = cStat == 100 || NotaDenegada(cStat) ? u"135240000012345"_s : QString();
    return u"<protNFe versao=\"4.00\"><infProt><tpAmb>2</tpAmb><verAplic>SP_NFE_PL009_V4</verAplic><chNFe>"_s +
           nota.NumID() + u"</chNFe><dhRecbto>2024-05-17T10:22:00-03:00</dhRecbto>"_s +
           (nProt.isEmpty() ? QString() : u"<nProt>"_s + nProt + u"</nProt>"_s) + u"<digVal>"_s +
           nota.NFe().Signature.DigestValue + u"</digVal><cStat>"_s + QString::number(cStat) + u"</cStat><xMotivo>"_s +
           xMotivo + u"</xMotivo></infProt></protNFe>"_s;
}

// The protocol is attached for cStat 100 alone; other answers carry just the key and the status.
QString NFeFixture::RetConsSitNFe(const NotaFiscal& nota, int cStat, const QString& xMotivo) {
    return u"<retConsSitNFe versao=\"4.00\" xmlns=\"http://www.portalfiscal.inf.br/nfe\"><tpAmb>2</tpAmb>"
           "<verAplic>SP_NFE_PL009_V4</verAplic><cStat>"_s +
           QString::number(cStat) + u"</cStat><xMotivo>"_s + xMotivo +
           u"</xMotivo><cUF>35</cUF><dhRecbto>2024-05-17T11:00:00-03:00</dhRecbto><chNFe>"_s + nota.NumID() +
           u"</chNFe>"_s + (cStat == 100 ? ProtNFe(nota, cStat, xMotivo) : QString()) + u"</retConsSitNFe>"_s;
}

// Uses the same inputs the note declares, so it proves the base and tax are consistent with the
// item's values, not that those values are right.
void ConfereBasesDoIcms(const TNFe& nota) {
    const bool consumidor = nota.ide.indFinal == TdfConsumidorFinal::cfConsumidorFinal;
    for (int i = 0; i < nota.det.Count(); ++i) {
        const TDetCollectionItem& det = nota.det.Items(i);
        const TProd& p = det.prod;
        const TICMS& icms = det.imposto.ICMS;
        SCOPED_TRACE(u"item %1 (%2)"_s.arg(p.nItem).arg(p.cProd).toStdString());
        // Without ICMS of its own, or with a zero rate, the item must declare a zero base. The
        // loop then goes on, since the formula below doesn't apply to it.
        if (!GrupoDoIcms(nota.Emit.CRT, icms.CST, icms.CSOSN).proprio || icms.pICMS.isZero()) {
            EXPECT_EQ(icms.vBC, Currency());
            continue;
        }
        const Currency valor =
            p.vProd - p.vDesc + p.vFrete + p.vSeg + p.vOutro + (consumidor ? det.imposto.IPI.vIPI : Currency());
        // For example, vProd 100, vDesc 10, vFrete 5 and pRedBC 20 give 95 * 80 / 100 = 76.00.
        // Rounding happens once, at the end.
        EXPECT_EQ(icms.vBC, (valor * (Currency(100) - icms.pRedBC) / 100).rounded(2))
            << "vProd " << p.vProd.toPlain(2).toStdString() << " vDesc " << p.vDesc.toPlain(2).toStdString()
            << " vFrete " << p.vFrete.toPlain(2).toStdString() << " vOutro " << p.vOutro.toPlain(2).toStdString();
        // The tax is taken from the rounded base as declared in the note: 76.00 at 18% is 13.68.
        // Starting from the unrounded value could differ by a cent.
        EXPECT_EQ(icms.vICMS, (icms.vBC * icms.pICMS / 100).rounded(2));
    }
}
