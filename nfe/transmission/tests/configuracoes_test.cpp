/*
 * Checks the configuration tree of an NF-e component: what its setters store, what they pass on to
 * the SSL facade, and what survives copying and an INI file. Some tests build the configuration
 * inside a component, so that a value set on a branch can be read back from SSL(). The others give
 * it no owner and look at the stored values alone. The INI tests write a file in a temporary
 * folder and then read both its raw contents and a configuration loaded from it, since secrets
 * must come back intact without being readable on disk.
 */
#include "nfe/transmission/arquivosconf.h"
#include "nfe/transmission/certificadosconf.h"
#include "nfe/transmission/configuracoes.h"
#include "nfe/transmission/geralconf.h"
#include "nfe/transmission/resptecconf.h"
#include "nfe/transmission/senhaembaralhada.h"
#include "nfe/transmission/webservicesconf.h"
#include "nfe/transmission/zedudfe.h"
#include "platform/settings/inifile.h"
#include "platform/settings/protectedstore.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Smallest component that owns an NF-e configuration. The base constructor receives a factory
// instead of a finished object because the configuration needs a reference to its owner.
class ComponenteNFe : public TZEDuDFe {
public:
    ComponenteNFe()
        : TZEDuDFe([](TZEDuDFe& dono) -> std::unique_ptr<TConfiguracoes> {
              return std::make_unique<TConfiguracoesNFe>(&dono);
          }) {}
    // The static_cast is valid because the factory above creates a TConfiguracoesNFe and nothing
    // else; a different type there would make this undefined behaviour.
    TConfiguracoesNFe& Conf() const { return static_cast<TConfiguracoesNFe&>(Configuracoes()); }
};

// A file that does not open fails the test but does not stop it, so the caller then goes on with
// an empty text.
QString TextoDoArquivo(const QString& caminho) {
    QFile arquivo(caminho);
    EXPECT_TRUE(arquivo.open(QIODevice::ReadOnly));
    return QString::fromUtf8(arquivo.readAll());
}

}  // namespace

// No call comes between the setters and the checks, so each value has to reach the facade within
// its own setter.
TEST(Configuracoes, SettersPassTheirValuesOnToTheFacade) {
    ComponenteNFe componente;
    TConfiguracoesNFe& conf = componente.Conf();
    TDFeSSL& ssl = componente.SSL();

    conf.WebServices().SetProxyHost(u"proxy.local"_s);
    conf.WebServices().SetProxyPort(u"3128"_s);
    conf.WebServices().SetProxyUser(u"usuario"_s);
    conf.WebServices().SetProxyPass(u"segredo"_s);
    conf.WebServices().SetTimeOut(9000);
    conf.WebServices().SetTimeOutPorThread(true);
    conf.WebServices().SetSSLType(TSSLType::LT_TLSv1_2);
    conf.WebServices().SetArquivoCA(u"/etc/ssl/icp-brasil.pem"_s);
    conf.WebServices().SetVerificarCertificadoServidor(false);
    conf.Certificados().SetArquivoPFX(u"/tmp/empresa.pfx"_s);
    conf.Certificados().SetSenha(u"1234"_s);
    // One preset selects three back-ends: libOpenSSL must show up in the facade as cryOpenSSL,
    // httpOpenSSL and xsXmlSec.
    conf.Geral().SetSSLLib(TSSLLib::libOpenSSL);

    EXPECT_EQ(ssl.ProxyHost, u"proxy.local"_s);
    EXPECT_EQ(ssl.ProxyPort, u"3128"_s);
    EXPECT_EQ(ssl.ProxyUser, u"usuario"_s);
    EXPECT_EQ(ssl.ProxyPass, u"segredo"_s);
    EXPECT_EQ(ssl.TimeOut, 9000);
    EXPECT_TRUE(ssl.TimeOutPorThread);
    EXPECT_EQ(ssl.SSLType, TSSLType::LT_TLSv1_2);
    EXPECT_EQ(ssl.ArquivoCA, u"/etc/ssl/icp-brasil.pem"_s);
    EXPECT_FALSE(ssl.VerificarCertificadoServidor);
    EXPECT_EQ(ssl.ArquivoPFX(), u"/tmp/empresa.pfx"_s);
    EXPECT_EQ(ssl.Senha(), u"1234"_s);
    EXPECT_EQ(ssl.SSLCryptLib(), TSSLCryptLib::cryOpenSSL);
    EXPECT_EQ(ssl.SSLHttpLib(), TSSLHttpLib::httpOpenSSL);
    EXPECT_EQ(ssl.SSLXmlSignLib(), TSSLXmlSignLib::xsXmlSec);

    // The serial number is stored without spaces and in upper case, and the facade gets that
    // normalised form: " 4a 1b 2C3d " becomes "4A1B2C3D".
    conf.Certificados().SetNumeroSerie(u" 4a 1b 2C3d "_s);
    EXPECT_EQ(conf.Certificados().NumeroSerie(), u"4A1B2C3D"_s);
    EXPECT_EQ(ssl.NumeroSerie(), u"4A1B2C3D"_s);
}

// The link works both ways: a preset sets the three back-ends, and changing a single back-end
// makes the preset be worked out again from the combination.
TEST(Configuracoes, BackEndsFollowThePresetAndThePresetFollowsTheBackEnds) {
    ComponenteNFe componente;
    TGeralConf& geral = componente.Conf().Geral();
    geral.SetSSLLib(TSSLLib::libWinCrypt);
    EXPECT_EQ(geral.SSLCryptLib(), TSSLCryptLib::cryWinCrypt);
    EXPECT_EQ(geral.SSLHttpLib(), TSSLHttpLib::httpWinHttp);
    EXPECT_EQ(geral.SSLXmlSignLib(), TSSLXmlSignLib::xsLibXml2);

    // Setting the value already in place keeps the combination of libWinCrypt, so the preset
    // stays. With httpOpenSSL next to cryWinCrypt no preset fits, and it turns into libCustom.
    geral.SetSSLHttpLib(TSSLHttpLib::httpWinHttp);
    EXPECT_EQ(geral.SSLLib(), TSSLLib::libWinCrypt);
    geral.SetSSLHttpLib(TSSLHttpLib::httpOpenSSL);
    EXPECT_EQ(geral.SSLLib(), TSSLLib::libCustom);
    // libCustom names no combination of its own, so choosing it leaves the back-ends as they are.
    geral.SetSSLLib(TSSLLib::libCustom);
    EXPECT_EQ(geral.SSLHttpLib(), TSSLHttpLib::httpOpenSSL);

    // The preset becomes libNone once all three back-ends are none.
    geral.SetSSLCryptLib(TSSLCryptLib::cryNone);
    geral.SetSSLHttpLib(TSSLHttpLib::httpNone);
    geral.SetSSLXmlSignLib(TSSLXmlSignLib::xsNone);
    EXPECT_EQ(geral.SSLLib(), TSSLLib::libNone);
}

TEST(Configuracoes, ValuesAreClampedOrNormalised) {
    // A null owner is allowed: the setters then store their values with no facade to pass them on
    // to.
    TConfiguracoesNFe conf(nullptr);
    TWebServicesConf& ws = conf.WebServices();
    TGeralConfNFe& geral = conf.Geral();

    ws.SetUF(u"RS"_s);
    EXPECT_EQ(ws.UFCodigo(), 43);
    // An unknown state is ignored instead of clearing the field, and the match is case-sensitive:
    // after "XX", "sp" and an empty string, RS and its code 43 are still there.
    for (const QString& desconhecida : {u"XX"_s, u"sp"_s, QString()}) ws.SetUF(desconhecida);
    EXPECT_EQ(ws.UF(), u"RS"_s);
    EXPECT_EQ(ws.UFCodigo(), 43);

    // Zero attempts becomes 5, while 3 is kept; an interval of 200 is raised to 1000.
    ws.SetTentativas(0);
    EXPECT_EQ(ws.Tentativas(), 5);
    ws.SetTentativas(3);
    EXPECT_EQ(ws.Tentativas(), 3);
    ws.SetIntervaloTentativas(200);
    EXPECT_EQ(ws.IntervaloTentativas(), 1000u);

    // Empty stays empty, so an identifier that was not given is not turned into zeros.
    geral.SetIdCSC(QString());
    EXPECT_EQ(geral.IdCSC(), QString());
    // Other values end up as six digits: "12" is padded on the left to "000012", "abc" has no
    // number and gives "000000", and "1234567" loses its last digit.
    const std::pair<QString, QString> ids[] = {
        {u"12"_s, u"000012"_s}, {u"abc"_s, u"000000"_s}, {u"1234567"_s, u"123456"_s}};
    for (const auto& [dado, guardado] : ids) {
        geral.SetIdCSC(dado);
        EXPECT_EQ(geral.IdCSC(), guardado) << dado.toStdString();
    }
    geral.SetCSC(u"  ABC123  "_s);
    EXPECT_EQ(geral.CSC(), u"ABC123"_s);

    // A format without the %MSG% mark, such as "erro", is replaced by the default; one that has it
    // is kept as given.
    geral.SetFormatoAlerta(u"erro"_s);
    EXPECT_EQ(geral.FormatoAlerta(), TGeralConf::FormatoAlertaPadrao);
    geral.SetFormatoAlerta(u"%MSG%"_s);
    EXPECT_EQ(geral.FormatoAlerta(), u"%MSG%"_s);

    geral.SetModeloDF(TdfModeloDF::moNFCe);
    EXPECT_EQ(geral.ModeloDFCodigo(), 65);
    geral.FormaEmissao = TdfTipoEmissao::teSVCAN;
    EXPECT_EQ(geral.FormaEmissaoCodigo(), 6);
    EXPECT_EQ(ws.AmbienteCodigo(), 2);

    // The same password is set twice, with letters outside ASCII: the second call must not alter
    // what the first one stored, and the getter must give back the original text.
    const QString senha = u"0912\u00e7\u00e3o!"_s;
    conf.Certificados().SetSenha(senha);
    conf.Certificados().SetSenha(senha);
    EXPECT_EQ(conf.Certificados().Senha(), senha);
}

// The source has no owner and the target belongs to a component, so the facade can only have these
// values if Copiar passes them on as the setters do. One or more fields of every branch are set,
// so a branch left out of the copy is noticed.
TEST(Configuracoes, CopyTakesEveryBranchAndReachesTheFacade) {
    TConfiguracoesNFe origem(nullptr);
    origem.Geral().SetSSLLib(TSSLLib::libOpenSSL);
    origem.Geral().SetModeloDF(TdfModeloDF::moNFCe);
    origem.Geral().SetCSC(u"CSC1"_s);
    origem.WebServices().SetUF(u"MG"_s);
    origem.WebServices().SetProxyHost(u"p"_s);
    origem.WebServices().Params = QStringList{u"[NFe_MG_H]"_s};
    origem.Certificados().SetSenha(u"s"_s);
    origem.Arquivos().SepararPorCNPJ = true;
    origem.Arquivos().PathNFe = u"/notas"_s;
    origem.RespTec().CSRT = u"CSRT1"_s;

    ComponenteNFe componente;
    componente.Conf().Copiar(origem);
    TConfiguracoesNFe& copia = componente.Conf();
    EXPECT_EQ(copia.Geral().SSLLib(), TSSLLib::libOpenSSL);
    EXPECT_EQ(componente.SSL().SSLCryptLib(), TSSLCryptLib::cryOpenSSL);
    EXPECT_EQ(copia.Geral().ModeloDFCodigo(), 65);
    EXPECT_EQ(copia.Geral().CSC(), u"CSC1"_s);
    EXPECT_EQ(copia.WebServices().UFCodigo(), 31);
    EXPECT_EQ(componente.SSL().ProxyHost, u"p"_s);
    EXPECT_EQ(copia.WebServices().Params, origem.WebServices().Params);
    EXPECT_EQ(componente.SSL().Senha(), u"s"_s);
    EXPECT_TRUE(copia.Arquivos().SepararPorCNPJ);
    EXPECT_EQ(copia.Arquivos().PathNFe, u"/notas"_s);
    EXPECT_EQ(copia.RespTec().CSRT, u"CSRT1"_s);
}

// Two separate configurations share nothing but the file and the secrets folder, so what the
// second one holds must have come from there.
TEST(Configuracoes, IniRoundTripKeepsSecretsProtected) {
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(u"nfe.ini"_s);
    {
        TConfiguracoesNFe conf(nullptr);
        conf.PastaSegredos = pasta.path();
        conf.Geral().SetSSLLib(TSSLLib::libOpenSSL);
        conf.Geral().SetIdCSC(u"7"_s);
        conf.Geral().SetCSC(u"CSC-SEGREDO"_s);
        conf.Geral().VersaoQRCode = TdfVersaoQrCode::veqr200;
        conf.WebServices().SetUF(u"PR"_s);
        conf.WebServices().Ambiente = TdfTipoAmbiente::taProducao;
        conf.WebServices().SetProxyHost(u"proxy"_s);
        conf.WebServices().SetProxyPass(u"PROXY-SEGREDO"_s);
        conf.WebServices().SetTimeOut(7000);
        conf.WebServices().SetArquivoCA(u"/etc/ssl/icp-brasil.pem"_s);
        conf.WebServices().SetVerificarCertificadoServidor(false);
        conf.Certificados().SetSenha(u"SENHA-SEGREDO"_s);
        // The explicit length of 11 (3 letters, the zero byte, 7 letters) is needed because the
        // constructor would otherwise stop at the zero byte. It shows that binary data survives
        // the trip through a text file.
        conf.Certificados().SetDadosPFX(QByteArray("PFX\0binario", 11));
        conf.Certificados().VerificarValidade = false;
        conf.Arquivos().SetPathSalvar(u"/dados/docs"_s);
        // The month is not set here, yet it is expected to be on after reading: separating by day
        // implies separating by month.
        conf.Arquivos().SetSepararPorDia(true);
        conf.Arquivos().PathEvento = u"/dados/eventos"_s;
        conf.RespTec().IdCSRT = 3;
        conf.RespTec().CSRT = u"CSRT-SEGREDO"_s;
        IniFile ini(arquivo);
        conf.GravarIni(ini);
    }
    const QString texto = TextoDoArquivo(arquivo);
    for (const auto segredo : {u"CSC-SEGREDO", u"PROXY-SEGREDO", u"SENHA-SEGREDO", u"CSRT-SEGREDO"})
        EXPECT_FALSE(texto.contains(segredo)) << texto.toStdString();
    // The PFX must not appear in plain base64 either, since that is an encoding and protects
    // nothing.
    EXPECT_FALSE(texto.contains(QString::fromLatin1(QByteArray("PFX\0binario", 11).toBase64())));

    TConfiguracoesNFe lida(nullptr);
    // The folder must be the writer's, and is set before LerIni, just as it was set before
    // GravarIni above.
    lida.PastaSegredos = pasta.path();
    IniFile ini(arquivo);
    lida.LerIni(ini);
    EXPECT_EQ(lida.Geral().SSLLib(), TSSLLib::libOpenSSL);
    EXPECT_EQ(lida.Geral().IdCSC(), u"000007"_s);
    EXPECT_EQ(lida.Geral().CSC(), u"CSC-SEGREDO"_s);
    EXPECT_EQ(lida.Geral().VersaoQRCode, TdfVersaoQrCode::veqr200);
    EXPECT_EQ(lida.WebServices().UF(), u"PR"_s);
    EXPECT_EQ(lida.WebServices().Ambiente, TdfTipoAmbiente::taProducao);
    EXPECT_EQ(lida.WebServices().ProxyPass(), u"PROXY-SEGREDO"_s);
    EXPECT_EQ(lida.WebServices().TimeOut(), 7000);
    EXPECT_EQ(lida.WebServices().ArquivoCA(), u"/etc/ssl/icp-brasil.pem"_s);
    EXPECT_FALSE(lida.WebServices().VerificarCertificadoServidor());
    EXPECT_EQ(lida.Certificados().Senha(), u"SENHA-SEGREDO"_s);
    EXPECT_EQ(lida.Certificados().DadosPFX(), QByteArray("PFX\0binario", 11));
    EXPECT_FALSE(lida.Certificados().VerificarValidade);
    // SetPathSalvar adds the final slash, while PathEvento, a plain field, comes back exactly as
    // assigned.
    EXPECT_EQ(lida.Arquivos().PathSalvar(), u"/dados/docs/"_s);
    EXPECT_TRUE(lida.Arquivos().SepararPorMes());
    EXPECT_TRUE(lida.Arquivos().SepararPorDia());
    EXPECT_EQ(lida.Arquivos().PathEvento, u"/dados/eventos"_s);
    EXPECT_EQ(lida.RespTec().IdCSRT, 3);
    EXPECT_EQ(lida.RespTec().CSRT, u"CSRT-SEGREDO"_s);
}

TEST(Configuracoes, OlderFilesWithPlainSecretsAreReadAndRewrittenProtected) {
    QTemporaryDir pasta;
    // The block closes the file, which flushes it to disk before IniFile reads it.
    const QString arquivo = pasta.filePath(u"antigo.ini"_s);
    {
        QFile antigo(arquivo);
        ASSERT_TRUE(antigo.open(QIODevice::WriteOnly));
        // The proxy password is scrambled with "lajes", the same text written below as Servidor,
        // and then put in base64. The certificate's password and PFX are in base64 alone, and CSC
        // and CSRT are plain text, so three ways of storing a secret are read here.
        const QByteArray proxyEmbaralhada = Embaralhar("senha", "lajes");
        antigo.write("[DFe]\nSSLCryptLib=9\nSSLHttpLib=3\nSenha=" + QByteArray("minha senha").toBase64() +
                     "\nDadosPFX=" + QByteArray("PFX").toBase64() + "\n[Proxy]\nServidor=lajes\nSenha=" +
                     proxyEmbaralhada.toBase64() + "\n[NFe]\nCSC=CSC-PLANO\nCSRT=CSRT-PLANO\n");
    }
    TConfiguracoesNFe conf(nullptr);
    conf.PastaSegredos = pasta.path();
    IniFile ini(arquivo);
    conf.LerIni(ini);
    EXPECT_EQ(conf.Certificados().Senha(), u"minha senha"_s);
    EXPECT_EQ(conf.Certificados().DadosPFX(), QByteArray("PFX"));
    EXPECT_EQ(conf.WebServices().ProxyPass(), u"senha"_s);
    EXPECT_EQ(conf.Geral().CSC(), u"CSC-PLANO"_s);
    EXPECT_EQ(conf.RespTec().CSRT, u"CSRT-PLANO"_s);
    EXPECT_EQ(conf.Geral().SSLCryptLib(), TSSLCryptLib::cryNone);  // no such back-end: kept
    EXPECT_EQ(conf.Geral().SSLHttpLib(), TSSLHttpLib::httpOpenSSL);

    // GravarIni is never called in this test, so LerIni itself must have replaced the plain values
    // in the file. A second IniFile is opened so that the check does not rest on what ini holds in
    // memory.
    const IniFile regravado(arquivo);
    for (const auto& [secao, chave] : {std::pair{u"DFe"_s, u"Senha"_s},
                                       {u"DFe"_s, u"DadosPFX"_s},
                                       {u"Proxy"_s, u"Senha"_s},
                                       {u"NFe"_s, u"CSC"_s},
                                       {u"NFe"_s, u"CSRT"_s}})
        EXPECT_TRUE(ProtectedStore::isProtected(regravado.readString(secao, chave))) << chave.toStdString();
}
