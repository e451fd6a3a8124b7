/*
 * Runs the taxpayer registry query against a test server that answers with canned SOAP, and checks
 * both the request sent and the data read back. The fixture's constructor points the service
 * addresses of two states at that server. Each test then sets the default answer, calls Executar
 * and looks at the last recorded request. The query object lives through the whole test, so a test
 * that calls Executar more than once also shows what one call leaves behind for the next.
 */
#include "nfe/model/retconscad.h"
#include "nfe/transmission/arquivosconf.h"
#include "nfe/transmission/configuracoes.h"
#include "nfe/transmission/geralconf.h"
#include "nfe/transmission/nfeconsultacadastro.h"
#include "nfe/transmission/tests/mensagemexcecao.h"
#include "nfe/transmission/tests/sefazteste.h"
#include "nfe/transmission/webservicesconf.h"

namespace {

const QString CaminhoSP = u"/ws/cadconsultacadastro4.asmx"_s;
const QString CaminhoMT = u"/nfews/v2/services/CadConsultaCadastro4"_s;

// Only the CNPJ and the name vary. Both are joined into the XML without escaping, so a name must
// not contain characters such as & or <.
QString Cadastro(const QString& cnpj, const QString& nome) {
    return u"<infCad><IE>110042490114</IE><CNPJ>"_s + cnpj +
           u"</CNPJ><UF>SP</UF><cSit>1</cSit>"
           "<indCredNFe>1</indCredNFe><indCredCTe>4</indCredCTe><xNome>"_s +
           nome + u"</xNome><xRegApur>NORMAL</xRegApur><CNAE>4751201</CNAE><dIniAtiv>2010-02-01</dIniAtiv></infCad>"_s;
}

// The registrations go inside infCons, after cUF, and the default empty list gives an answer
// without any, as a rejection has. UF, CNPJ and cUF are fixed to the São Paulo values, so a test
// that queries another state cannot check it through the answer.
QString RetConsCad(int cStat, const QString& xMotivo, const QStringList& cadastros = {}) {
    return u"<retConsCad versao=\"2.00\" xmlns=\"http://www.portalfiscal.inf.br/nfe\"><infCons>"
           "<verAplic>SP-CAD_4.0</verAplic><cStat>"_s +
           QString::number(cStat) + u"</cStat><xMotivo>"_s + xMotivo +
           u"</xMotivo><UF>SP</UF><CNPJ>11222333000181</CNPJ><dhCons>2026-03-05T10:21:07-03:00</dhCons>"
           "<cUF>35</cUF>"_s +
           cadastros.join(QString()) + u"</infCons></retConsCad>"_s;
}

// The component comes from the base class and so exists before consulta is built on it.
struct ConsultaCadastroTeste : SefazTeste {
    TNFeConsultaCadastro consulta{componente};

    ConsultaCadastroTeste() {
        // Position matters here: the first address stands outside any section, while the last one
        // follows the [NFe_MT_H] header and belongs to Mato Grosso. The two paths differ, so the
        // recorded path tells which entry was used.
        componente.Configuracoes().WebServices().Params << u"NfeConsultaCadastro_2.00="_s + servidor.Url(CaminhoSP)
                                                        << u"[NFe_MT_H]"_s
                                                        << u"NfeConsultaCadastro_4.00="_s + servidor.Url(CaminhoMT);
        // UF stays empty here. A test that wants a state other than the configured one must set it
        // before Executar.
        consulta.CNPJ = u"11222333000181"_s;
    }

    // Needs at least one recorded request, because back() has nothing to return on an empty list.
    // After several calls it gives the body of the latest one.
    QString CorpoEnviado() const { return QString::fromUtf8(servidor.Pedidos().back().corpo); }
};

}  // namespace

TEST_F(ConsultaCadastroTeste, EmptyStateQueriesTheConfiguredOneAndKeepsTheRegistrations) {
    servidor.RespostaPadrao({200, Soap(RetConsCad(112, u"Consulta cadastro com mais de uma ocorrência"_s,
                                                  {Cadastro(u"11222333000181"_s, u"EMPRESA TESTE LTDA"_s),
                                                   Cadastro(u"11222333000262"_s, u"EMPRESA TESTE FILIAL"_s)}))});

    ASSERT_TRUE(consulta.Executar());

    // The state taken from the configuration is written back to the query itself, not just used in
    // the message.
    EXPECT_EQ(consulta.UF, u"SP"_s);
    ASSERT_EQ(servidor.Pedidos().size(), 1u);
    EXPECT_EQ(servidor.Pedidos().back().caminho, CaminhoSP.toUtf8());
    const QString corpo = CorpoEnviado();
    EXPECT_TRUE(
        corpo.contains(u"<nfeDadosMsg xmlns=\"http://www.portalfiscal.inf.br/nfe/wsdl/CadConsultaCadastro4\">"
                       "<ConsCad"_s))
        << corpo.toStdString();
    // Under layout 4 the envelope has no header at all. The last test covers the older layout,
    // where one is required.
    EXPECT_FALSE(corpo.contains(u"Header"_s));
    QString erro;
    // The substring checks cannot show that the whole message is well ordered, so it is also
    // validated against the schema. The text in erro is printed if that fails.
    EXPECT_TRUE(componente.SSL().Validar(consulta.DadosEnvio, PastaSchemas() + u"/consCad_v2.00.xsd"_s, erro))
        << erro.toStdString();
    EXPECT_TRUE(consulta.DadosEnvio.contains(u"<UF>SP</UF><CNPJ>11222333000181</CNPJ>"_s));

    EXPECT_EQ(consulta.cStat, 112);
    EXPECT_EQ(consulta.cUF, 35);
    EXPECT_EQ(consulta.MensagemRetorno, u"Consulta cadastro com mais de uma ocorrência"_s);
    // This must stop the test on a mismatch, because the next line reads index 1. Indexes start at
    // 0, so that is the second registration.
    ASSERT_EQ(consulta.RetornoCadastro->InfCad.Count(), 2);
    EXPECT_EQ(consulta.RetornoCadastro->InfCad.GetItem(1).xNome, u"EMPRESA TESTE FILIAL"_s);
    // The answer's 2026-03-05T10:21:07-03:00 is logged as 05/03/2026 10:21:07: day first, with the
    // clock time as received rather than the 13:21:07 it would be in UTC.
    EXPECT_TRUE(
        logs.contains(u"Versão Layout: 2.00 \r\nVersão Aplicativo: SP-CAD_4.0 \r\nStatus Código: 112 \r\n"
                      "Status Descrição: Consulta cadastro com mais de uma ocorrência \r\nUF: SP \r\n"
                      "Consulta: 05/03/2026 10:21:07 \r\n"_s))
        << logs.join(u'|').toStdString();
    EXPECT_EQ(componente.Status(), TStatusNFe::stOcioso);
}

TEST_F(ConsultaCadastroTeste, OnlyRegistrationsFoundAreSuccess) {
    const struct {
        int cStat;
        // 111 and 112 are the answers for one and for several registrations. 110 lies right below
        // them, so a check that accepted a wider range of codes would fail here.
        bool sucesso;
    } casos[] = {{111, true}, {112, true}, {259, false}, {110, false}};
    for (const auto& caso : casos) {
        // The text differs in each round, so a message left over from the previous call would not
        // match.
        const QString motivo = u"Motivo "_s + QString::number(caso.cStat);
        const QStringList cadastros =
            caso.sucesso ? QStringList{Cadastro(u"11222333000181"_s, u"EMPRESA"_s)} : QStringList{};
        servidor.RespostaPadrao({200, Soap(RetConsCad(caso.cStat, motivo, cadastros))});
        // A status outside the two accepted ones makes Executar return false without raising, and
        // the message is still filled in.
        EXPECT_EQ(consulta.Executar(), caso.sucesso) << caso.cStat;
        EXPECT_EQ(consulta.MensagemRetorno, motivo);
    }
}

TEST_F(ConsultaCadastroTeste, MatoGrossoUnderLayout4GetsItsOwnBodyAndMessageVersion) {
    // Without the registry's schema the message version is the table's 4.00 unless the state's rule sets 2.00.
    const QTemporaryDir semSchemas;
    // The folder holds just a schema of another service, so no consCad file can supply the 2.00
    // expected below.
    writeTestFile(semSchemas.filePath(u"consStatServ_v4.00.xsd"_s), QByteArray("<xs:schema/>"));
    componente.Configuracoes().Arquivos().SetPathSchemas(semSchemas.path());
    servidor.RespostaPadrao({200, Soap(RetConsCad(111, u"Consulta cadastro com uma ocorrência"_s,
                                                  {Cadastro(u"11222333000181"_s, u"EMPRESA"_s)}))});
    // Lower case on purpose: the message must carry MT, and the Mato Grosso rules must still
    // apply.
    consulta.UF = u"mt"_s;

    ASSERT_TRUE(consulta.Executar());

    EXPECT_EQ(servidor.Pedidos().back().caminho, CaminhoMT.toUtf8());
    const QString corpo = CorpoEnviado();
    // The namespace sits on the outer consultaCadastro element, and the nfeDadosMsg inside it has
    // no xmlns of its own. This is what sets the state's body apart from the usual one.
    EXPECT_TRUE(
        corpo.contains(u"<consultaCadastro xmlns=\"http://www.portalfiscal.inf.br/nfe/wsdl/"
                       "CadConsultaCadastro4\"><nfeDadosMsg><ConsCad"_s))
        << corpo.toStdString();
    EXPECT_TRUE(corpo.contains(u"</ConsCad></nfeDadosMsg></consultaCadastro>"_s));
    EXPECT_TRUE(corpo.contains(u"versao=\"2.00\""_s));
    EXPECT_TRUE(corpo.contains(u"<UF>MT</UF>"_s));
    // The other element name lasts only for the call. If it stayed, the São Paulo query that
    // follows would be sent with the wrong body.
    EXPECT_EQ(consulta.ElementoCorpo, u"nfeDadosMsg"_s);

    // Another state keeps the ordinary body element.
    consulta.UF = u"SP"_s;
    ASSERT_TRUE(consulta.Executar());
    EXPECT_TRUE(CorpoEnviado().contains(u"<nfeDadosMsg xmlns="_s));

    // A call that raises also puts the body element back.
    consulta.UF = u"MT"_s;
    // An envelope with no content leaves no retConsCad to read, which makes Executar raise.
    servidor.RespostaPadrao({200, Soap(QString())});
    EXPECT_NE(Mensagem([&] { consulta.Executar(); }), u"(nada)"_s);
    // Shows that the special body was in use when the call raised, so the check on ElementoCorpo
    // below really tests the restoring.
    EXPECT_TRUE(CorpoEnviado().contains(u"<consultaCadastro xmlns="_s));
    EXPECT_EQ(consulta.ElementoCorpo, u"nfeDadosMsg"_s);
    EXPECT_EQ(componente.Status(), TStatusNFe::stOcioso);
}

TEST_F(ConsultaCadastroTeste, BelowLayout4TheHeaderCarriesTheQueriedState) {
    componente.Configuracoes().Geral().VersaoDF = TdfVersaoDF::ve310;
    // Appended after the constructor's lines, this entry falls under [NFe_MT_H], giving Mato
    // Grosso an address for version 2.00 as well.
    componente.Configuracoes().WebServices().Params << u"NfeConsultaCadastro_2.00="_s + servidor.Url(CaminhoMT);
    servidor.RespostaPadrao({200, Soap(RetConsCad(259, u"Rejeição"_s))});
    consulta.UF = u"mt"_s;

    EXPECT_FALSE(consulta.Executar());

    const QString corpo = CorpoEnviado();
    // 51 is the code of Mato Grosso, the state queried, and not the 35 of the configured São
    // Paulo. The namespace also ends in 2 instead of 4.
    EXPECT_TRUE(
        corpo.contains(u"<nfeCabecMsg xmlns=\"http://www.portalfiscal.inf.br/nfe/wsdl/CadConsultaCadastro2\">"
                       "<cUF>51</cUF><versaoDados>2.00</versaoDados></nfeCabecMsg>"_s))
        << corpo.toStdString();
    // Below layout 4 even Mato Grosso gets the plain nfeDadosMsg body, without the
    // consultaCadastro wrapper.
    EXPECT_TRUE(
        corpo.contains(u"<nfeDadosMsg xmlns=\"http://www.portalfiscal.inf.br/nfe/wsdl/CadConsultaCadastro2\">"
                       "<ConsCad"_s));
}
