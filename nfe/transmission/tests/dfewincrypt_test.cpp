/*
 * Checks how TDFeSSL works with an installed certificate store when the WinCrypt or CAPICOM
 * library is chosen: listing, loading by serial number, signing, exporting and picking through a
 * dialog. The fixture points CertificateStore at a folder of the test and installs three
 * certificates there. Tests then set a source on ssl (serial number, PFX file or PFX data), load
 * or list, and compare the result with the certificates the fixture made. Dialogs are answered by
 * ScriptedModals, which has to exist before the call that opens them.
 */
#include "nfe/model/dfexception.h"
#include "nfe/transmission/dadoscertificado.h"
#include "nfe/transmission/dfessl.h"
#include "nfe/transmission/dfesslcryptclass.h"
#include "nfe/transmission/frmseletorcertificado.h"
#include "nfe/transmission/tests/certificadosteste.h"
#include "platform/security/certificatestore.h"
#include "platform/testing/scriptedmodals.h"
#include "nfe/transmission/tests/mensagemexcecao.h"

#include <QFile>
#include <QTableWidget>
#include <gtest/gtest.h>
#include <openssl/x509.h>

namespace {

// The installation's store with two company certificates and an expired one
// without a CNPJ, each with a password of its own.
class StoreTest : public testing::Test {
protected:
    void SetUp() override {
        // The root is shared by CertificateStore objects, so it is set before the first one is
        // opened; the tests then work on files of their own rather than on the user's
        // certificates.
        CertificateStore::setRoot(certificados.Caminho(u"store"_s));
        CertificateStore store(u"CurrentUser"_s, u"My"_s);
        store.install(certificados.pfxEmpresa, certificados.senha);
        store.install(makeTestPfx(filial, &certificados.ac, u"filial"_s), u"filial"_s);
        store.install(makeTestPfx(pessoal, nullptr, u"pessoal"_s), u"pessoal"_s);
        ssl.SetSSLCryptLib(TSSLCryptLib::cryWinCrypt);
        ssl.ModulosPKCS11.clear();  // no card reader of the machine joins the store
    }

    CertificadosTeste certificados;
    // The CN carries no number here; the CNPJ sits in an otherName entry instead, so reading it
    // back as 11444777000161 shows that the extension is consulted too.
    TestCertificate filial =
        makeTestCertificate(certificados.ac, certificateFields(u"EMPRESA FILIAL"_s, u"5C00FF"_s,
                                                               u"otherName:2.16.76.1.3.3;OCTETSTRING:11444777000161"_s,
                                                               u"290615120000Z"_s));
    // Valid from the start of 2020 to 1 March 2021, and without a CNPJ in either place.
    TestCertificate pessoal = makeTestCertificate(
        certificados.ac,
        certificateFields(u"FULANO DE TAL"_s, u"6D01"_s, QString(), u"210301000000Z"_s, u"200101000000Z"_s));
    TDFeSSL ssl;
};

// The PFX file the settings name is listed with the store (once); one that
// does not open is left to the loading, which names it.
TEST_F(StoreTest, TheChosenPfxFileIsListedWithTheStore) {
    const QString arquivo = certificados.Caminho(u"filial.pfx"_s);
    QFile pfx(arquivo);
    ASSERT_TRUE(pfx.open(QIODevice::WriteOnly));
    pfx.write(makeTestPfx(filial, &certificados.ac, u"filial"_s));
    pfx.close();
    // An empty store makes the count depend on the PFX file alone.
    CertificateStore::setRoot(certificados.Caminho(u"vazia"_s));
    // The right password lists the one certificate of the file; a wrong one lists nothing and
    // raises nothing.
    const struct {
        const char* senha;
        int listados;
    } casos[] = {{"filial", 1}, {"errada", 0}};
    for (const auto& c : casos) {
        ssl.SetArquivoPFX(arquivo);
        ssl.SetSenha(QString::fromLatin1(c.senha));
        ssl.LerCertificadosStore();
        ASSERT_EQ(ssl.GetListaCertificados().Count(), c.listados) << c.senha;
        if (c.listados) {
            EXPECT_EQ(ssl.GetListaCertificados().GetItem(0).NumeroSerie, u"5C00FF"_s);
        }
    }
}

TEST_F(StoreTest, ListsTheInstalledCertificatesAndTheCompanyScreenSeesOnlyThoseWithCnpj) {
    ssl.LerCertificadosStore();
    const TListaCertificados& lista = ssl.GetListaCertificados();
    ASSERT_EQ(lista.Count(), 3);
    QMap<QString, const TDadosCertificado*> porSerie;
    // Items are looked up by serial number, so the test does not depend on the order in which the
    // store lists them. The map points into the list and is not used after the list is read again
    // below.
    for (int i = 0; i < lista.Count(); ++i) porSerie[lista.GetItem(i).NumeroSerie] = &lista.GetItem(i);

    const TDadosCertificado* empresa = porSerie.value(u"4A1B2C3D5E6F"_s);
    ASSERT_TRUE(empresa);
    EXPECT_EQ(empresa->RazaoSocial, u"EMPRESA TESTE LTDA"_s);
    EXPECT_EQ(empresa->CNPJ, u"11222333000181"_s);
    EXPECT_EQ(empresa->Certificadora, u"AC TESTE"_s);
    EXPECT_EQ(empresa->DataVenc, QDateTime(QDate(2030, 1, 1), QTime(0, 0), Qt::UTC));
    // QDateTime compares the instant, so the line above would also pass for a UTC value; this one
    // pins down that the date is kept in local time.
    EXPECT_EQ(empresa->DataVenc.timeSpec(), Qt::LocalTime);
    // The store's PFX files hold software keys; a token's certificates are A3.
    EXPECT_EQ(empresa->Tipo, TTipoCertificado::tcA1);

    const TDadosCertificado* filialLida = porSerie.value(u"5C00FF"_s);
    ASSERT_TRUE(filialLida);
    EXPECT_EQ(filialLida->RazaoSocial, u"EMPRESA FILIAL"_s);
    EXPECT_EQ(filialLida->CNPJ, u"11444777000161"_s);
    // The field 290615120000Z reads as year 29, month 06, day 15, 12:00 UTC.
    EXPECT_EQ(filialLida->DataVenc, QDateTime(QDate(2029, 6, 15), QTime(12, 0), Qt::UTC));
    const TDadosCertificado* vencido = porSerie.value(u"6D01"_s);
    ASSERT_TRUE(vencido);
    EXPECT_TRUE(vencido->CNPJ.isEmpty());
    EXPECT_EQ(vencido->DataVenc, QDateTime(QDate(2021, 3, 1), QTime(0, 0), Qt::UTC));

    QStringList daEmpresa;
    for (const TDadosCertificado* c : CertificadosComCNPJ(lista)) daEmpresa << c->NumeroSerie;
    // Sorted because the order of the store is not part of what is promised.
    daEmpresa.sort();
    EXPECT_EQ(daEmpresa, (QStringList{u"4A1B2C3D5E6F"_s, u"5C00FF"_s}));

    // The smart-card location lists tokens only (none here); the machine's store is another one.
    ssl.StoreLocation = TSSLStoreLocation::slSmartCard;
    ssl.LerCertificadosStore();
    EXPECT_EQ(ssl.GetListaCertificados().Count(), 0);
    ssl.StoreLocation = TSSLStoreLocation::slLocalMachine;
    ssl.LerCertificadosStore();
    EXPECT_EQ(ssl.GetListaCertificados().Count(), 0);
}

TEST_F(StoreTest, LoadsByTheSerialNumberWithThePasswordTheStoreKeeps) {
    // The serial number is normalised to 5C00FF before the search. No password is set on ssl: the
    // one given at installation opens the key.
    ssl.SetNumeroSerie(u"5c 00 ff"_s);
    ssl.CarregarCertificado();
    EXPECT_TRUE(ssl.CertificadoLido());
    EXPECT_EQ(ssl.DadosCertificado().RazaoSocial, u"EMPRESA FILIAL"_s);
    EXPECT_EQ(ssl.DadosCertificado().Tipo, TTipoCertificado::tcA1);
    // X509_cmp gives 0 for equal certificates, so this compares the whole certificate and not just
    // its name.
    EXPECT_EQ(X509_cmp(ssl.CertContextWinApi(), filial.certificate.get()), 0);
    // Signing works with the store's key.
    const QByteArray assinatura = ssl.CalcHash(u"abc"_s, TSSLDgst::dgstSHA256, TSaidaHash::shBinario, true);
    // The final true selects signing in CalcHash and checking a signature in ValidarHash, so both
    // halves of the key pair take part.
    EXPECT_TRUE(ssl.ValidarHash(u"abc"_s, TSSLDgst::dgstSHA256, assinatura, true));
    EXPECT_EQ(Mensagem([&] { ssl.CalcHash(u"abc"_s, TSSLDgst::dgstRMD160); }),
              u"Digest dgstRMD160 não suportado em TDFeWinCrypt"_s);

    // A well-formed number that is not in the store is reported with its value, while an empty one
    // counts as no source at all and gives the general message.
    ssl.SetNumeroSerie(u"ABCDEF"_s);
    EXPECT_EQ(Mensagem([&] { ssl.CarregarCertificado(); }), u"Certificado \"ABCDEF\" não encontrado!"_s);
    ssl.SetNumeroSerie({});
    EXPECT_EQ(Mensagem([&] { ssl.CarregarCertificado(); }),
              u"DadosPFX, ArquivoPFX ou NumeroSerie não especificados !"_s);
}

TEST_F(StoreTest, PfxDataWinsOverTheSerialNumberAndItsFailuresGiveTheirMessages) {
    // The serial number has to be set first, because setting it empties the PFX data; the other
    // way round, the store's certificate would be loaded.
    ssl.SetNumeroSerie(u"5C00FF"_s);
    ssl.SetDadosPFX(certificados.pfxEmpresa);
    ssl.SetSenha(u"errada"_s);
    EXPECT_EQ(Mensagem([&] { ssl.CarregarCertificado(); }),
              u"PFXDataToCertContextWinApi: Senha informada está errada"_s);
    // Only the password is corrected. The certificate loaded is the one from the data, although
    // the serial number named the other company.
    ssl.SetSenha(certificados.senha);
    ssl.CarregarCertificado();
    EXPECT_EQ(ssl.DadosCertificado().NumeroSerie, u"4A1B2C3D5E6F"_s);
    // The store open now is the one of the data: the certificate and its AC.
    ssl.LerCertificadosStore();
    EXPECT_EQ(ssl.GetListaCertificados().Count(), 2);

    // Bytes that are no PFX and a PFX without its key give different messages, so the user can
    // tell a broken file from an incomplete one.
    ssl.SetDadosPFX("not a pfx");
    EXPECT_EQ(Mensagem([&] { ssl.CarregarCertificado(); }),
              u"PFXDataToCertContextWinApi: DadosPFX informado não são válidos"_s);
    // The password is the right one here, so the missing private key, left out by the final false,
    // is the only possible cause.
    ssl.SetDadosPFX(makeTestPfx(filial, nullptr, certificados.senha, false));
    EXPECT_EQ(Mensagem([&] { ssl.CarregarCertificado(); }),
              u"PFXDataToCertContextWinApi: Falha ao localizar o Certificado com a Chave Privada."_s);
    // The data is cleared so that the file becomes the source; a missing file is then reported
    // with its full path.
    ssl.SetDadosPFX({});
    const QString ausente = certificados.Caminho(u"ausente.pfx"_s);
    ssl.SetArquivoPFX(ausente);
    EXPECT_EQ(Mensagem([&] { ssl.CarregarCertificado(); }), u"Arquivo: "_s + ausente + u" não encontrado"_s);
}

TEST_F(StoreTest, ExportsTheLoadedCertificateWithKeyAndChain) {
    ssl.SetNumeroSerie(u"4A1B2C3D5E6F"_s);
    // This is not the password the certificate was installed with. It protects the exported PFX,
    // as reading that back below shows.
    ssl.SetSenha(u"exportada"_s);
    Pkcs12Bundle exportado;
    // ObterDadosPFX is called without a load before it, so it has to bring in the chosen
    // certificate by itself.
    ASSERT_EQ(Pkcs12Bundle::read(ssl.SSLCryptClass().ObterDadosPFX(), u"exportada"_s, exportado),
              Pkcs12Bundle::ReadResult::Ok);
    EXPECT_NE(exportado.key(), nullptr);
    EXPECT_EQ(X509_cmp(exportado.certificate(), certificados.empresa.certificate.get()), 0);
    // The chain holds the issuing authority only; the company certificate is returned apart from
    // it.
    ASSERT_EQ(exportado.chain().size(), 1u);
    EXPECT_EQ(X509_cmp(exportado.chain().front(), certificados.ac.certificate.get()), 0);

    // A certificate installed without its key cannot be exported.
    CertificateStore(u"CurrentUser"_s, u"My"_s).install(makeTestPfx(pessoal, nullptr, u"x"_s, false), u"x"_s);
    // The same certificate was installed with its key in SetUp, and the keyless installation above
    // now decides what is found under 6D01.
    ssl.SetNumeroSerie(u"6D01"_s);
    try {
        ssl.SSLCryptClass().ObterDadosPFX();
        FAIL() << "exported without a key";
    } catch (const EZEDuDFeExceptionNoPrivateKey& e) {
        EXPECT_EQ(e.Message(), u"Certificado não permite Exportar Chave Privada."_s);
    }
}

TEST_F(StoreTest, ThePickerChoosesACertificateByItsSerialNumber) {
    // The step runs while the dialog is open inside SelecionarCertificado, so its checks see the
    // filled grid before a row is chosen.
    ScriptedModals modais{modalStep<TfrmSeletorCertificado>([](TfrmSeletorCertificado& f) {
        EXPECT_EQ(f.windowTitle(), u"Selecione um Certificado"_s);
        EXPECT_EQ(f.grade()->rowCount(), 3);
        EXPECT_TRUE(f.EscolherNumeroSerie(u"5C00FF"_s));
    })};
    // Choosing does three things at once: it returns the serial number, stores it in the settings
    // and loads the certificate.
    EXPECT_EQ(ssl.SelecionarCertificado(), u"5C00FF"_s);
    EXPECT_EQ(ssl.NumeroSerie(), u"5C00FF"_s);
    EXPECT_TRUE(ssl.CertificadoLido());
    EXPECT_EQ(ssl.CertCNPJ(), u"11444777000161"_s);

    // A cancelled dialog returns an empty string and leaves the previous choice in place.
    ScriptedModals cancelado{
        modalStep<TfrmSeletorCertificado>([](TfrmSeletorCertificado& f) { f.setModalResult(mrCancel); })};
    EXPECT_EQ(ssl.SelecionarCertificado(), QString());
    EXPECT_EQ(ssl.NumeroSerie(), u"5C00FF"_s);
}

TEST_F(StoreTest, CapicomTakesTheStoreOrAFileButNotData) {
    // The library is chosen first and the data after it; the refusal comes at the load and not in
    // the setter.
    ssl.SetSSLCryptLib(TSSLCryptLib::cryCapicom);
    ssl.SetSenha(certificados.senha);
    ssl.SetDadosPFX(certificados.pfxEmpresa);
    EXPECT_EQ(
        Mensagem([&] { ssl.CarregarCertificado(); }),
        u"TDFeCapicom não suporta carga de Certificado por DadosPFX.\r\nUtilize \"NumeroSerie\" ou \"ArquivoPFX\""_s);
    EXPECT_FALSE(ssl.CertificadoLido());

    // Setting a file replaces the refused data, so the same object can load without being reset.
    ssl.SetArquivoPFX(certificados.arquivoEmpresa);
    ssl.CarregarCertificado();
    EXPECT_EQ(ssl.DadosCertificado().NumeroSerie, u"4A1B2C3D5E6F"_s);
    EXPECT_EQ(ssl.DadosCertificado().Tipo, TTipoCertificado::tcA1);

    // Cancelling CAPICOM's picker keeps what was loaded.
    ScriptedModals cancelado{modalStep<TfrmSeletorCertificado>([](TfrmSeletorCertificado& f) {
        EXPECT_EQ(f.windowTitle(), u"Certificado(s) Digital(is) disponível(is)"_s);
        f.setModalResult(mrCancel);
    })};
    EXPECT_EQ(ssl.SelecionarCertificado(), QString());
    EXPECT_TRUE(ssl.CertificadoLido());
    EXPECT_EQ(ssl.DadosCertificado().NumeroSerie, u"4A1B2C3D5E6F"_s);

    // 6D01 has expired and has no CNPJ, yet it can be chosen: this picker does not hold back such
    // certificates.
    ScriptedModals escolhido{modalStep<TfrmSeletorCertificado>(
        [](TfrmSeletorCertificado& f) { EXPECT_TRUE(f.EscolherNumeroSerie(u"6D01"_s)); })};
    EXPECT_EQ(ssl.SelecionarCertificado(), u"6D01"_s);
    EXPECT_EQ(ssl.DadosCertificado().RazaoSocial, u"FULANO DE TAL"_s);
}

}  // namespace
