/*
 * Checks how the component finds web service addresses and schema files, saves XML, reports errors
 * and sends mail. Lookups run in two settings: the ServicosTeste fixture writes a small table and
 * placeholder schemas to a temporary folder, while the TabelaServicosEmbutida tests name a table
 * file that isn't meant to exist and expect real addresses all the same. The version goes in as
 * the one asked and comes back as the one found, so each lookup needs a freshly set variable. The
 * mail test talks to a local SMTP sink that its own thread must keep serving.
 */
#include "nfe/model/dfexception.h"
#include "nfe/transmission/arquivosconf.h"
#include "nfe/transmission/tabelaservicos.h"
#include "nfe/transmission/tests/componentenfeteste.h"
#include "nfe/transmission/rezorodo.h"
#include "nfe/transmission/webservicesconf.h"
#include "platform/mail/tests/smtpsink.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <future>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// A section is named by document, state and environment, and Usar sends the lookup on to another
// section. XX points to itself and YY to a section that isn't there, for the error messages. Keys
// carry a version or, like the voiding service, none. Some are spelled NFe where the tests ask for
// Nfe, so the lookup has to ignore case. In the RS section, WSDL and SoapAction name further
// sections with the same key.
const QString TabelaFixture =
    uR"([NFe_AC_H]
Usar=NFe_SVRS_H

[NFe_SVRS_H]
NfeStatusServico_4.00=https://svrs/status4
NfeAutorizacao_3.10=https://svrs/autorizacao3
NFeAutorizacao_4.00=https://svrs/autorizacao4
NfeInutilizacao=https://svrs/inutilizacao

[NFe_RS_H]
NfeAutorizacao_4.00=https://rs/autorizacao4
WSDL=WSDL_SVRS
SoapAction=SOAP_SVRS

[WSDL_SVRS]
NfeAutorizacao_4.00=http://wsdl/NFeAutorizacao4

[SOAP_SVRS]
NfeAutorizacao_4.00=http://wsdl/NFeAutorizacao4/nfeAutorizacaoLote

[NFe_SP_H]
NfeStatusServico_4.00=https://sp/status4

[NFe_XX_H]
Usar=NFe_XX_H

[NFe_YY_H]
Usar=NFe_ZZ_H
)"_s;

// The fatal assertion leaves only this function, not the calling test, though the test is still
// marked as failed. The file is closed when the function returns, so the content can be read right
// after.
void Escrever(const QString& caminho, const QByteArray& conteudo) {
    QFile arquivo(caminho);
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
    arquivo.write(conteudo);
}

// Returns a value, so it can't use a fatal assertion. A file that doesn't open is reported with
// its path and gives empty bytes, which then fail the caller's comparison too.
QByteArray Ler(const QString& caminho) {
    QFile arquivo(caminho);
    EXPECT_TRUE(arquivo.open(QIODevice::ReadOnly)) << caminho.toStdString();
    return arquivo.readAll();
}

// The folder is declared before the component, so it is removed only after the component is gone.
struct ServicosTeste : ::testing::Test {
    QTemporaryDir pasta;
    ComponenteNFeTeste componente;

    void SetUp() override {
        Escrever(pasta.filePath(u"servicos.ini"_s), TabelaFixture.toUtf8());
        QDir().mkpath(pasta.filePath(u"Schemas"_s));
        // The content is a bare placeholder, because the tests use only the names: two versions of
        // the nfe schema and one of consStatServ.
        for (const auto nome : {u"nfe_v3.10.xsd", u"nfe_v4.00.xsd", u"consStatServ_v4.00.xsd"})
            Escrever(pasta.filePath(u"Schemas/"_s + QString::fromUtf16(nome)), "<xs:schema/>");
        componente.Conf().Arquivos().SetIniServicos(pasta.filePath(u"servicos.ini"_s));
        componente.Conf().Arquivos().SetPathSchemas(pasta.filePath(u"Schemas"_s));
        // Docs isn't created here, yet the saving test reads a file from it, so the folder has to
        // come into being on the way.
        componente.Conf().Arquivos().SetPathSalvar(pasta.filePath(u"Docs"_s));
    }

    // Fixes the document to NFe and the environment to homologation, so lookups start in the
    // sections ending in _H. The version passed in is overwritten with the one found.
    QString Url(const QString& uf, const QString& servico, double& versao) {
        QString url;
        componente.LerServicoDeParams(u"NFe"_s, uf, TdfTipoAmbiente::taHomologacao, servico, versao, url);
        return url;
    }

    // Gives the message of the failed lookup, or an empty string if it succeeds, so a lookup that
    // wrongly works also fails the comparison. Exceptions of other types pass through and fail the
    // test.
    QString Erro(const QString& uf, const QString& servico) {
        try {
            double versao = 4;
            Url(uf, servico, versao);
        } catch (const EZEDuDFeException& erro) {
            return erro.Message();
        }
        return {};
    }
};

}  // namespace

TEST_F(ServicosTeste, VersionsAreFoundAtOrBelowTheOneAsked) {
    struct Caso {
        QString uf, servico;
        // The version asked, beside the address and version expected back. Asking 3.50 through AC
        // goes on to the SVRS section, passes over its 4.00 key as too high and settles on 3.10;
        // asking 4.10 settles on 4.00.
        double pedida;
        QString url;
        double versao;
    } casos[] = {
        {u"AC"_s, u"NfeAutorizacao"_s, 4.00, u"https://svrs/autorizacao4"_s, 4.00},  // through "Usar"
        {u"AC"_s, u"NfeAutorizacao"_s, 4.10, u"https://svrs/autorizacao4"_s, 4.00},
        {u"AC"_s, u"NfeAutorizacao"_s, 3.50, u"https://svrs/autorizacao3"_s, 3.10},  // schema 3.10 installed
        {u"AC"_s, u"NfeInutilizacao"_s, 4.00, u"https://svrs/inutilizacao"_s, 4.00},  // plain key, version kept
        {u"SP"_s, u"NfeStatusServico"_s, 4.00, u"https://sp/status4"_s, 4.00},
    };
    for (const Caso& caso : casos) {
        // A copy, because the lookup writes the version found into it.
        double versao = caso.pedida;
        EXPECT_EQ(Url(caso.uf, caso.servico, versao), caso.url) << caso.servico.toStdString() << caso.pedida;
        EXPECT_DOUBLE_EQ(versao, caso.versao) << caso.servico.toStdString() << caso.pedida;
    }

    double versao = 4;
    QString url, wsdl, acao;
    // The longer overload also returns the WSDL and SOAP action. They come from the sections that
    // the RS entry names, under the same service and version key as the address.
    componente.LerServicoDeParams(u"NFe"_s, u"RS"_s, TdfTipoAmbiente::taHomologacao, u"NfeAutorizacao"_s, versao, url,
                                  wsdl, acao);
    EXPECT_EQ(url, u"https://rs/autorizacao4"_s);
    EXPECT_EQ(wsdl, u"http://wsdl/NFeAutorizacao4"_s);
    EXPECT_EQ(acao, u"http://wsdl/NFeAutorizacao4/nfeAutorizacaoLote"_s);
}

TEST_F(ServicosTeste, RedirectAndMissingEntriesGiveTheirMessages) {
    // A section that redirects to itself has to end in an error and not in an endless lookup. The
    // message says ZEDuNFeServicos although the fixture's file is servicos.ini, so that name
    // doesn't follow the configured path.
    EXPECT_EQ(Erro(u"XX"_s, u"NfeStatusServico"_s),
              u"Redirecionamento circular detectado: Sessão \"NFe_XX_H\" no arquivo \"ZEDuNFeServicos\""_s);
    // The message names the missing target of the redirect, not the YY section where the lookup
    // began.
    EXPECT_EQ(Erro(u"YY"_s, u"NfeStatusServico"_s),
              u"Sessão \"NFe_ZZ_H\", não encontrada no arquivo \"ZEDuNFeServicos\""_s);
    // Here the section exists and only the service is missing, which has a message of its own.
    EXPECT_EQ(Erro(u"SP"_s, u"NfeConsultaCadastro"_s),
              u"URL para o serviço \"NfeConsultaCadastro\" não encontrada na sessão \"NFe_SP_H\" no arquivo "
              u"\"ZEDuNFeServicos\""_s);
    EXPECT_EQ(Erro(QString(), u"NfeStatusServico"_s), u"UF não pode ser vazia"_s);
}

TEST_F(ServicosTeste, SchemaFileIsTheHighestInstalledVersionNotAboveTheOneAsked) {
    const QString schemas = componente.Conf().Arquivos().PathSchemas();
    struct Caso {
        double pedida;
        QString arquivo;
        // With 3.10 and 4.00 installed, asking 3.50 gives 3.10. Asking 3.00 finds nothing low
        // enough, which is no error: the path comes back empty and the version becomes 0.
        double versao;
    } casos[] = {{4.00, u"nfe_v4.00.xsd"_s, 4.00}, {3.50, u"nfe_v3.10.xsd"_s, 3.10}, {3.00, QString(), 0}};
    for (const Caso& caso : casos) {
        double versao = caso.pedida;
        const QString caminho = componente.GerarNomeArqSchema(u"nfe"_s, versao);
        // The expected path is joined without a separator, so PathSchemas() must return one at its
        // end even though SetUp set the path without it.
        EXPECT_EQ(caminho, caso.arquivo.isEmpty() ? QString() : schemas + caso.arquivo) << caso.pedida;
        EXPECT_DOUBLE_EQ(versao, caso.versao);
    }

    double exata = 4;
    // The name asked with a capital still gives the lower-case file name, which matters on file
    // systems that tell the two apart.
    EXPECT_EQ(componente.GerarNomeArqSchema(u"Nfe"_s, exata), schemas + u"nfe_v4.00.xsd"_s);

    // Points to a folder this test never creates. Unlike a version that is too low, having no
    // schemas at all raises an exception.
    componente.Conf().Arquivos().SetPathSchemas(pasta.filePath(u"vazia"_s));
    double versao = 4;
    EXPECT_THROW(componente.GerarNomeArqSchema(u"nfe"_s, versao), EZEDuDFeException);
}

TEST(TabelaServicosEmbutida, EveryStateReachesItsAuthoriser) {
    ComponenteNFeTeste componente;
    componente.Conf().Arquivos().SetIniServicos(u"/inexistente/ZEDuNFeServicos.ini"_s);
    // Asks for https, a host in lower case and a path that isn't empty, without blanks. The exact
    // addresses are left to the next test.
    const QRegularExpression endereco(u"^https://[a-z0-9.-]+/\\S+$"_s);
    for (const QString& modelo : {u"NFe"_s, u"NFCe"_s})
        for (const QString& uf : SiglasUF())
            for (const auto ambiente : {TdfTipoAmbiente::taProducao, TdfTipoAmbiente::taHomologacao})
                // The event messages keep the version of their installed schema.
                for (const auto& [servico, versaoEsperada] :
                     {std::pair{u"NfeAutorizacao"_s, 4.0}, {u"NfeStatusServico"_s, 4.0}, {u"RecepcaoEvento"_s, 1.0}}) {
                    // Set anew for each lookup: the event service lowers it to 1.0, and the next
                    // service would otherwise be asked for that version.
                    double versao = 4;
                    QString url;
                    componente.LerServicoDeParams(modelo, uf, ambiente, servico, versao, url);
                    EXPECT_TRUE(endereco.match(url).hasMatch()) << uf.toStdString() << " " << url.toStdString();
                    EXPECT_DOUBLE_EQ(versao, versaoEsperada) << uf.toStdString() << " " << servico.toStdString();
                }
}

// Services that moved to other authorities' servers resolve, through the
// table's own redirects, to the addresses the authorities now publish.
TEST(TabelaServicosEmbutida, MovedServicesResolveToTheirCurrentHosts) {
    ComponenteNFeTeste componente;
    componente.Conf().Arquivos().SetIniServicos(u"/inexistente/ZEDuNFeServicos.ini"_s);
    const auto P = TdfTipoAmbiente::taProducao;
    const auto H = TdfTipoAmbiente::taHomologacao;
    // Pairs of service and path only. The host is put in front further down, as it changes with
    // the environment and between NFe and NFCe.
    const QList<std::pair<QString, QString>> svrs = {
        {u"NfeAutorizacao"_s, u"/ws/NfeAutorizacao/NFeAutorizacao4.asmx"_s},
        {u"NfeRetAutorizacao"_s, u"/ws/NfeRetAutorizacao/NFeRetAutorizacao4.asmx"_s},
        {u"NfeInutilizacao"_s, u"/ws/nfeinutilizacao/nfeinutilizacao4.asmx"_s},
        {u"NfeConsultaProtocolo"_s, u"/ws/NfeConsulta/NfeConsulta4.asmx"_s},
        {u"NfeStatusServico"_s, u"/ws/NfeStatusServico/NfeStatusServico4.asmx"_s},
        {u"RecepcaoEvento"_s, u"/ws/recepcaoevento/recepcaoevento4.asmx"_s}};
    const QList<std::pair<QString, QString>> svcAn = {
        {u"NfeAutorizacao"_s, u"/NFeAutorizacao4/NFeAutorizacao4.asmx"_s},
        {u"NfeRetAutorizacao"_s, u"/NFeRetAutorizacao4/NFeRetAutorizacao4.asmx"_s},
        {u"NfeConsultaProtocolo"_s, u"/NFeConsultaProtocolo4/NFeConsultaProtocolo4.asmx"_s},
        {u"NfeStatusServico"_s, u"/NFeStatusServico4/NFeStatusServico4.asmx"_s},
        {u"RecepcaoEvento"_s, u"/NFeRecepcaoEvento4/NFeRecepcaoEvento4.asmx"_s}};
    const QString cadastro = u"/ws/cadconsultacadastro/cadconsultacadastro4.asmx"_s;

    struct Caso {
        QString modelo, uf;
        TdfTipoAmbiente ambiente;
        QString servico, url;
    };
    QList<Caso> casos;
    // One tuple per environment, holding its hosts. Each adds 18 cases from the six shared
    // services (CE and PA for NFe, CE for NFCe), five for SVC-AN and three for the registry query,
    // 26 in all. With the two PE cases below, that makes 54.
    for (const auto& [ambiente, nfe, nfce, svc, cad] :
         {std::tuple{P, u"nfe.svrs.rs.gov.br"_s, u"nfce.svrs.rs.gov.br"_s, u"www.sefazvirtual.fazenda.gov.br"_s,
                     u"cad.svrs.rs.gov.br"_s},
          std::tuple{H, u"nfe-homologacao.svrs.rs.gov.br"_s, u"nfce-homologacao.svrs.rs.gov.br"_s,
                     u"hom.sefazvirtual.fazenda.gov.br"_s, u"cad-homologacao.svrs.rs.gov.br"_s}}) {
        for (const auto& [servico, caminho] : svrs) {
            for (const QString& uf : {u"CE"_s, u"PA"_s})
                casos << Caso{u"NFe"_s, uf, ambiente, servico, u"https://"_s + nfe + caminho};
            casos << Caso{u"NFCe"_s, u"CE"_s, ambiente, servico, u"https://"_s + nfce + caminho};
        }
        for (const auto& [servico, caminho] : svcAn)
            casos << Caso{u"NFe"_s, u"SVC-AN"_s, ambiente, servico, u"https://"_s + svc + caminho};
        for (const QString& uf : {u"CE"_s, u"PA"_s, u"RS"_s})
            casos << Caso{u"NFe"_s, uf, ambiente, u"NfeConsultaCadastro"_s, u"https://"_s + cad + cadastro};
    }
    casos << Caso{u"NFe"_s, u"PE"_s, P, u"NfeConsultaCadastro"_s,
                  u"https://nfe.sefaz.pe.gov.br/nfe-service/services/CadConsultaCadastro4"_s}
          << Caso{u"NFe"_s, u"PE"_s, H, u"NfeConsultaCadastro"_s,
                  u"https://nfehomolog.sefaz.pe.gov.br/nfe-service/services/CadConsultaCadastro4"_s};

    for (const Caso& caso : casos) {
        double versao = 4;
        QString url;
        componente.LerServicoDeParams(caso.modelo, caso.uf, caso.ambiente, caso.servico, versao, url);
        // Compared exactly, letter case included, since the paths of the services are not written
        // in one style.
        EXPECT_EQ(url, caso.url) << caso.modelo.toStdString() << " " << caso.uf.toStdString() << " "
                                 << (caso.ambiente == P ? "P " : "H ") << caso.servico.toStdString();
    }
    // SVC-AN has no voiding service of its own, as before.
    double versao = 4;
    QString url;
    EXPECT_THROW(componente.LerServicoDeParams(u"NFe"_s, u"SVC-AN"_s, P, u"NfeInutilizacao"_s, versao, url),
                 EZEDuDFeException);
}

TEST_F(ServicosTeste, GravarWritesUtf8IntoTheSaveFolder) {
    // A bare file name goes to the configured save folder. The text gains a UTF-8 declaration, and
    // the two empty arrow marks are dropped from the content.
    ASSERT_TRUE(componente.Gravar(u"nota.xml"_s, u"<a>Produção<-><-></a>"_s));
    EXPECT_EQ(Ler(pasta.filePath(u"Docs/nota.xml"_s)),
              u"<?xml version=\"1.0\" encoding=\"UTF-8\"?><a>Produção</a>"_s.toUtf8());

    const QString declarado = u"<?xml version=\"1.0\" encoding=\"utf-8\"?><b/>"_s;
    // With a folder given and the last argument false, the file must hold the very text passed in,
    // down to the lower-case encoding name.
    ASSERT_TRUE(componente.Gravar(u"b.xml"_s, declarado, pasta.filePath(u"outra"_s), false));
    EXPECT_EQ(Ler(pasta.filePath(u"outra/b.xml"_s)), declarado.toUtf8());

    // A name with a full path is used as it stands. The Latin-1 declaration is replaced by a UTF-8
    // one, so that it agrees with the bytes written.
    ASSERT_TRUE(componente.Gravar(pasta.filePath(u"latin/c.xml"_s),
                                  u"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><c>ç</c>"_s));
    EXPECT_EQ(Ler(pasta.filePath(u"latin/c.xml"_s)), u"<?xml version=\"1.0\" encoding=\"UTF-8\"?><c>ç</c>"_s.toUtf8());
}

TEST_F(ServicosTeste, ErrorsAreLoggedAndRaisedUnlessTreated) {
    QStringList log;
    bool tratar = false;
    // The handler's second argument decides what follows: left false, the error is raised; set
    // true, it counts as dealt with. The lambda holds tratar by reference, so changing the
    // variable later changes the answer without a new handler.
    componente.OnGerarLog = [&](const QString& linha, bool& tratado) {
        log << linha;
        tratado = tratar;
    };
    try {
        componente.Gravar(QString(), u"<a/>"_s);
        FAIL() << "an empty name must fail";
    } catch (const EZEDuDFeException& erro) {
        EXPECT_EQ(erro.Message(), u"Erro ao salvar.\r\nNome de arquivo não informado"_s);
    }
    // Comparing the whole list also shows that the error was logged exactly once, with its prefix,
    // even though it was raised too.
    EXPECT_EQ(log, QStringList{u"ERRO: Erro ao salvar.\r\nNome de arquivo não informado"_s});

    tratar = true;
    // Once treated, the same failure shows only in the return value, so callers with such a
    // handler have to look at it.
    EXPECT_FALSE(componente.Gravar(QString(), u"<a/>"_s));
    EXPECT_NO_THROW(componente.GerarException(u"falha"_s));
    EXPECT_EQ(log.last(), u"ERRO: falha"_s);
}

TEST(ZEDuDFe, MailGoesThroughTheLinkedMailComponent) {
    SmtpSink sink(SmtpSink::Mode::Plain);
    TREZoRodo mail;
    mail.Conta.host = u"127.0.0.1"_s;
    mail.Conta.port = sink.serverPort();
    mail.Conta.security = SmtpSecurity::None;
    mail.Conta.authenticate = false;
    mail.De = u"loja@exemplo.com.br"_s;
    ComponenteNFeTeste componente;
    // The component gets a plain pointer. The mail object is declared first and so outlives it.
    componente.MAIL = &mail;

    QTemporaryDir pasta;
    const QString danfe = pasta.filePath(u"danfe.pdf"_s);
    Escrever(danfe, "%PDF-1.4");
    QBuffer nota;
    nota.setData("<nfeProc/>");
    // The buffer has to be open for reading before it is handed over as the attached stream.
    nota.open(QIODevice::ReadOnly);
    // The SMTP client blocks, so it runs on a thread while this one serves the sink.
    auto enviado = std::async(std::launch::async, [&] {
        componente.EnviarEmail(u"cliente@exemplo.com.br"_s, u"Nota fiscal"_s, {u"<p>Segue a nota.</p>"_s}, {}, {danfe},
                               &nota, u"35240311222333000181550010000000011000000017-nfe.xml"_s);
    });
    // Waits in steps of 5 ms and handles events in between. Waiting without a break would leave
    // the sink unanswering while the client blocks on it.
    while (enviado.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    // Raises here any exception thrown on the sending thread. It also comes before the locals that
    // the lambda holds by reference go out of scope.
    enviado.get();
    // Fatal, because taking the first message of an empty list isn't allowed.
    ASSERT_EQ(sink.messages.size(), 1);
    const QByteArray mensagem = sink.messages.first();
    EXPECT_TRUE(mensagem.contains("Subject: Nota fiscal"));
    // A file attachment is named after the last part of its path, while the stream takes the name
    // passed as the last argument.
    EXPECT_TRUE(mensagem.contains("filename=\"danfe.pdf\""));
    EXPECT_TRUE(mensagem.contains("filename=\"35240311222333000181550010000000011000000017-nfe.xml\""));
    EXPECT_TRUE(sink.commands.contains(u"RCPT TO:<cliente@exemplo.com.br>"_s));

    // This call runs on the test's own thread, where nothing serves the sink meanwhile, so the
    // missing attachment must raise its error before any answer from the server is needed.
    EXPECT_THROW(
        componente.EnviarEmail(u"cliente@exemplo.com.br"_s, u"Nota"_s, {}, {}, {pasta.filePath(u"falta.pdf"_s)}),
        EZEDuDFeException);
}

TEST(ZEDuDFe, MailNeedsALinkedMailComponent) {
    // MAIL is left unset on purpose, and the error must be the component's own message about it.
    ComponenteNFeTeste componente;
    try {
        componente.EnviarEmail(u"cliente@exemplo.com.br"_s, u"NF-e"_s);
        FAIL();
    } catch (const EZEDuDFeException& erro) {
        EXPECT_EQ(erro.Message(), u"Componente REZoRodo não associado"_s);
    }
}
