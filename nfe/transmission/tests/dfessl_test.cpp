/*
 * Checks how TDFeSSL keeps, loads and drops a company certificate, and what it says when the
 * chosen back end cannot do a job. The fixture gives each of its tests an ssl whose certificate is
 * already loaded from PFX data through OpenSSL, so the effect of a setter shows in
 * CertificadoLido. Expected errors go through Mensagem, which runs a lambda and yields the text of
 * its exception. Two plain tests at the end need no fixture: one covers the XML declaration
 * helpers, the other the reading of certificate names.
 */
#include "nfe/model/dfexception.h"
#include "nfe/transmission/dadoscertificado.h"
#include "nfe/transmission/declaracaoxml.h"
#include "nfe/transmission/dfessl.h"
#include "nfe/transmission/senhaembaralhada.h"
#include "nfe/transmission/tests/certificadosteste.h"
#include "nfe/transmission/tests/mensagemexcecao.h"

#include <gtest/gtest.h>

namespace {

// The settings come before CarregarCertificado because a later change of library or password drops
// the loaded certificate again.
class DFeSSLTest : public testing::Test {
protected:
    void SetUp() override {
        ssl.SetSSLCryptLib(TSSLCryptLib::cryOpenSSL);
        ssl.SetSenha(certificados.senha);
        ssl.SetDadosPFX(certificados.pfxEmpresa);
        ssl.CarregarCertificado();
    }

    CertificadosTeste certificados;
    TDFeSSL ssl;
};

// Setting the same values again must keep the certificate loaded; a setter that did not compare
// first would force a needless reload.
TEST_F(DFeSSLTest, OnlyRealChangesOfTheCertificateSettingsUnloadIt) {
    ssl.SetSSLCryptLib(TSSLCryptLib::cryOpenSSL);
    ssl.SetSenha(certificados.senha);
    ssl.SetDadosPFX(certificados.pfxEmpresa);
    EXPECT_TRUE(ssl.CertificadoLido());
    EXPECT_EQ(ssl.Senha(), certificados.senha);

    // A different password unloads the certificate but is stored as given; no load is tried here,
    // so nothing raises.
    ssl.SetSenha(u"outra"_s);
    EXPECT_FALSE(ssl.CertificadoLido());
    EXPECT_EQ(ssl.Senha(), u"outra"_s);

    // The certificate is loaded afresh first, or the next check would pass just because it was
    // already unloaded.
    ssl.SetSenha(certificados.senha);
    ssl.CarregarCertificado();
    ssl.SetSSLCryptLib(TSSLCryptLib::cryWinCrypt);
    EXPECT_FALSE(ssl.CertificadoLido());

    // Blanks go and letters are raised, so " 1a 2b " becomes 1A2B. Setting a serial number also
    // empties the PFX data, as SetArquivoPFX does further down.
    ssl.SetNumeroSerie(u" 1a 2b "_s);
    EXPECT_EQ(ssl.NumeroSerie(), u"1A2B"_s);
    EXPECT_TRUE(ssl.DadosPFX().isEmpty());
    ssl.SetDadosPFX(certificados.pfxEmpresa);
    ssl.SetArquivoPFX(certificados.arquivoEmpresa);
    EXPECT_TRUE(ssl.DadosPFX().isEmpty());
}

TEST_F(DFeSSLTest, CertificateDateAndCnpjLoadTheCertificateWhenNeeded) {
    // Settings alone load nothing. CertDataVenc triggers the load, so CertificadoLido turns true
    // without a call to CarregarCertificado.
    TDFeSSL outro;
    outro.SetSSLCryptLib(TSSLCryptLib::cryOpenSSL);
    outro.SetSenha(certificados.senha);
    outro.SetArquivoPFX(certificados.arquivoEmpresa);
    EXPECT_FALSE(outro.CertificadoLido());
    EXPECT_EQ(outro.CertDataVenc(), QDateTime(QDate(2030, 1, 1), QTime(0, 0), Qt::UTC));
    EXPECT_TRUE(outro.CertificadoLido());
    EXPECT_EQ(outro.CertCNPJ(), u"11222333000181"_s);
}

TEST_F(DFeSSLTest, ThePasswordIsKeptScrambledAndComesBackWhole) {
    const QByteArray chave = "101502123";
    // The second password is longer than the nine-byte key, so the key has to be reused along it;
    // the empty one must come back empty.
    for (const QByteArray& senha : {QByteArray("1234"), QByteArray("S3nh@ longa com acentuação"), QByteArray()}) {
        const QByteArray embaralhada = Embaralhar(senha, chave);
        // One function both scrambles and restores, since XOR with the same key undoes itself.
        EXPECT_EQ(Embaralhar(embaralhada, chave), senha);
        // XOR of two equal bytes would give zero, which ends a C string early, so such a byte is
        // left unchanged.
        EXPECT_FALSE(embaralhada.contains('\0'));
        if (!senha.isEmpty()) {
            EXPECT_NE(embaralhada, senha);
        }
    }
    // A byte equal to its key byte stays; key byte 0 stands for the last one.
    EXPECT_EQ(Embaralhar("1", "12"), "1");
    // 'a' (0x61) against 'x' (0x78) gives 0x19, while '2' meets '2' and stays.
    EXPECT_EQ(Embaralhar("a2", "x2"), QByteArray(1, char('a' ^ 'x')) + "2");
}

TEST_F(DFeSSLTest, TheCertificateMustBeOfTheDocumentsCompany) {
    ssl.ValidarCNPJCertificado(u"11.222.333/0001-81"_s);
    ssl.ValidarCNPJCertificado(u"11222333000262"_s);  // a branch office: same root
    ssl.ValidarCNPJCertificado(u"529.982.247-25"_s);  // a CPF is not checked
    EXPECT_EQ(Mensagem([&] { ssl.ValidarCNPJCertificado(u"11444777000161"_s); }),
              u"O CNPJ do Documento é diferente do CNPJ do Certificado Digital"_s);
    // This number shares the root 11222333 with the certificate, so only its last check digit, 2
    // instead of 1, can cause the refusal.
    EXPECT_EQ(Mensagem([&] { ssl.ValidarCNPJCertificado(u"11222333000182"_s); }),
              u"Erro CNPJ Documento: CNPJ inválido."_s);
}

TEST_F(DFeSSLTest, SigningHookAndTheBackEndsThatAreNotThere) {
    // The hook receives the XML by reference. Once it changes the text, Assinar returns that text
    // without reaching the signer, which would raise here.
    ssl.AntesDeAssinar = [](QString& xml, const QString&, const QString&, const QString&, const QString&,
                            const QString&) { xml.replace(u"<NFe>"_s, u"<NFe><!--ok-->"_s); };
    EXPECT_EQ(ssl.Assinar(u"<NFe></NFe>"_s, u"NFe"_s, u"infNFe"_s), u"<NFe><!--ok--></NFe>"_s);

    // A hook that leaves the text as it is hands over to the signer.
    ssl.AntesDeAssinar = [](QString&, const QString&, const QString&, const QString&, const QString&, const QString&) {
    };
    EXPECT_EQ(Mensagem([&] { ssl.Assinar(u"<NFe></NFe>"_s, u"NFe"_s, u"infNFe"_s); }),
              u"TDFeSSLXmlSignClass.Assinar, não implementado"_s);

    // The marker text lets the later check show that a refusal by exception leaves the caller's
    // variable untouched.
    QString erro = u"antes"_s;
    EXPECT_EQ(Mensagem([&] { ssl.Validar(u"<a/>"_s, {}, erro); }), u"Arquivo de Schema não especificado"_s);
    const QString ausente = certificados.Caminho(u"nfe_v4.00.xsd"_s);
    EXPECT_EQ(Mensagem([&] { ssl.Validar(u"<a/>"_s, ausente, erro); }),
              u"Arquivo \r\n"_s + ausente + u"\r\nNão encontrado"_s);
    EXPECT_EQ(erro, u"antes"_s);
    EXPECT_EQ(Mensagem([&] { ssl.Enviar(u"<env/>"_s, u"http://127.0.0.1:1/ws"_s, u"acao"_s); }),
              u"Método \"Enviar\" não implementado em: TDFeSSLHttpClass"_s);

    // With no library chosen the base crypt class answers, and its name appears in both messages.
    TDFeSSL nenhum;
    EXPECT_EQ(Mensagem([&] { nenhum.LerCertificadosStore(); }),
              u"\"LerCertificadosStore\" não suportado em: TDFeSSLCryptClass"_s);
    EXPECT_EQ(Mensagem([&] { nenhum.CalcHash(u"abc"_s, TSSLDgst::dgstSHA1); }),
              u"\"CalcHash\" não suportado em: TDFeSSLCryptClass"_s);
}

TEST(DeclaracaoXml, AUtf8DeclarationOfTheInputIsTheOneTheSignedTextCarries) {
    const QString utf8 = u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>"_s;
    EXPECT_EQ(DeclaracaoUTF8(utf8 + u"<NFe/>"_s), utf8);
    // Another encoding counts as no declaration, because carrying it over to UTF-8 text would
    // misdeclare the bytes.
    EXPECT_EQ(DeclaracaoUTF8(u"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><NFe/>"_s), QString());
    EXPECT_EQ(DeclaracaoUTF8(u"<NFe/>"_s), QString());

    EXPECT_EQ(ComDeclaracao(u"<NFe/>"_s, utf8), utf8 + u"<NFe/>"_s);
    // An existing declaration is replaced, since a second one would make the XML malformed.
    EXPECT_EQ(ComDeclaracao(u"<?xml version=\"1.0\"?><NFe/>"_s, utf8), utf8 + u"<NFe/>"_s);
}

TEST(DadosCertificado, NameAndNumberComeFromTheSubjectAndTheAuthorityFromTheIssuer) {
    struct Caso {
        QString subject, razao, cnpj;
    };
    // The CN splits at the colon. The name is kept either way, the number only when its check
    // digits are right; without a CN both stay empty.
    const Caso casos[] = {
        {u"C=BR, O=ICP-Brasil, CN=EMPRESA LTDA:11222333000181"_s, u"EMPRESA LTDA"_s, u"11222333000181"_s},
        {u"CN=JOSE DA SILVA:52998224725, OU=PF"_s, u"JOSE DA SILVA"_s, u"52998224725"_s},
        {u"CN=EMPRESA LTDA:11222333000182"_s, u"EMPRESA LTDA"_s, QString()},  // check digit wrong
        {u"C=BR, CN=SEM NUMERO, OU=TI"_s, u"SEM NUMERO"_s, QString()},
        {u"C=BR, O=SEM CN"_s, QString(), QString()},
    };
    for (const Caso& caso : casos) {
        TDadosCertificado dados;
        dados.SetSubjectName(caso.subject);
        EXPECT_EQ(dados.RazaoSocial, caso.razao) << caso.subject.toStdString();
        EXPECT_EQ(dados.CNPJ, caso.cnpj) << caso.subject.toStdString();
    }
    TDadosCertificado dados;
    // The authority is the issuer's CN up to the comma, less a trailing RFB.
    dados.SetIssuerName(u"C=BR, O=ICP-Brasil, CN=AC SOLUTI Multipla v5 RFB, OU=x"_s);
    EXPECT_EQ(dados.Certificadora, u"AC SOLUTI Multipla v5"_s);
    dados.SetIssuerName(u"C=BR, CN=AC VALID, O=ICP"_s);
    EXPECT_EQ(dados.Certificadora, u"AC VALID"_s);

    TListaCertificados lista;
    lista.New().CNPJ = u"11222333000181"_s;
    // This entry has no CNPJ, so the filter must leave one of the two.
    lista.New();
    EXPECT_EQ(CertificadosComCNPJ(lista).size(), 1u);
}

}  // namespace
