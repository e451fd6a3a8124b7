/*
 * Exercises the helpers for fiscal documents: access keys, check digits of import and export
 * numbers, municipality lookup, the CSRT hash and signature text. Modulo11 links many cases: the
 * expected numbers are completed with it, and its own results are pinned separately against known
 * values. Year-bound numbers are built from the shop clock's current year, so they stay valid as
 * time passes. Files and the openssl process are used where a result needs outside data or an
 * independent calculation.
 */
#include "nfe/model/dfeutil.h"
#include "nfe/model/dfexception.h"
#include "nfe/model/fiscalchecks.h"
#include "nfe/model/tests/qtprinters.h"
#include "platform/clock/shopclock.h"

#include <QDate>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

QString ano(int deslocamento) {
    // Two-digit year relative to the current one: in 2026 an offset of 3 gives "29". The remainder
    // and the padding keep two digits across a century, so 2099 plus 1 gives "00".
    return QString::number((shopToday().year() + deslocamento) % 100).rightJustified(2, u'0');
}

// Appends the modulo-11 digit (weights 2 to 9) of the text.
QString comDigito(const QString& corpo) { return corpo + QString::number(Modulo11(corpo)); }

TEST(DFeUtil, AccessKeyOfTheExample) {
    // The 44 digits are state 35, year and month 2603, the 14-digit CNPJ without punctuation,
    // model 55, series 001, number 000000123, emission type 1, code 12345678 and the check digit
    // 2.
    const QString chave = GerarChaveAcesso(35, QDateTime(QDate(2026, 3, 15), QTime(10, 0)), "12.345.678/0001-95", 1,
                                           123, 1, 12345678, 55);
    EXPECT_EQ(chave, u"35260312345678000195550010000001231123456782");
    EXPECT_TRUE(ValidarChave(chave));
    // Position 35 is where the eight-digit code starts. A code of -5 gives zeros there, unlike 0
    // and -1, which a later test expects to give a valid code.
    EXPECT_EQ(GerarChaveAcesso(35, QDateTime(QDate(2026, 3, 15), QTime()), "12345678000195", 1, 123, 1, -5).mid(35, 8),
              u"00000000");
    // A 15-digit document keeps its first 14 digits.
    EXPECT_EQ(GerarChaveAcesso(35, QDateTime(QDate(2026, 3, 15), QTime()), "123456780001959", 1, 1, 1, 5).mid(6, 14),
              u"12345678000195");
}

TEST(DFeUtil, RandomCodesAreNeverForbidden) {
    for (int numero = 0; numero < 20000; ++numero) {
        const int codigo = GerarCodigoDFe(numero);
        ASSERT_TRUE(ValidarCodigoDFe(codigo, numero)) << codigo;
        ASSERT_GE(codigo, 0);
        // The code fills eight digits of the key; the upper bound also leaves out 99999999.
        ASSERT_LE(codigo, 99'999'998);
    }
    for (int codigo : {0, -1}) {
        const QString chave =
            GerarChaveAcesso(35, QDateTime(QDate(2026, 3, 15), QTime()), "12345678000195", 1, 7, 1, codigo);
        const qint64 gerado = chave.mid(35, 8).toLongLong();
        EXPECT_TRUE(ValidarCodigoDFe(gerado, 7)) << chave.toStdString();
    }
}

TEST(DFeUtil, KeyDisplayForm) {
    // Non-digits are dropped before grouping by four, and a shorter last group gets no trailing
    // space.
    EXPECT_EQ(FormatarChaveAcesso(u"3526.0312-3456"), u"3526 0312 3456");
    EXPECT_EQ(FormatarChaveAcesso(u"35260312345678000195550010000001231123456782"),
              u"3526 0312 3456 7800 0195 5500 1000 0001 2311 2345 6782");
    EXPECT_EQ(FormatarChaveAcesso(u"123456"), u"1234 56");
}

TEST(DFeUtil, ImportAndExportNumbers) {
    // Two lengths are accepted: first digit, year, eight digits and check digit make 12, and the
    // form with seven digits makes 11. comDigito supplies a right check digit even in the refused
    // cases, so the refusal must come from the marked reason.
    EXPECT_TRUE(ValidaDIDSI(comDigito(u"2"_s + ano(0) + u"12345678"_s)));
    EXPECT_TRUE(ValidaDIDSI(comDigito(u"4"_s + ano(-1) + u"1234567"_s)));
    EXPECT_FALSE(ValidaDIDSI(comDigito(u"3"_s + ano(0) + u"12345678"_s)));  // first digit 3
    EXPECT_FALSE(ValidaDIDSI(comDigito(u"2"_s + ano(0) + u"123456789"_s)));  // 13 digits
    EXPECT_FALSE(ValidaDIDSI(comDigito(u"2"_s + ano(3) + u"12345678"_s)));  // year too far
    const QString di = comDigito(u"2"_s + ano(0) + u"12345678"_s);
    // Adding one modulo 10 always changes the last digit, turning 9 into 0, so the check digit is
    // surely wrong.
    EXPECT_FALSE(ValidaDIDSI(di.left(11) + QString::number((di.back().digitValue() + 1) % 10)));

    EXPECT_TRUE(ValidaNumeroDI(ano(1) + u"1234567890"_s));
    EXPECT_FALSE(ValidaNumeroDI(ano(0) + u"123456789"_s));
    // Has the right length of 12 but contains a dash, so counting characters is not enough.
    EXPECT_FALSE(ValidaNumeroDI(ano(0) + u"12345678-0"_s));

    EXPECT_TRUE(ValidaRE(ano(0) + u"1234567001"_s));
    EXPECT_FALSE(ValidaRE(ano(0) + u"1234567000"_s));  // sequence 000

    // Year, six digits and check digit make nine. Two years ahead is accepted and three is
    // refused.
    const QString drawback = comDigito(ano(2) + u"123456"_s);
    EXPECT_TRUE(ValidaDrawback(drawback));
    EXPECT_TRUE(ValidaDrawback(u"20"_s + drawback));  // 11 digits: the last nine count
    EXPECT_FALSE(ValidaDrawback(comDigito(ano(3) + u"123456"_s)));

    QString recopi = u"123456789012345678"_s;
    // The second check digit is calculated over 19 digits, the first one included, so the two
    // steps cannot be swapped.
    recopi += QString::number(Modulo11(recopi, 1, 18));
    recopi += QString::number(Modulo11(recopi, 1, 19));
    EXPECT_TRUE(ValidaRECOPI(recopi));
    EXPECT_FALSE(ValidaRECOPI(recopi.left(19) + QString::number((recopi.back().digitValue() + 1) % 10)));

    EXPECT_TRUE(ValidaNVE(u"AB1234"_s));
    EXPECT_FALSE(ValidaNVE(u"A12345"_s));
    EXPECT_FALSE(ValidaNVE(u"AB123"_s));
}

TEST(DFeUtil, Modulo11Weights) {
    EXPECT_EQ(Modulo11(u"3526031234567800019555001000000123112345678"), 2);
    // A sum of 0 leaves 11 - 0 = 11, which is no single digit and is given as 0.
    EXPECT_EQ(Modulo11(u"0"), 0);
    EXPECT_EQ(Modulo11(u"1"), 9);  // 1*2 = 2, 11 - 2
    EXPECT_EQ(Modulo11(u"1x"), Modulo11(u"10"));  // a non-digit counts as 0
}

TEST(DFeUtil, MunicipalityFiles) {
    QTemporaryDir dir;
    QFile arquivo(dir.filePath("MunIBGE-UF35.txt"));
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
    // The lines cover distinct cases: a code without a name, two spellings for one code, and a
    // code that is not a number. The name lookup returns "SAO PAULO", the first spelling that is
    // not empty.
    arquivo.write("3500105 ADAMANTINA\r\n3550308\r\n3550308 SAO PAULO\r\n3550308 São Paulo\r\nABCDEFG BOGUS\r\n");
    arquivo.close();
    EXPECT_EQ(ObterNomeMunicipio("SP", 3550308, dir.path()), u"SAO PAULO");  // an empty rest goes on
    EXPECT_EQ(ObterNomeMunicipio("SP", 1234567, dir.path()), u"");
    EXPECT_EQ(ObterNomeMunicipio("RJ", 3550308, dir.path()), u"");  // no file
    EXPECT_EQ(ObterCodigoMunicipio("SÃO PAULO", "SP", dir.path() + u'/'), 3550308);
    EXPECT_EQ(ObterCodigoMunicipio("Adamantina", "SP", dir.path()), 3500105);
    EXPECT_EQ(ObterCodigoMunicipio("Nada", "SP", dir.path()), 0);
    EXPECT_EQ(ObterCodigoMunicipio("SAO PAULO", "RJ", dir.path()), 0);
    // Throws because the name matches and its code "ABCDEFG" is not a number. The search for
    // "Nada" returned 0 with the same line in the file, so codes of other lines are not converted.
    EXPECT_ANY_THROW(ObterCodigoMunicipio("BOGUS", "SP", dir.path()));
}

TEST(DFeUtil, HashCsrtMatchesOpenssl) {
    const QString openssl = QStandardPaths::findExecutable("openssl");
    if (openssl.isEmpty()) GTEST_SKIP() << "openssl not installed";
    const QString csrt = u"G8063VRTNDMO886SFNK5LDUDEI24XJ22YIPO"_s;
    const QString chave = u"41180678393592000146558900000006041028190697"_s;
    QProcess processo;
    // The shell is needed for the pipe, and -binary passes the raw digest on, so base64 encodes 20
    // bytes and not their hex text.
    processo.start("sh", {"-c", openssl + " dgst -sha1 -binary | base64"});
    processo.write((csrt + chave).toUtf8());
    // openssl reads to the end of its input; without closing the channel the wait would run into
    // its timeout.
    processo.closeWriteChannel();
    ASSERT_TRUE(processo.waitForFinished(10000));
    const QString esperado = QString::fromLatin1(processo.readAllStandardOutput()).trimmed();
    EXPECT_EQ(CalcularHashCSRT(csrt, chave), esperado);
    // 20 bytes of SHA-1 take 28 base64 characters, padding included.
    EXPECT_EQ(CalcularHashCSRT(csrt, chave).size(), 28);
}

TEST(DFeUtil, SignatureTemplateAndHelpers) {
    // The whole text is compared because the signing step fills in this template: the digest,
    // signature and certificate elements must be present and empty. The id becomes a reference
    // with "#" in front.
    EXPECT_EQ(MontarSignatureElement("NFe35", true),
              u"<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\"><SignedInfo>"
              u"<CanonicalizationMethod Algorithm=\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315\" />"
              u"<SignatureMethod Algorithm=\"http://www.w3.org/2000/09/xmldsig#rsa-sha1\" />"
              u"<Reference URI=\"#NFe35\"><Transforms>"
              u"<Transform Algorithm=\"http://www.w3.org/2000/09/xmldsig#enveloped-signature\" />"
              u"<Transform Algorithm=\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315\" /></Transforms>"
              u"<DigestMethod Algorithm=\"http://www.w3.org/2000/09/xmldsig#sha1\" /><DigestValue></DigestValue>"
              u"</Reference></SignedInfo><SignatureValue></SignatureValue><KeyInfo><X509Data><X509Certificate>"
              u"</X509Certificate></X509Data></KeyInfo></Signature>"_s);
    // An empty id gives an empty URI without "#", and false leaves KeyInfo empty. The extra
    // attribute is inserted as given, so the caller supplies its leading space.
    const QString sha256 = MontarSignatureElement("", false, " Id=\"S1\"", TSSLDgst::dgstSHA256);
    EXPECT_TRUE(sha256.startsWith(u"<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\" Id=\"S1\">"));
    EXPECT_TRUE(sha256.contains(u"<Reference URI=\"\">"));
    EXPECT_TRUE(sha256.contains(u"xmldsig-more#rsa-sha256\" />"));
    EXPECT_TRUE(sha256.contains(u"xmlenc#sha256\" />"));
    EXPECT_TRUE(sha256.contains(u"<KeyInfo></KeyInfo>"));
    EXPECT_TRUE(MontarSignatureElement("", false, "", TSSLDgst::dgstSHA512).contains(u"xmlenc#sha512"));

    EXPECT_TRUE(XmlEstaAssinado(u"<NFe><SIGNATURE/></NFe>"_s));
    EXPECT_FALSE(XmlEstaAssinado(u"<NFe/>"_s));
    EXPECT_EQ(ExtraiURI(u"<infNFe versao=\"4.00\" Id=\"NFe35\">"_s), u"NFe35");
    EXPECT_EQ(ExtraiURI(u"<infEvento id=\"ID1\">"_s, u"id"_s), u"ID1");
    // A missing attribute gives an empty text, whereas one without proper quotes raises, so
    // callers must handle both outcomes.
    EXPECT_EQ(ExtraiURI(u"<infNFe versao=\"4.00\">"_s), u"");
    EXPECT_THROW(ExtraiURI(u"<a Id=x>"_s), EZEDuDFeException);
    try {
        ExtraiURI(u"<a Id=\"x>"_s);
        FAIL();
    } catch (const EZEDuDFeException& e) {
        EXPECT_EQ(e.Message(), u"Não encontrei inicio do URI: aspas final");
    }
}

}  // namespace
