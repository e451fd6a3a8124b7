/*
 * Checks that one set of good voiding data yields a schema-valid signed request, and that spoiling
 * a field gives an exact list of alerts instead. The same request is then wrapped with a canned
 * answer and read back, which ties the writer to the answer reader. Alerts are cut to ID, tag and
 * message before generating, so the expected lists hold no longer wording.
 */
#include "nfe/model/inutnfe.h"
#include "nfe/model/retinutnfe.h"
#include "nfe/model/tests/mensagemtesting.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Gives values that generating has to normalise: a punctuated CNPJ, a four-digit year, accents and
// a line break. The first test expects 11222333000181, 24 and plain text back.
void preencher(TinutNFe& inut) {
    alertasCurtos(inut.Gerador);
    inut.Versao = u"4.00"_s;
    inut.tpAmb = TdfTipoAmbiente::taHomologacao;
    inut.cUF = 35;
    inut.ano = 2024;
    inut.CNPJ = u"11.222.333/0001-81"_s;
    inut.mod = 55;
    inut.serie = 1;
    inut.nNFIni = 10;
    inut.nNFFin = 12;
    inut.xJust = u"Numeração pulada por falha\r\nno sistema"_s;
}

}  // namespace

TEST(InutNFe, BuildsTheIdentifierAndASchemaValidSignedRequest) {
    TinutNFe inut;
    preencher(inut);
    inut.Signature.URI = u"#ID352411222333000181550010000000100000000012"_s;
    inut.Signature.DigestValue = u"AAAAAAAAAAAAAAAAAAAAAAAAAAA="_s;
    inut.Signature.SignatureValue = u"U2lnbmF0dXJl"_s;
    inut.Signature.X509Certificate = u"Q2VydGlmaWNhZG8="_s;
    ASSERT_TRUE(inut.GerarXml()) << inut.Gerador.ListaDeAlertas.join(u'\n').toStdString();
    // The 41 digits after ID are state 35, year 24, the 14 CNPJ digits, model 55, series padded to
    // 001, and the numbers padded to 000000010 and 000000012.
    EXPECT_EQ(inut.ID, u"ID35241122233300018155001000000010000000012"_s);
    EXPECT_EQ(inut.ID.size(), 43);
    // Generating changes the object too: 2024 is now 24 in the field itself.
    EXPECT_EQ(inut.ano, 24);
    const QString xml = inut.Gerador.ArquivoFormatoXML;
    EXPECT_TRUE(xml.contains(u"<ano>24</ano><CNPJ>11222333000181</CNPJ><mod>55</mod><serie>1</serie>"_s));
    EXPECT_TRUE(xml.contains(u"<xJust>Numeracao pulada por falha;no sistema</xJust></infInut><Signature"_s));
    EXPECT_EQ(validarContraEsquema(xml, u"inutNFe_v4.00.xsd"_s), QString()) << xml.toStdString();
}

TEST(InutNFe, BadDataBecomesAlerts) {
    struct Caso {
        std::function<void(TinutNFe&)> estragar;
        QStringList alertas;
    };
    // One kind of damage per case. The 13-digit CNPJ costs three alerts, since the identifier is
    // built from it as well.
    const Caso casos[] = {
        {[](TinutNFe& i) { i.CNPJ = u"1122233300018"_s; },
         {u"DP04|ID|ID de inutilização inválido"_s, u"DP09|CNPJ|Tamanho menor que o mínimo permitido [1122233300018]"_s,
          u"DP09|CNPJ|Conteúdo inválido"_s}},
        {[](TinutNFe& i) {
             i.nNFIni = 9;
             i.nNFFin = 5;
         },
         {u"DP13|nNFFin|O numero final não pode ser menor que o inicial"_s}},
        {[](TinutNFe& i) { i.cUF = 34; }, {u"DP07|cUF|Conteúdo inválido"_s}},
        {[](TinutNFe& i) { i.xJust = u"curta"_s; }, {u"DP14|xJust|Tamanho menor que o mínimo permitido [curta]"_s}},
    };
    for (const Caso& caso : casos) {
        TinutNFe inut;
        preencher(inut);
        caso.estragar(inut);
        EXPECT_FALSE(inut.GerarXml());
        // Comparing whole lists fails on an extra alert or another order, not just a missing one.
        EXPECT_EQ(inut.Gerador.ListaDeAlertas, caso.alertas);
    }
}

TEST(RetInutNFe, ReadsTheAnswer) {
    TRetInutNFe r;
    r.Leitor.Arquivo = respostaFixture(u"retInutNFe.xml"_s);
    ASSERT_TRUE(r.LerXml()) << r.MensagemErro.toStdString();
    EXPECT_EQ(r.versao, u"4.00"_s);
    EXPECT_EQ(r.cStat, 102);
    EXPECT_EQ(r.xMotivo, u"Inutilização de número homologado"_s);
    EXPECT_EQ(r.cUF, 35);
    EXPECT_EQ(r.ano, 26);
    EXPECT_EQ(r.CNPJ, u"11222333000181"_s);
    EXPECT_EQ(r.mod, 55);
    EXPECT_EQ(r.serie, 1);
    EXPECT_EQ(r.nNFIni, 10);
    EXPECT_EQ(r.nNFFin, 12);
    EXPECT_EQ(r.dhRecbto, QDateTime(QDate(2026, 12, 14), QTime(13, 0)));
    EXPECT_EQ(r.nProt, u"135260000000020"_s);
    EXPECT_TRUE(r.Id.isEmpty());
}

TEST(RetInutNFe, ProcessedVoidingTakesIdAndJustificationFromTheRequest) {
    TinutNFe inut;
    preencher(inut);
    inut.GerarXml();
    TRetInutNFe r;
    r.Leitor.Arquivo = u"<ProcInutNFe versao=\"4.00\">"_s + inut.Gerador.ArquivoFormatoXML +
                       respostaFixture(u"retInutNFe.xml"_s) + u"</ProcInutNFe>"_s;
    ASSERT_TRUE(r.LerXml()) << r.MensagemErro.toStdString();
    EXPECT_EQ(r.Id, inut.ID);
    EXPECT_EQ(r.xJust, u"Numeracao pulada por falha;no sistema"_s);
    EXPECT_EQ(r.cStat, 102);
}

TEST(RetInutNFe, ABareInfInutIsReadFromThatGroup) {
    TRetInutNFe r;
    // No answer element encloses this group, yet status and justification are still found in it.
    r.Leitor.Arquivo =
        u"<infInut Id=\"ID1\"><tpAmb>2</tpAmb><cStat>563</cStat><xMotivo>Rejeição</xMotivo>"
        "<xJust>Justificativa qualquer</xJust></infInut>"_s;
    ASSERT_TRUE(r.LerXml());
    EXPECT_EQ(r.cStat, 563);
    EXPECT_EQ(r.xJust, u"Justificativa qualquer"_s);
}
