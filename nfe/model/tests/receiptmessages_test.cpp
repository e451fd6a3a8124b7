/*
 * Covers the messages around a batch receipt: reading the receipt returned on sending, writing the
 * request that asks for its result, and reading that result. The readers take their text through
 * Leitor.Arquivo and then LerXml, mostly from stored answers. The result tests cover a processed
 * batch, one still waiting and a protocol with no content. They keep the batch's status apart from
 * each document's status.
 */
#include "nfe/model/consrecidfe.h"
#include "nfe/model/namespacenfe.h"
#include "nfe/model/retconsrecidfe.h"
#include "nfe/model/retenvnfe.h"
#include "nfe/model/tests/mensagemtesting.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Keys expected in the first and third protocols of the stored batch result, which shows that the
// order of the answer is kept.
const QString Chave1 = u"35261211222333000181550010000000101000000106"_s;
const QString Chave3 = u"35261211222333000181650010000000121000000120"_s;

}  // namespace

TEST(RetEnvNFe, ReadsTheReceipt) {
    TretEnvNFe r;
    r.Leitor.Arquivo = respostaFixture(u"retEnviNFe.xml"_s);
    ASSERT_TRUE(r.LerXml()) << r.MensagemErro.toStdString();
    EXPECT_EQ(r.versao, u"4.00"_s);
    EXPECT_EQ(r.tpAmb, TdfTipoAmbiente::taHomologacao);
    EXPECT_EQ(r.cStat, 103);
    EXPECT_EQ(r.xMotivo, u"Lote recebido com sucesso"_s);
    EXPECT_EQ(r.cUF, 35);
    EXPECT_EQ(r.infRec.nRec, u"351000000012345"_s);
    EXPECT_EQ(r.infRec.dhRecbto, QDateTime(QDate(2026, 12, 14), QTime(10, 20)));
    EXPECT_EQ(r.infRec.tMed, 2);
}

TEST(RetEnvNFe, WithoutTheRootIsFalseAndLeavesTheReceipt) {
    TretEnvNFe r;
    r.infRec.nRec = u"anterior"_s;
    // A well-formed answer of another kind, so its root is not the one this reader looks for.
    r.Leitor.Arquivo = respostaFixture(u"retConsReciNFe-104.xml"_s);
    EXPECT_FALSE(r.LerXml());
    // The value set beforehand survives, so a caller must check the result of LerXml before using
    // infRec.
    EXPECT_EQ(r.infRec.nRec, u"anterior"_s);
}

TEST(ConsReciDFe, WritesASchemaValidRequestAndChecksTheReceiptLength) {
    // The document type given here becomes the end of the root's name, consReci plus NFe, and the
    // third argument its namespace.
    TConsReciDFe c(u"4.00"_s, u"NFe"_s, NamespaceNFe.toString());
    c.tpAmb = TdfTipoAmbiente::taHomologacao;
    c.nRec = u"351000000012345"_s;
    ASSERT_TRUE(c.GerarXml());
    EXPECT_EQ(c.Gerador.ArquivoFormatoXML,
              u"<consReciNFe xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\"><tpAmb>2</tpAmb>"
              "<nRec>351000000012345</nRec></consReciNFe>"_s);
    EXPECT_EQ(validarContraEsquema(c.Gerador.ArquivoFormatoXML, u"consReciNFe_v4.00.xsd"_s), QString());

    alertasCurtos(c.Gerador);
    // 14 digits in place of the 15 used above, which must be refused with an alert on nRec.
    c.nRec = u"35100000001234"_s;
    EXPECT_FALSE(c.GerarXml());
    EXPECT_EQ(c.Gerador.ListaDeAlertas.value(0).section(u'|', 0, 1), u"BP04|nRec"_s);
}

TEST(RetConsReciDFe, ProcessedBatchGivesOneProtocolPerDocumentInOrder) {
    TRetConsReciDFe r(u"NFe"_s);
    r.Leitor.Arquivo = respostaFixture(u"retConsReciNFe-104.xml"_s);
    ASSERT_TRUE(r.LerXml()) << r.MensagemErro.toStdString();
    EXPECT_EQ(r.versao, u"4.00"_s);
    EXPECT_EQ(r.nRec, u"351000000012345"_s);
    EXPECT_EQ(r.cStat, 104);
    EXPECT_EQ(r.cMsg, 1);
    EXPECT_EQ(r.xMsg, u"Mensagem da SEFAZ"_s);
    // The items read below go up to index 2, so the test stops here if fewer were read.
    ASSERT_EQ(r.ProtDFe.Count(), 3);
    const TProtDFeCollectionItem& primeiro = r.ProtDFe.GetItem(0);
    // Id keeps its "ID" prefix, while nProt holds the bare number.
    EXPECT_EQ(primeiro.Id, u"ID135260000000001"_s);
    EXPECT_EQ(primeiro.chDFe, Chave1);
    EXPECT_EQ(primeiro.nProt, u"135260000000001"_s);
    EXPECT_EQ(primeiro.dhRecbto, QDateTime(QDate(2026, 12, 14), QTime(10, 21)));
    EXPECT_EQ(primeiro.digVal, u"ZGlnZXN0ZGlnZXN0ZGlnZXN0ZGk="_s);
    EXPECT_EQ(primeiro.cStat, 100);
    EXPECT_TRUE(primeiro.XML.startsWith(u"<protNFe versao=\"4.00\"><infProt"_s));
    EXPECT_TRUE(primeiro.XML.endsWith(u"</protNFe>"_s));
    const TProtDFeCollectionItem& terceiro = r.ProtDFe.GetItem(2);
    EXPECT_EQ(terceiro.chDFe, Chave3);
    // The batch as a whole reports 104 even though this document was rejected, so each protocol's
    // cStat has to be checked.
    EXPECT_EQ(terceiro.cStat, 539);
    EXPECT_EQ(terceiro.xMotivo, u"Rejeição: Duplicidade de NF-e"_s);
}

TEST(RetConsReciDFe, BatchStillInProcessReadsNoProtocol) {
    TRetConsReciDFe r(u"NFe"_s);
    r.Leitor.Arquivo = respostaFixture(u"retConsReciNFe-105.xml"_s);
    // Reading succeeds although there is no protocol: true means the answer was understood, not
    // that the batch is finished. cStat 105 tells the difference.
    ASSERT_TRUE(r.LerXml());
    EXPECT_EQ(r.cStat, 105);
    EXPECT_EQ(r.ProtDFe.Count(), 0);
}

TEST(RetConsReciDFe, ProtocolWithoutInfProtKeepsOnlyItsText) {
    TRetConsReciDFe r(u"NFe"_s);
    r.Leitor.Arquivo =
        u"<retConsReciNFe versao=\"4.00\"><cStat>104</cStat><protNFe versao=\"4.00\"></protNFe>"
        "</retConsReciNFe>"_s;
    ASSERT_TRUE(r.LerXml());
    // An empty protocol still takes a place in the list. Its raw text is kept and its key stays
    // empty, so code that matches protocols by key must allow for that.
    ASSERT_EQ(r.ProtDFe.Count(), 1);
    EXPECT_EQ(r.ProtDFe.GetItem(0).XML, u"<protNFe versao=\"4.00\"></protNFe>"_s);
    EXPECT_TRUE(r.ProtDFe.GetItem(0).chDFe.isEmpty());
}
