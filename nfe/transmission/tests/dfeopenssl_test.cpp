/*
 * Checks how TDFeSSL, set to its OpenSSL implementation, loads certificates, reads their data,
 * signs, verifies and computes digests. The fixture makes test certificates and selects the
 * library and password, and each test then supplies a PFX as a file, as bytes, as both or not at
 * all. Where possible the expected values come from the openssl command line, so the class is
 * compared with an independent result instead of with itself. Failures are checked by the exact
 * text of the exception they raise.
 */
#include "nfe/model/dfexception.h"
#include "nfe/transmission/dadoscertificado.h"
#include "nfe/transmission/dfeopenssl.h"
#include "nfe/transmission/dfessl.h"
#include "nfe/transmission/tests/certificadosteste.h"
#include "nfe/transmission/tests/mensagemexcecao.h"

#include <QBuffer>
#include <QFile>
#include <gtest/gtest.h>

namespace {

class DFeOpenSSLTest : public testing::Test {
protected:
    // Sets no certificate source, which lets the failure test start from a component that has
    // none.
    void SetUp() override {
        ssl.SetSSLCryptLib(TSSLCryptLib::cryOpenSSL);
        ssl.SetSenha(certificados.senha);
    }

    CertificadosTeste certificados;
    TDFeSSL ssl;
};

TEST_F(DFeOpenSSLTest, CertificateDataFromFileAndFromDataEqualWhatOpensslPrints) {
    const QString pem = certificados.Caminho(u"empresa.pem"_s);
    const QString serial = certificados.OpenSSL({u"x509"_s, u"-in"_s, pem, u"-noout"_s, u"-serial"_s});
    // The output looks like "sha1 Fingerprint=AA:BB:CC". The comparison below keeps what follows
    // the equals sign and drops the colons, giving AABBCC.
    const QString fingerprint =
        certificados.OpenSSL({u"x509"_s, u"-in"_s, pem, u"-noout"_s, u"-fingerprint"_s, u"-sha1"_s});
    const QString fim = certificados.OpenSSL({u"x509"_s, u"-in"_s, pem, u"-noout"_s, u"-enddate"_s});
    // Confirms the expiry date of the test certificate itself, so a failure of the DataVenc check
    // below points at the parsing. openssl pads the day to two places, hence the two spaces.
    ASSERT_EQ(fim, u"notAfter=Jan  1 00:00:00 2030 GMT"_s);

    for (const bool doArquivo : {true, false}) {
        SCOPED_TRACE(doArquivo ? "file" : "data");
        // A new component for each source, so that data read from the file in the first round
        // cannot satisfy the second.
        TDFeSSL origem;
        origem.SetSSLCryptLib(TSSLCryptLib::cryOpenSSL);
        origem.SetSenha(certificados.senha);
        if (doArquivo) origem.SetArquivoPFX(certificados.arquivoEmpresa);
        else origem.SetDadosPFX(certificados.pfxEmpresa);
        origem.CarregarCertificado();

        const TDadosCertificado& dados = origem.DadosCertificado();
        EXPECT_TRUE(origem.CertificadoLido());
        EXPECT_EQ(u"serial="_s + dados.NumeroSerie, serial);
        EXPECT_EQ(dados.ThumbPrint, fingerprint.section(u'=', 1).remove(u':'));
        EXPECT_EQ(dados.DataVenc, QDateTime(QDate(2030, 1, 1), QTime(0, 0), Qt::UTC));
        // The common name is "EMPRESA TESTE LTDA:11222333000181". The part before the colon
        // becomes RazaoSocial and the digits after it become CNPJ.
        EXPECT_EQ(dados.CNPJ, u"11222333000181"_s);
        EXPECT_EQ(dados.RazaoSocial, u"EMPRESA TESTE LTDA"_s);
        EXPECT_EQ(dados.SubjectName(),
                  u"C=BR, O=ICP-Brasil, OU=Certificado PJ A1, CN=EMPRESA TESTE LTDA:11222333000181"_s);
        EXPECT_EQ(dados.Certificadora, u"AC TESTE"_s);
        // The Base64 text is one unbroken line, as toBase64 inserts no line breaks.
        EXPECT_EQ(dados.DERBase64, QString::fromLatin1(certificados.empresa.der().toBase64()));
        EXPECT_EQ(dados.Tipo, TTipoCertificado::tcDesconhecido);
        // Loading from the file leaves its bytes in DadosPFX.
        EXPECT_EQ(origem.DadosPFX(), certificados.pfxEmpresa);
    }
}

TEST_F(DFeOpenSSLTest, CnpjOrCpfComesFromTheAlternativeNameWhenTheSubjectHasNone) {
    struct Caso {
        QString altName;
        QString esperado;
    };
    // The first two rows hold the same number in different ASN.1 string types, and both must be
    // read. In the third, 01011980 is the date and the remaining eleven digits, 52998224725, are
    // the CPF. An alternative name without such an entry gives an empty value.
    const Caso casos[] = {
        {u"otherName:2.16.76.1.3.3;OCTETSTRING:11444777000161"_s, u"11444777000161"_s},
        {u"otherName:2.16.76.1.3.3;PRINTABLESTRING:11444777000161"_s, u"11444777000161"_s},
        // Holder data: birth date, then the CPF.
        {u"otherName:2.16.76.1.3.1;OCTETSTRING:0101198052998224725"_s, u"52998224725"_s},
        {u"email:fiscal@empresa.com.br"_s, QString()},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.altName.toStdString());
        // The common name has no colon and number, which forces the lookup in the alternative
        // name.
        const TestCertificate c = makeTestCertificate(
            certificados.ac, certificateFields(u"EMPRESA SEM NUMERO NO NOME"_s, u"4A1B2C3D5E6F"_s, caso.altName));
        // The same component is loaded again in each round. The last row expects an empty CNPJ, so
        // a load must clear the number found by the one before.
        ssl.SetDadosPFX(makeTestPfx(c, nullptr, certificados.senha));
        ssl.CarregarCertificado();
        EXPECT_EQ(ssl.DadosCertificado().CNPJ, caso.esperado);
        EXPECT_EQ(ssl.DadosCertificado().RazaoSocial, u"EMPRESA SEM NUMERO NO NOME"_s);
    }
}

// The steps build on each other: no source, then a serial number, then a missing file, then a real
// file with a wrong password. Changing their order changes which message appears.
TEST_F(DFeOpenSSLTest, LoadingFailuresGiveTheirMessages) {
    EXPECT_EQ(Mensagem([&] { ssl.CarregarCertificado(); }),
              u"Certificado não informado.\r\nUtilize \"ArquivoPFX\" ou \"DadosPFX\""_s);
    // A serial number alone is not a usable source here, and it has a message of its own instead
    // of the general one.
    ssl.SetNumeroSerie(u"4A1B"_s);
    EXPECT_EQ(
        Mensagem([&] { ssl.CarregarCertificado(); }),
        u"TDFeOpenSSL não suporta carga de Certificado pelo número de série.\r\nUtilize \"ArquivoPFX\" ou \"DadosPFX\""_s);

    const QString ausente = certificados.Caminho(u"ausente.pfx"_s);
    // The serial number is still set, yet the message is now about the file, so a file path is
    // considered first. DadosPFX is empty, which leaves nothing to fall back on.
    ssl.SetArquivoPFX(ausente);
    EXPECT_EQ(Mensagem([&] { ssl.CarregarCertificado(); }),
              u"Arquivo: "_s + ausente + u" não encontrado, e DadosPFX não informado"_s);

    ssl.SetArquivoPFX(certificados.arquivoEmpresa);
    ssl.SetSenha(u"errada"_s);
    EXPECT_EQ(Mensagem([&] { ssl.CarregarCertificado(); }),
              u"Erro ao ler informações do Certificado.\r\nProvavelmente a senha está errada"_s);
    // A failed load must not leave the component reporting a certificate as read.
    EXPECT_FALSE(ssl.CertificadoLido());
    EXPECT_EQ(Mensagem([&] { ssl.SelecionarCertificado(); }),
              u"\"SelecionarCertificado\" não suportado em: TDFeOpenSSL"_s);
    EXPECT_EQ(Mensagem([&] { ssl.LerCertificadosStore(); }),
              u"\"LerCertificadosStore\" não suportado em: TDFeOpenSSL"_s);
}

TEST_F(DFeOpenSSLTest, TheFileWinsOverDataAndDataServesWhenTheFileIsMissing) {
    const TestCertificate outra =
        makeTestCertificate(certificados.ac, certificateFields(u"OUTRA EMPRESA:11444777000161"_s, u"7B7B"_s));
    const QByteArray pfxOutra = makeTestPfx(outra, nullptr, certificados.senha);

    // The missing file raises no error this time because DadosPFX is filled, and serial 7B7B shows
    // that the data was used.
    ssl.SetArquivoPFX(certificados.Caminho(u"ausente.pfx"_s));
    ssl.SetDadosPFX(pfxOutra);
    ssl.CarregarCertificado();
    EXPECT_EQ(ssl.DadosCertificado().NumeroSerie, u"7B7B"_s);

    ssl.SetArquivoPFX(certificados.arquivoEmpresa);
    // Set after the file path on purpose: the file wins whichever was set last.
    ssl.SetDadosPFX(pfxOutra);
    ssl.CarregarCertificado();
    EXPECT_EQ(ssl.DadosCertificado().NumeroSerie, u"4A1B2C3D5E6F"_s);
    // Loading from the file replaced the bytes assigned just above.
    EXPECT_EQ(ssl.DadosPFX(), certificados.pfxEmpresa);
}

TEST_F(DFeOpenSSLTest, SignaturesVerifyWithOpensslAndTheReverse) {
    // CarregarCertificado is not called in this test, so signing has to load the certificate from
    // these bytes by itself.
    ssl.SetDadosPFX(certificados.pfxEmpresa);
    // The accented letters matter: the file given to openssl is UTF-8, so the signatures agree
    // only if CalcHash also works on the UTF-8 bytes of the string.
    const QString texto = u"<infNFe Id=\"NFe1\">Nota fiscal çãé</infNFe>"_s;
    const QString dados = certificados.Caminho(u"dados.txt"_s);
    writeTestFile(dados, texto.toUtf8());
    // The helper returns the output without its final newline, which is put back to end the PEM
    // file properly.
    writeTestFile(
        certificados.Caminho(u"publica.pem"_s),
        certificados.OpenSSL({u"x509"_s, u"-in"_s, certificados.Caminho(u"empresa.pem"_s), u"-noout"_s, u"-pubkey"_s})
                .toUtf8() +
            '\n');

    for (const TSSLDgst digest : {TSSLDgst::dgstSHA1, TSSLDgst::dgstSHA256}) {
        const QString nome = digest == TSSLDgst::dgstSHA1 ? u"-sha1"_s : u"-sha256"_s;
        SCOPED_TRACE(nome.toStdString());
        // The last argument asks for a signature instead of a bare digest. Signing again for the
        // Base64 check must give the same bytes, which holds because this RSA padding has no
        // random part.
        const QByteArray assinatura = ssl.CalcHash(texto, digest, TSaidaHash::shBinario, true);
        // An RSA signature is as long as the key, so 256 bytes mean 2048 bits with either digest.
        EXPECT_EQ(assinatura.size(), 256);
        writeTestFile(certificados.Caminho(u"nossa.sig"_s), assinatura);
        EXPECT_EQ(certificados.OpenSSL({u"dgst"_s, nome, u"-verify"_s, certificados.Caminho(u"publica.pem"_s),
                                        u"-signature"_s, certificados.Caminho(u"nossa.sig"_s), dados}),
                  u"Verified OK"_s);
        // The Base64 form is the same signature.
        EXPECT_EQ(ssl.CalcHash(texto, digest, TSaidaHash::shBase64, true), assinatura.toBase64());

        // The other direction: openssl signs with the private key and ValidarHash has to accept
        // the result.
        certificados.OpenSSL({u"dgst"_s, nome, u"-sign"_s, certificados.Caminho(u"empresa.key"_s), u"-out"_s,
                              certificados.Caminho(u"deles.sig"_s), dados});
        QFile deles(certificados.Caminho(u"deles.sig"_s));
        ASSERT_TRUE(deles.open(QIODevice::ReadOnly));
        const QByteArray assinaturaDeles = deles.readAll();
        EXPECT_TRUE(ssl.ValidarHash(texto, digest, assinaturaDeles, true));
        // One added character must make the same signature fail.
        EXPECT_FALSE(ssl.ValidarHash(texto + u"x"_s, digest, assinaturaDeles, true));
    }

    // Digests: hex of the bytes, and found within the expected bytes.
    const QString sha1 = certificados.OpenSSL({u"dgst"_s, u"-sha1"_s, u"-r"_s, dados}).section(u' ', 0, 0).toUpper();
    // Without the optional arguments CalcHash returns a plain digest as upper-case hex, while
    // openssl prints lower case. That is why the expected text was converted.
    EXPECT_EQ(QString::fromLatin1(ssl.CalcHash(texto, TSSLDgst::dgstSHA1)), sha1);
    // The expected value is raw bytes, not hex, and may have other bytes before the digest.
    EXPECT_TRUE(ssl.ValidarHash(texto, TSSLDgst::dgstSHA1, "prefixo" + QByteArray::fromHex(sha1.toLatin1())));
    // A SHA-256 digest has 32 bytes and cannot occur within the 20 of a SHA-1 one.
    EXPECT_FALSE(ssl.ValidarHash(texto, TSSLDgst::dgstSHA256, QByteArray::fromHex(sha1.toLatin1())));
}

TEST_F(DFeOpenSSLTest, HashInputsAndDigestsThatCannotBeUsedAreRefused) {
    QByteArray vazio;
    // An open buffer with no bytes, to tell an empty stream from a null one: the two have
    // different messages.
    QBuffer buffer(&vazio);
    buffer.open(QIODevice::ReadOnly);
    EXPECT_EQ(Mensagem([&] { ssl.CalcHash(static_cast<QIODevice*>(nullptr), TSSLDgst::dgstSHA1); }),
              u"Stream inválido"_s);
    EXPECT_EQ(Mensagem([&] { ssl.CalcHash(&buffer, TSSLDgst::dgstSHA1); }), u"Stream vazio"_s);
    EXPECT_EQ(Mensagem([&] { ssl.ValidarHash(u"abc"_s, TSSLDgst::dgstSHA1, {}); }), u"Hash vazio"_s);
    // A digest that OpenSSL cannot supply raises with its name, rather than giving an empty
    // result.
    EXPECT_EQ(Mensagem([&] { ssl.CalcHash(u"abc"_s, TSSLDgst::dgstSHA); }), u"Erro ao carregar Digest: sha"_s);
    // The legacy provider gives the old digests.
    EXPECT_EQ(ssl.CalcHash(u"abc"_s, TSSLDgst::dgstRMD160), "8EB208F7E05D987A9B044A8E98C6B087F15A0BFC");
}

TEST_F(DFeOpenSSLTest, APublicCertificateFillsTheDataWithoutCountingAsLoaded) {
    // Unlike CarregarCertificado, this method reports unusable input by returning false, so
    // callers must check the result.
    EXPECT_FALSE(ssl.CarregarCertificadoPublico({}));
    EXPECT_FALSE(ssl.CarregarCertificadoPublico(u"bm90IGEgY2VydGlmaWNhdGU="_s));
    // Takes the DER form in Base64, the same form that DERBase64 holds. No password or private key
    // is involved.
    ASSERT_TRUE(ssl.CarregarCertificadoPublico(QString::fromLatin1(certificados.empresa.der().toBase64())));
    EXPECT_EQ(ssl.DadosCertificado().NumeroSerie, u"4A1B2C3D5E6F"_s);
    EXPECT_EQ(ssl.DadosCertificado().CNPJ, u"11222333000181"_s);
}

}  // namespace
