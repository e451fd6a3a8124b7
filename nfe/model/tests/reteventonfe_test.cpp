/*
 * Tests how TRetEventoNFe reads event messages of several shapes: a batch answer, a processed
 * event, a request alone and a result alone. One object serves them all: the request goes to
 * InfEvento, its signature to Signature, the results to the retEvento collection and the batch
 * header to the top-level fields. A part that the text lacks leaves its target empty, and a text
 * with neither a request nor a result makes the reading fail.
 */
#include "nfe/model/reteventonfe.h"
#include "nfe/model/tests/mensagemtesting.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// The 44-digit access key that the fixtures must carry. The expected event Id and signature URI
// are built around it, so a change here needs the same change in the fixtures.
const QString ChaveRetorno = u"35261211222333000181550010000000101000000106"_s;

// Gives back the address of the caller's own object, or null when LerXml fails, so that a call can
// serve directly as a test condition. Nothing is allocated and the caller keeps ownership.
TRetEventoNFe* lerRetorno(TRetEventoNFe& r, const QString& xml) {
    r.Leitor.Arquivo = xml;
    return r.LerXml() ? &r : nullptr;
}

}  // namespace

TEST(RetEventoNFe, BatchAnswerGivesOneResultPerEventInOrder) {
    TRetEventoNFe r;
    ASSERT_TRUE(lerRetorno(r, respostaFixture(u"retEnvEvento.xml"_s))) << r.MensagemErro.toStdString();
    EXPECT_EQ(r.versao, u"1.00"_s);
    EXPECT_EQ(r.idLote, 42);
    EXPECT_EQ(r.cOrgao, 35);
    EXPECT_EQ(r.cStat, 128);
    EXPECT_EQ(r.xMotivo, u"Lote de evento processado"_s);
    // A batch answer carries no request, so the request part stays blank.
    EXPECT_TRUE(r.InfEvento.Id.isEmpty());
    ASSERT_EQ(r.retEvento.Count(), 2);

    // Each result has its own cStat, apart from the 128 that the header gives for the batch as a
    // whole.
    const TRetInfEvento& cce = r.retEvento.GetItem(0).RetInfEvento;
    EXPECT_EQ(cce.Id, u"ID135260000000009"_s);
    EXPECT_EQ(cce.cStat, 135);
    EXPECT_EQ(cce.tpEvento, TdfTpEvento::teCCe);
    EXPECT_EQ(cce.chNFe, ChaveRetorno);
    EXPECT_EQ(cce.nSeqEvento, 1);
    EXPECT_EQ(cce.CNPJDest, u"99888777000166"_s);
    EXPECT_EQ(cce.dhRegEvento, QDateTime(QDate(2026, 12, 14), QTime(9, 30, 4)));
    // XML keeps the element as text, its own start and end tags included.
    EXPECT_TRUE(cce.XML.startsWith(u"<infEvento Id=\"ID135260000000009\">"_s));
    EXPECT_TRUE(cce.XML.endsWith(u"</infEvento>"_s));

    // A batch that was processed can still hold a refused event: 573 here under a header of 128.
    // Checking the header alone would miss it.
    const TRetInfEvento& cancelamento = r.retEvento.GetItem(1).RetInfEvento;
    EXPECT_EQ(cancelamento.cStat, 573);
    EXPECT_EQ(cancelamento.xMotivo, u"Rejeição: Duplicidade de evento"_s);
    EXPECT_EQ(cancelamento.CNPJDest, u"11144477735"_s);  // CPFDest stands in
    EXPECT_EQ(cancelamento.emailDest, u"compras@cliente.com.br"_s);
}

TEST(RetEventoNFe, ProcessedEventFillsTheRequestItsSignatureAndTheResult) {
    TRetEventoNFe r;
    ASSERT_TRUE(lerRetorno(r, respostaFixture(u"procEventoNFe.xml"_s))) << r.MensagemErro.toStdString();
    const TInfEvento& evento = r.InfEvento;
    // The Id is "ID", the event type 110111, the access key and a two-digit sequence number: 2 + 6
    // + 44 + 2 = 54 characters.
    EXPECT_EQ(evento.Id, u"ID110111"_s + ChaveRetorno + u"01"_s);
    EXPECT_EQ(evento.cOrgao, 35);
    EXPECT_EQ(evento.CNPJ, u"11222333000181"_s);
    EXPECT_EQ(evento.dhEvento, QDateTime(QDate(2026, 12, 14), QTime(11, 0)));
    EXPECT_EQ(evento.tpEvento, TdfTpEvento::teCancelamento);
    EXPECT_EQ(evento.verEvento, u"1"_s);
    EXPECT_EQ(evento.detEvento.nProt, u"135260000000001"_s);
    EXPECT_EQ(evento.detEvento.xJust, u"Erro na digitacao dos valores"_s);
    // The correction letter conditions come back for a cancellation too, so their presence does
    // not tell the event type.
    EXPECT_TRUE(evento.detEvento.xCondUso().startsWith(u"A Carta de Correcao e disciplinada"_s));
    // The signature points at the element it signs: "#" followed by that element's Id.
    EXPECT_EQ(r.Signature.URI, u"#ID110111"_s + ChaveRetorno + u"01"_s);
    EXPECT_EQ(r.Signature.DigestValue, u"AAAAAAAAAAAAAAAAAAAAAAAAAAA="_s);
    EXPECT_EQ(r.Signature.X509Certificate, u"Q2VydGlmaWNhZG8="_s);
    ASSERT_EQ(r.retEvento.Count(), 1);
    EXPECT_EQ(r.retEvento.GetItem(0).RetInfEvento.nProt, u"135260000000010"_s);
}

TEST(RetEventoNFe, EpecRequestReadsItsRecipientAndAmounts) {
    TRetEventoNFe r;
    ASSERT_TRUE(lerRetorno(r,
                           u"<evento versao=\"1.00\"><infEvento Id=\"ID110140x\"><tpEvento>110140</tpEvento>"
                           "<detEvento versao=\"1.00\"><cOrgaoAutor>35</cOrgaoAutor><tpAutor>1</tpAutor>"
                           "<dhEmi>2026-12-14T08:00:00-03:00</dhEmi><tpNF>1</tpNF><IE>110042490114</IE>"
                           "<dest><UF>RJ</UF><CPF>11144477735</CPF><vNF>1500.50</vNF><vICMS>270.09</vICMS>"
                           "<vST>0.00</vST></dest></detEvento></infEvento></evento>"_s));
    const TDetEvento& det = r.InfEvento.detEvento;
    EXPECT_EQ(r.InfEvento.tpEvento, TdfTpEvento::teEPECNFe);
    EXPECT_EQ(det.cOrgaoAutor, 35);
    EXPECT_EQ(det.tpNF, TdfTipoNFe::tnSaida);
    EXPECT_EQ(det.IE, u"110042490114"_s);
    EXPECT_EQ(det.dest.UF, u"RJ"_s);
    // CNPJCPF takes whichever of the two documents the recipient has, here the CPF.
    EXPECT_EQ(det.dest.CNPJCPF, u"11144477735"_s);
    // In the text the amounts sit inside dest, but they are read into the event detail, not into
    // det.dest.
    EXPECT_EQ(det.vNF, *Currency::parsePlain(u"1500.50"));
    EXPECT_EQ(det.vICMS, *Currency::parsePlain(u"270.09"));
    EXPECT_EQ(r.retEvento.Count(), 0);
}

TEST(RetEventoNFe, BatchFieldsWithoutResultsAndUnknownEventCodes) {
    TRetEventoNFe semResultado;
    ASSERT_TRUE(lerRetorno(semResultado,
                           u"<retEnvEvento versao=\"1.00\"><idLote>123456789012345</idLote><cStat>491</cStat>"
                           "<xMotivo>Rejeição</xMotivo></retEnvEvento>"_s));
    // Fifteen digits do not fit in 32 bits, whose signed limit is 2147483647, so the batch number
    // needs a 64-bit field.
    EXPECT_EQ(semResultado.idLote, 123456789012345);
    EXPECT_EQ(semResultado.cStat, 491);
    EXPECT_EQ(semResultado.retEvento.Count(), 0);

    // A fresh object, so that nothing from the first reading can influence the second.
    TRetEventoNFe desconhecido;
    ASSERT_TRUE(lerRetorno(desconhecido,
                           u"<retEvento versao=\"1.00\"><infEvento><cStat>135</cStat>"
                           "<tpEvento>999999</tpEvento><chNFePend>1</chNFePend><chNFePend>2</chNFePend>"
                           "</infEvento></retEvento>"_s));
    ASSERT_EQ(desconhecido.retEvento.Count(), 1);
    const TRetInfEvento& resultado = desconhecido.retEvento.GetItem(0).RetInfEvento;
    // An unknown event code does not fail the reading; it becomes teNaoMapeado and the other
    // fields are still filled.
    EXPECT_EQ(resultado.tpEvento, TdfTpEvento::teNaoMapeado);
    // A repeated element gives one item per occurrence, in the order of the text.
    ASSERT_EQ(resultado.chNFePend.Count(), 2);
    EXPECT_EQ(resultado.chNFePend.GetItem(1).chNFePend, u"2"_s);
}

TEST(RetEventoNFe, ATextWithNeitherPartIsFalseAndLeavesTheObject) {
    TRetEventoNFe r;
    // A marker value: the text below holds a cStat of 107, which must not replace it.
    r.cStat = 1;
    EXPECT_FALSE(lerRetorno(r, u"<retConsStatServ><cStat>107</cStat></retConsStatServ>"_s));
    EXPECT_EQ(r.cStat, 1);
    // The refusal comes without a message, so callers must go by the return value and not by
    // MensagemErro.
    EXPECT_TRUE(r.MensagemErro.isEmpty());
}
