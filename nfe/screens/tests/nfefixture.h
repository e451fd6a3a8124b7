#pragma once
// A company of São Paulo with its certificate, NF-e settings in a
// confnfe.sq3 of the test, a customer, CFOPs, payment forms, products and a
// one-item sale (company 1, document 100) dated 17/05/2024; the NF-e
// service set up to reach the loopback tax authority, which answers what a
// test cans on `servidor`; a test that wants the authority's judgement
// declares `SefazJulgadora julgadora{servidor, certificados.ac};`.

#include "app/testing/datamodulefixture.h"
#include "nfe/screens/tests/turnodehoje.h"
#include "nfe/screens/nfeemissao.h"
#include "nfe/transmission/tests/certificadosteste.h"
#include "nfe/transmission/tests/httpsservidorteste.h"
#include "nfe/transmission/tests/proxyteste.h"
#include "nfe/transmission/tests/sefazjulgadora.h"
#include "platform/db/sqlconnection.h"
#include "platform/testing/shopclockat.h"

#include <QTemporaryDir>
#include <optional>

class NotaFiscal;
class TNFe;

class NFeFixture : public StartedDataModule {
protected:
    void SetUp() override;
    void TearDown() override;

    // A new service on the test's databases (and the online one, when given).
    std::unique_ptr<NFeEmissao> servico(Connection* online = nullptr);
    // A service of a screen set up the same way.
    void configura(NFeEmissao& servico);
    PedidoNFe pedido(int numeroNota = 1234, const QString& serie = u"1"_s) const;

    // An item of document 100 (or `orcamento`).
    void item(int numero, const QVariantMap& colunas, int orcamento = 100);
    // Sets columns of document 100.
    void documento(const QVariantMap& colunas);
    void configuracao(const QString& coluna, const QString& valor);
    QVariant valor(const QString& sql) const { return db->value(sql); }

    CertificadosTeste certificados;
    HttpsServidorTeste servidor{HttpsServidorTeste::CertificadoLocalhost(certificados.ac), certificados.ac};
    QTemporaryDir pasta;
    std::unique_ptr<SqlConnection> sqlite;
    QStringList status, erros;  // what the service reported
    bool enviada = false;

public:
    // Signs and checks the note against the schema; the validation message
    // when it fails.
    static QString validar(NotaFiscal& nota);
    // The authority's answers.
    static QByteArray Soap(const QString& xml);
    static QString RetEnviNFe(int cStat = 103, const QString& xMotivo = u"Lote recebido com sucesso"_s);
    static QString RetConsReciNFe(int cStat, const QString& xMotivo, const QString& protocolo = {});
    static QString ProtNFe(const NotaFiscal& nota, int cStat, const QString& xMotivo);
    static QString RetConsSitNFe(const NotaFiscal& nota, int cStat, const QString& xMotivo);
};

// Each item's ICMS base as the law gives it: its value less its discount,
// plus its freight, insurance and other charges, and its IPI for a final
// consumer, reduced by its pRedBC; none where its group carries no ICMS of
// its own. A failure names the item.
void ConfereBasesDoIcms(const TNFe& nota);

// The NF-e service set up to reach `servidor` as its tax authority (trusting
// the test's authority of certificates); the notes are checked against the
// schemas the program finds by itself. The DANFE's PDFs go to `pastaPdf`.
void ConfiguraAutoridadeTeste(NFeEmissao& servico, HttpsServidorTeste& servidor, CertificadosTeste& certificados,
                              const QString& pastaPdf);

// São Paulo's homologation service as an installed program reaches it, by
// the address its own services table gives: that host name leads, through a
// proxy on loopback the process is told of as any program is (https_proxy),
// to `servidor`, whose certificate is that host's under the test's authority
// of certificates. `julgadora` judges every request as the authority does
// and keeps what it authorised; an answer canned on `servidor` (Responder)
// goes first, for the tests that want one:
//
//   AutoridadeDeHomologacao sefaz{certificados};
//   sefaz.Configura(tela->emissao());
//   ... emit through the screen ...
//   EXPECT_EQ(sefaz.julgadora.Julgamentos().back().cStat, 100);
//   sefaz.julgadora.PerderProximaResposta(SefazJulgadora::Servico::Autorizacao);
class AutoridadeDeHomologacao {
public:
    static const QString Host;  // of the table's addresses for SP in homologation

    explicit AutoridadeDeHomologacao(CertificadosTeste& certificados);
    ~AutoridadeDeHomologacao();
    AutoridadeDeHomologacao(const AutoridadeDeHomologacao&) = delete;
    AutoridadeDeHomologacao& operator=(const AutoridadeDeHomologacao&) = delete;

    // The service trusts the test's authority of certificates and takes the
    // machine as connected; its addresses stay the program's own.
    void Configura(NFeEmissao& servico, const QString& pastaPdf = {});

    HttpsServidorTeste servidor;
    SefazJulgadora julgadora;

private:
    CertificadosTeste& certificados_;
    ProxyTeste proxy_;
    std::optional<QByteArray> proxyAnterior_;
};
