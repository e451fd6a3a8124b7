/*
 * Exercises the NF-e component through its public calls, with no certificate or network set up.
 * The tests cover the batch limits that stop a send, the status and version rules, the change
 * event, the contingency number and the NFC-e addresses. Most expected texts are written out
 * literally, while digests, the zone offset and the check digit are worked out again in the test.
 * Each test builds its own component, so settings do not pass from one to the next; within a test,
 * order matters, since later steps reuse changed settings.
 */
#include "nfe/model/datetimeutils.h"
#include "nfe/model/dfexception.h"
#include "nfe/model/nfe.h"
#include "nfe/model/tests/nfewfixture.h"
#include "nfe/transmission/arquivosconf.h"
#include "nfe/transmission/configuracoes.h"
#include "nfe/transmission/geralconf.h"
#include "nfe/transmission/notafiscal.h"
#include "nfe/transmission/notasfiscais.h"
#include "nfe/transmission/webservicesconf.h"
#include "nfe/transmission/zedunfe.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// An empty result means that Enviar raised nothing. Only EZEDuDFeException is turned into text; an
// exception of another type goes on to the test framework and fails the test.
QString ErroEnviar(TZEDuNFe& componente) {
    try {
        componente.Enviar(0);
    } catch (const EZEDuDFeException& erro) {
        return erro.Message();
    }
    return {};
}

}  // namespace

// The two calls hit the two ends of the count check: no notes at all, then 51, one above the limit
// of 50. The notes are blank, so the messages also show that the count is checked before the
// content of a note matters. Each failure is both raised and logged once, hence two log lines.
TEST(ZEDuNFeTest, BatchLimitsRaiseBeforeSigning) {
    TZEDuNFe componente;
    QStringList logs;
    componente.OnGerarLog = [&](const QString& linha, bool&) { logs << linha; };
    EXPECT_EQ(ErroEnviar(componente), u"ERRO: Nenhuma NF-e adicionada ao Lote"_s);
    for (int i = 0; i < 51; ++i) componente.NotasFiscais().Add();
    EXPECT_EQ(ErroEnviar(componente),
              u"ERRO: Conjunto de NF-e transmitidas (máximo de 50 NF-e) excedido. Quantidade atual: 51"_s);
    EXPECT_EQ(logs.size(), 2);
    EXPECT_TRUE(logs.front().startsWith(u"ERRO: "_s));
}

// The same six codes count as confirmed and as processed, so denials such as 110 and 301 are
// confirmed here too. Cancellation is a separate group: 101, 151 and 155 are cancelled and not
// confirmed.
TEST(ZEDuNFeTest, StatusValues) {
    for (int cStat : {100, 110, 150, 301, 302, 303}) {
        EXPECT_TRUE(TZEDuNFe::StatusConfirmado(cStat)) << cStat;
        EXPECT_TRUE(TZEDuNFe::StatusProcessado(cStat)) << cStat;
        EXPECT_FALSE(TZEDuNFe::StatusCancelado(cStat)) << cStat;
    }
    for (int cStat : {0, 101, 104, 105, 151, 155, 539}) EXPECT_FALSE(TZEDuNFe::StatusConfirmado(cStat)) << cStat;
    for (int cStat : {101, 151, 155}) EXPECT_TRUE(TZEDuNFe::StatusCancelado(cStat)) << cStat;
    EXPECT_FALSE(TZEDuNFe::StatusCancelado(100));
}

// The table isolates one exception: in 3.10 an NFC-e of state 13 gives false, while an NF-e of the
// same state, an NFC-e of state 35, and an NFC-e of state 13 in 4.00 give true. Both models give
// false in 3.00.
TEST(ZEDuNFeTest, UsaAutorizacao) {
    struct Caso {
        TdfVersaoDF versao;
        TdfModeloDF modelo;
        int cUF;
        bool esperado;
    } casos[] = {
        {TdfVersaoDF::ve310, TdfModeloDF::moNFCe, 13, false}, {TdfVersaoDF::ve310, TdfModeloDF::moNFe, 13, true},
        {TdfVersaoDF::ve310, TdfModeloDF::moNFCe, 35, true},  {TdfVersaoDF::ve400, TdfModeloDF::moNFCe, 13, true},
        {TdfVersaoDF::ve300, TdfModeloDF::moNFe, 35, false},  {TdfVersaoDF::ve300, TdfModeloDF::moNFCe, 35, false},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(TZEDuNFe::UsaAutorizacao(c.versao, c.modelo, c.cUF), c.esperado)
            << int(c.versao) << ' ' << int(c.modelo) << ' ' << c.cUF;
}

TEST(ZEDuNFeTest, StatusChangeFiresOnlyOnChange) {
    TZEDuNFe componente;
    int disparos = 0;
    componente.OnStatusChange = [&](TZEDuDFe& origem) {
        EXPECT_EQ(&origem, &componente);
        ++disparos;
    };
    // A new component is already idle, so this call fires nothing. The next one changes the state,
    // the repeated one does not, and the return to idle does, which makes two.
    componente.SetStatus(TStatusNFe::stOcioso);
    componente.SetStatus(TStatusNFe::stConsulta);
    componente.SetStatus(TStatusNFe::stConsulta);
    componente.SetStatus(TStatusNFe::stOcioso);
    EXPECT_EQ(disparos, 2);
}

TEST(ZEDuNFeTest, ContingencyData) {
    TNFe nfe;
    nfewfixture::preencherNotaCompleta(nfe);
    nfe.ide.tpEmis = TdfTipoEmissao::teFSDA;
    nfe.total.ICMSTot.vNF = *Currency::parsePlain(u"1234.56");
    // Exit note to Rio de Janeiro: the recipient's state, form 5, ICMS without ST, day 05.
    const QString saida = TZEDuNFe::DadosContingencia(nfe);
    // This must stop the test on failure, because the check digit loop below indexes the first 35
    // characters.
    ASSERT_EQ(saida.size(), 36);
    // The parts are 2 + 1 + 14 + 14 + 2 + 2 = 35 digits. The total goes in as cents without a
    // separator, so 1234.56 becomes 123456 padded with zeros to fourteen places, and the
    // eleven-digit recipient number is padded the same way.
    EXPECT_EQ(saida.left(35), u"33"_s + u"5"_s + u"00012345678909"_s + u"00000000123456"_s + u"12"_s + u"05"_s);

    // Entry note from abroad: "99" and fourteen zeros; a normal emission is form 0.
    nfe.ide.tpNF = TdfTipoNFe::tnEntrada;
    nfe.ide.tpEmis = TdfTipoEmissao::teNormal;
    nfe.dest.enderDest.UF = u"EX"_s;
    const QString entrada = TZEDuNFe::DadosContingencia(nfe);
    EXPECT_EQ(entrada.left(17), u"990"_s + QString(14, u'0'));

    // Weighted check digit: 11 - sum mod 11, 0 for remainders 0 and 1.
    const QString pesos = u"43298765432987654329876543298765432"_s;
    int soma = 0;
    for (int i = 0; i < 35; ++i) soma += saida[i].digitValue() * pesos[i].digitValue();
    const int digito = soma % 11 <= 1 ? 0 : 11 - soma % 11;
    EXPECT_EQ(saida.right(1), QString::number(digito));
}

TEST(ZEDuNFeTest, QrCodeVersionAndEventSchemas) {
    // The layout version overrides the configured QR code version: 4.00 raises an unset version to
    // 1.00 and keeps 2.00, while 3.10 turns even 2.00 back into veqr000.
    EXPECT_EQ(TZEDuNFe::VersaoQRCodeEfetiva(TdfVersaoQrCode::veqr000, TdfVersaoDF::ve400), TdfVersaoQrCode::veqr100);
    EXPECT_EQ(TZEDuNFe::VersaoQRCodeEfetiva(TdfVersaoQrCode::veqr200, TdfVersaoDF::ve400), TdfVersaoQrCode::veqr200);
    EXPECT_EQ(TZEDuNFe::VersaoQRCodeEfetiva(TdfVersaoQrCode::veqr200, TdfVersaoDF::ve310), TdfVersaoQrCode::veqr000);

    TZEDuNFe componente;
    componente.Configuracoes().Arquivos().SetPathSchemas(u"/esquemas"_s);
    // A second argument of 0 gives an empty path, while 1 becomes "1.00" in the schema's file name
    // under the configured folder.
    EXPECT_EQ(componente.ArquivoSchemaEvento(TSchemaNFe::schEnvEPEC, 0), QString());
    EXPECT_EQ(componente.ArquivoSchemaEvento(TSchemaNFe::schEnvEPEC, 1),
              u"/esquemas/"_s + SchemaEventoToStr(TSchemaNFe::schEnvEPEC) + u"NFe_v1.00.xsd"_s);
}

TEST(ZEDuNFeTest, NfceConsultationAddressFromTheServicesTable) {
    TZEDuNFe componente;
    // Filling Params directly stands in for CarregarParams. The section name is built from the
    // state and the environment: 35 gives SP and homologation gives H. The QR code version then
    // picks the key's suffix.
    componente.Configuracoes().WebServices().Params =
        QStringList{u"[NFCe_SP_H]"_s, u"URL-ConsultaNFCe_1.00=https://consulta/v1"_s,
                    u"URL-ConsultaNFCe_2.00=https://consulta/v2"_s};
    EXPECT_EQ(componente.URLConsultaNFCe(35, TdfTipoAmbiente::taHomologacao, 4.0), u"https://consulta/v1"_s);
    componente.Configuracoes().Geral().VersaoQRCode = TdfVersaoQrCode::veqr200;
    EXPECT_EQ(componente.URLConsultaNFCe(35, TdfTipoAmbiente::taHomologacao, 4.0), u"https://consulta/v2"_s);
}

TEST(ZEDuNFeTest, NfceQrCode) {
    TZEDuNFe componente;
    TGeralConfNFe& geral = componente.Configuracoes().Geral();
    geral.SetIdCSC(u"2"_s);
    geral.SetCSC(u"SEGREDO"_s);
    componente.Configuracoes().WebServices().Params =
        QStringList{u"[NFCe_SP_H]"_s, u"URL-QRCode_1.00=https://qr/v1?x=1"_s, u"URL-QRCode_2.00=https://qr/v2"_s,
                    u"[NFCe_RJ_H]"_s, u"URL-QRCode_1.00=https://qr/rj"_s};
    // The literal is split after 34 digits, so the second part starts with the emission digit,
    // here 1. The offline case below replaces exactly that position.
    const QString chave = u"3526031122233300018165001000000123"_s + u"1123456780"_s;
    const QDateTime emissao(QDate(2026, 3, 5), QTime(10, 20, 30));
    // The lambda holds the component by reference, so the same call gives a version 2 address once
    // the setting changes. The blanks around the recipient's number must be gone from the result.
    const auto url = [&](int cUF) {
        return componente.URLQRCode(cUF, TdfTipoAmbiente::taHomologacao, chave, u" 12345678909 "_s, emissao,
                                    *Currency::parsePlain(u"15"), *Currency::parsePlain(u"1.8"), u"ab+/="_s, 4.0);
    };
    const auto hash = [](const QString& texto) {
        return QString::fromLatin1(
            QCryptographicHash::hash(texto.toUtf8(), QCryptographicHash::Sha1).toHex().toUpper());
    };

    // Version 1: hexadecimal date and digest, lower case in São Paulo, upper case elsewhere.
    const QString data = u"2026-03-05T10:20:30"_s + GetUTC(u"SP", emissao);
    const QString dataSP = QString::fromLatin1(data.toLatin1().toHex());
    const QString parametros = u"chNFe="_s + chave + u"&nVersao=100&tpAmb=2&cDest=12345678909&dhEmi="_s + dataSP +
                               u"&vNF=15.00&vICMS=1.80&digVal="_s + QString::fromLatin1(QByteArray("ab+/=").toHex()) +
                               u"&cIdToken="_s;
    // The CSC enters the hashed text but not the address, and its id is padded to six digits. The
    // base already has a "?", so the parameters are joined with "&"; the RJ base has none and gets
    // "?".
    EXPECT_EQ(url(35),
              u"https://qr/v1?x=1&"_s + parametros + u"000002&cHashQRCode="_s + hash(parametros + u"000002SEGREDO"_s));
    EXPECT_TRUE(url(33).startsWith(u"https://qr/rj?chNFe="_s)) << url(33).toStdString();
    // RJ has the same zone offset as SP on this date, so only the letter case differs: the hyphen
    // of the offset is 2d in SP and 2D here.
    EXPECT_TRUE(url(33).contains(dataSP.toUpper())) << url(33).toStdString();

    // Version 2: only an off-line key (emission digit 9) carries day, total and digest.
    geral.VersaoQRCode = TdfVersaoQrCode::veqr200;
    const QString normal = chave + u"|2|2|"_s;
    // Version 2 writes the CSC id without padding, "2" instead of "000002", and the hash covers
    // the text before it, the id and the CSC with no separator between the last two.
    EXPECT_EQ(url(35), u"https://qr/v2?p="_s + normal + u"2|"_s + hash(normal + u"2SEGREDO"_s));
    const QString chaveOffline = chave.left(34) + u'9' + chave.mid(35);
    const QString offline = componente.URLQRCode(35, TdfTipoAmbiente::taHomologacao, chaveOffline, {}, emissao,
                                                 *Currency::parsePlain(u"15"), {}, u"ab"_s, 4.0);
    // 05 is the day of the emission date, and 6162 is the digest text "ab" in hexadecimal. The
    // recipient and the ICMS total are passed empty because this form does not carry them.
    const QString esperado = chaveOffline + u"|2|2|05|15.00|6162|"_s;
    EXPECT_EQ(offline, u"https://qr/v2?p="_s + esperado + u"2|"_s + hash(esperado + u"2SEGREDO"_s));
}
