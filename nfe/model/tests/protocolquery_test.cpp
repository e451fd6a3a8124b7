/*
 * Covers both halves of a protocol query: TConsSitNFe writes the request for one key and
 * TRetConsSitNFe reads the answer. The request is compared exactly and validated against its
 * schema. Two of the reading tests start from the same stored answer of a cancelled note, the
 * second editing it to see what a reused reader keeps and what it replaces. The last one uses a
 * small inline answer.
 */
#include "nfe/model/conssitnfe.h"
#include "nfe/model/retconssitnfe.h"
#include "nfe/model/tests/mensagemtesting.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Has the 44 digits of a full key and must match the key inside the stored answer, as the reading
// test compares the two.
const QString ChaveConsulta = u"35261211222333000181550010000000101000000106"_s;

}  // namespace

TEST(ConsSitNFe, WritesASchemaValidRequestAndChecksTheKeyLength) {
    TConsSitNFe c;
    c.Versao = u"4.00"_s;
    c.tpAmb = TdfTipoAmbiente::taHomologacao;
    c.chNFe = ChaveConsulta;
    ASSERT_TRUE(c.GerarXml());
    EXPECT_EQ(c.Gerador.ArquivoFormatoXML,
              u"<consSitNFe xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\"><tpAmb>2</tpAmb>"
              "<xServ>CONSULTAR</xServ><chNFe>"_s +
                  ChaveConsulta + u"</chNFe></consSitNFe>"_s);
    EXPECT_EQ(validarContraEsquema(c.Gerador.ArquivoFormatoXML, u"consSitNFe_v4.00.xsd"_s), QString());

    // Set after the exact comparison, so that the failing call below gives alerts that can be cut
    // at the bars. The first two parts are the field's ID and tag.
    alertasCurtos(c.Gerador);
    // Leaves 43 digits, one short of the required length.
    c.chNFe.chop(1);
    EXPECT_FALSE(c.GerarXml());
    // value(0) gives an empty string when the list is empty, so a missing alert fails the
    // comparison instead of reading out of range.
    EXPECT_EQ(c.Gerador.ListaDeAlertas.value(0).section(u'|', 0, 1), u"EP05|chNFe"_s);
}

TEST(RetConsSitNFe, CancelledNoteFillsProtocolCancellationAndEventsInOrder) {
    TRetConsSitNFe r;
    r.Leitor.Arquivo = respostaFixture(u"retConsSitNFe.xml"_s);
    ASSERT_TRUE(r.LerXml()) << r.MensagemErro.toStdString();
    EXPECT_EQ(r.cStat, 101);
    EXPECT_EQ(r.chNFe, ChaveConsulta);
    EXPECT_EQ(r.dhRecbto, QDateTime(QDate(2026, 12, 14), QTime(12, 0)));

    // The protocol keeps its own status, 100, although the header says 101, so the two must be
    // stored apart.
    EXPECT_EQ(r.protNFe.nProt, u"135260000000001"_s);
    EXPECT_EQ(r.protNFe.cStat, 100);
    EXPECT_EQ(r.protNFe.chNFe, ChaveConsulta);
    EXPECT_EQ(r.protNFe.tpAmb, TdfTipoAmbiente::taHomologacao);
    EXPECT_TRUE(r.XMLprotNFe.startsWith(u"<protNFe versao=\"4.00\">"_s));
    EXPECT_TRUE(r.XMLprotNFe.endsWith(u"</protNFe>"_s));

    EXPECT_EQ(r.retCancNFe.cStat, 101);
    EXPECT_EQ(r.retCancNFe.nProt, u"135260000000010"_s);
    EXPECT_EQ(r.retCancNFe.dhRecbto, QDateTime(QDate(2026, 12, 14), QTime(11, 0, 5)));

    // Stops the test here if the count is wrong, because the GetItem calls below need both events.
    ASSERT_EQ(r.procEventoNFe.Count(), 2);
    const TRetEventoNFe& cce = r.procEventoNFe.GetItem(0).RetEventoNFe;
    EXPECT_EQ(cce.InfEvento.tpEvento, TdfTpEvento::teCCe);
    EXPECT_EQ(cce.InfEvento.detEvento.xCorrecao, u"Endereco de entrega: Rua das Flores, 10"_s);
    ASSERT_EQ(cce.retEvento.Count(), 1);
    EXPECT_EQ(cce.retEvento.GetItem(0).RetInfEvento.nProt, u"135260000000009"_s);
    EXPECT_TRUE(cce.XML.startsWith(u"<procEventoNFe versao=\"1.00\"><evento"_s));
    const TRetEventoNFe& cancelamento = r.procEventoNFe.GetItem(1).RetEventoNFe;
    EXPECT_EQ(cancelamento.InfEvento.tpEvento, TdfTpEvento::teCancelamento);
    EXPECT_EQ(cancelamento.retEvento.GetItem(0).RetInfEvento.cStat, 135);
}

TEST(RetConsSitNFe, AStatusOutsideTheListReadsTheHeaderOnlyAndASecondReadingReplacesTheEvents) {
    TRetConsSitNFe r;
    r.Leitor.Arquivo = respostaFixture(u"retConsSitNFe.xml"_s);
    ASSERT_TRUE(r.LerXml());
    // Copied now because r reads a second document below.
    const QString protocolo = r.XMLprotNFe;

    QString rejeicao = r.Leitor.Arquivo;
    rejeicao.replace(u"<cStat>101</cStat><xMotivo>Cancelamento de NF-e homologado"_s,
                     u"<cStat>217</cStat><xMotivo>Rejeição: NF-e não consta na base de dados da SEFAZ"_s);
    // This number would show up in protNFe if the second reading took the protocol again; the
    // check below expects the old one.
    rejeicao.replace(u"<nProt>135260000000001</nProt>"_s, u"<nProt>999999999999999</nProt>"_s);
    const qsizetype primeiroEvento = rejeicao.indexOf(u"<procEventoNFe"_s);
    // 16 is the length of the closing tag </procEventoNFe>, so the first event goes away whole and
    // the cancellation event stays.
    rejeicao.remove(primeiroEvento, rejeicao.indexOf(u"</procEventoNFe>"_s) + 16 - primeiroEvento);
    r.Leitor.Arquivo = rejeicao;
    ASSERT_TRUE(r.LerXml());
    EXPECT_EQ(r.cStat, 217);
    EXPECT_EQ(r.protNFe.nProt, u"135260000000001"_s);
    EXPECT_EQ(r.XMLprotNFe, protocolo);
    // The cancellation is reset by the second reading, from 101 to 0, while the protocol data and
    // its text keep their earlier values.
    EXPECT_EQ(r.retCancNFe.cStat, 0);
    // One event and not three: the list is emptied before reading, so the two from the first
    // answer are gone.
    ASSERT_EQ(r.procEventoNFe.Count(), 1);
    EXPECT_EQ(r.procEventoNFe.GetItem(0).RetEventoNFe.InfEvento.tpEvento, TdfTpEvento::teCancelamento);
}

TEST(RetConsSitNFe, AnEventUsingAPrefixDeclaredAtTheRootIsRead) {
    TRetConsSitNFe r;
    r.Leitor.Arquivo =
        u"<retConsSitNFe versao=\"4.00\" xmlns:ds=\"http://www.w3.org/2000/09/xmldsig#\">"
        "<cStat>100</cStat><procEventoNFe versao=\"1.00\"><evento versao=\"1.00\"><infEvento Id=\"ID1\">"
        "<tpEvento>110110</tpEvento></infEvento><ds:Signature><ds:DigestValue>x</ds:DigestValue>"
        "</ds:Signature></evento></procEventoNFe></retConsSitNFe>"_s;
    ASSERT_TRUE(r.LerXml()) << r.MensagemErro.toStdString();
    ASSERT_EQ(r.procEventoNFe.Count(), 1);
    EXPECT_EQ(r.procEventoNFe.GetItem(0).RetEventoNFe.InfEvento.tpEvento, TdfTpEvento::teCCe);
}
