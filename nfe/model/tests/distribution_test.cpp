/*
 * Exercises both directions of the document distribution service: the query XML that TDistDFeInt
 * writes and the answer that TRetDistDFeInt reads, down to the compressed documents inside it.
 * Input for the reader is built in layers: docZip packs one document text and resposta puts the
 * packed documents in an answer. A reading test stores that answer in Leitor.Arquivo, calls LerXml
 * and then looks at the items of the reader's docZip list. DescompactarDocZip is also called
 * directly, to check the stream formats and the input it refuses. Queries and readers are made
 * inside each test, so no state passes between tests.
 */
#include "nfe/model/dfexception.h"
#include "nfe/model/distdfeint.h"
#include "nfe/model/doczip.h"
#include "nfe/model/namespacenfe.h"
#include "nfe/model/retdistdfeint.h"
#include "nfe/model/tests/mensagemtesting.h"
#include "nfe/model/textutils.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// An access key has 44 digits and the last one is a modulo 11 check digit. Weights 2 to 9 repeat
// from the right over the other 43 digits; here the sum is 324, 324 mod 11 is 5, and 11 - 5 gives
// the final 6.
const QString ChaveDistribuicao = u"35261211222333000181550010000000101000000106"_s;
const QString ChaveNota = u"35261211222333000181550010000000111000000111"_s;

// A query complete but for the search itself: the caller still has to set NSU, chDFe or ultNSU.
// Without tagGrupoMsg the message comes out with no wrapper. consChNFe and chNFe are the tag names
// that appear in a query by key.
TDistDFeInt pedido(const QString& tagGrupoMsg = {}) {
    TDistDFeInt d(u"1.01"_s, NamespaceNFe.toString(), tagGrupoMsg, u"consChNFe"_s, u"chNFe"_s, true);
    alertasCurtos(d.Gerador);
    d.tpAmb = TdfTipoAmbiente::taHomologacao;
    d.cUFAutor = 35;
    d.CNPJCPF = u"11222333000181"_s;
    return d;
}

// Packs a document the way the answer carries it: UTF-8 bytes, then gzip, then base64. nsu and
// schema go into the attributes unescaped, so they must not hold quotes or markup.
QString docZip(const QString& nsu, const QString& schema, const QString& documento) {
    return u"<docZip NSU=\""_s + nsu + u"\" schema=\""_s + schema + u"\">"_s +
           encodeBase64(gzipCompress(documento.toUtf8())) + u"</docZip>"_s;
}

// With no documents the loteDistDFeInt group is left out instead of being written empty. ultNSU
// and maxNSU are fixed at 5 and 9, whatever NSUs the documents carry.
QString resposta(const QString& cStat, const QString& documentos) {
    return u"<retDistDFeInt versao=\"1.01\" xmlns=\"http://www.portalfiscal.inf.br/nfe\"><tpAmb>2</tpAmb>"
           "<verAplic>1.5.11</verAplic><cStat>"_s +
           cStat +
           u"</cStat><xMotivo>Documento(s) localizado(s)</xMotivo>"
           "<dhResp>2026-12-14T15:00:00-03:00</dhResp><ultNSU>000000000000005</ultNSU>"
           "<maxNSU>000000000000009</maxNSU>"_s +
           (documentos.isEmpty() ? QString() : u"<loteDistDFeInt>"_s + documentos + u"</loteDistDFeInt>"_s) +
           u"</retDistDFeInt>"_s;
}

// Three details here give the reader work: the key is broken by /../, the name holds an escaped
// ampersand, and the text has no XML declaration.
const QString ResumoNota =
    u"<resNFe versao=\"1.01\" xmlns=\"http://www.portalfiscal.inf.br/nfe\"><chNFe>3526/../1211222333000181550010000000101000000106</chNFe>"
    "<CNPJ>11222333000181</CNPJ><xNome>Fornecedor &amp; Cia</xNome><IE>110042490114</IE>"
    "<dhEmi>2026-12-10T08:00:00-03:00</dhEmi><tpNF>1</tpNF><vNF>1500.50</vNF><digVal>ZGlnZXN0</digVal>"
    "<dhRecbto>2026-12-10T08:00:05-03:00</dhRecbto><nProt>135260000000001</nProt><cSitNFe>3</cSitNFe></resNFe>"_s;

// Unlike ResumoNota, this one brings its own XML declaration and names its author by CPF. It is
// joined from ChaveDistribuicao at start-up and so must stay below it, because namespace-level
// objects of one source file are initialized in order of declaration.
const QString ResumoEvento =
    u"<?xml version=\"1.0\" encoding=\"UTF-8\"?><resEvento versao=\"1.01\"><cOrgao>35</cOrgao><CPF>11144477735</CPF>"
    "<chNFe>"_s +
    ChaveDistribuicao +
    u"</chNFe><dhEvento>2026-12-11T09:00:00-03:00</dhEvento><tpEvento>110111</tpEvento>"
    "<nSeqEvento>1</nSeqEvento><xEvento>Cancelamento</xEvento><dhRecbto>2026-12-11T09:00:03-03:00</dhRecbto>"
    "<nProt>135260000000010</nProt></resEvento>"_s;

// There is no chNFe element in this note, so the key has to come from the Id, after its NFe
// prefix. Issuer and recipient have different CNPJs and names, so that mixing them up would show.
const QString NotaDistribuida =
    u"<nfeProc versao=\"4.00\"><NFe><infNFe versao=\"4.00\" Id=\"NFe"_s + ChaveNota +
    u"\"><ide><tpNF>0</tpNF>"
    "<dEmi>2026-12-09</dEmi></ide><emit><CNPJ>99888777000166</CNPJ><xNome>Emitente</xNome><IE>123456</IE></emit>"
    "<dest><CNPJ>11222333000181</CNPJ><xNome>Destinatario</xNome></dest><total><ICMSTot><vNF>200.00</vNF>"
    "</ICMSTot></total></infNFe></NFe><protNFe versao=\"4.00\"><infProt><digVal>ZGln</digVal>"
    "<dhRecbto>2026-12-09T10:00:00-03:00</dhRecbto><nProt>135260000000005</nProt><cStat>100</cStat></infProt>"
    "</protNFe></nfeProc>"_s;

}  // namespace

TEST(DistDFeInt, EachKindOfQueryValidates) {
    struct Caso {
        QString NSU, chDFe, ultNSU;
        QString consulta;
    };
    // The first case sets chDFe as well and still expects consNSU, so NSU wins over the key.
    // Numbers are padded with zeros to 15 digits (77 becomes 000000000000077), and text that is no
    // number, such as abc, becomes 15 zeros without an alert.
    const Caso casos[] = {
        {u"77"_s, ChaveDistribuicao, {}, u"<consNSU><NSU>000000000000077</NSU></consNSU>"_s},
        {{}, ChaveDistribuicao, {}, u"<consChNFe><chNFe>"_s + ChaveDistribuicao + u"</chNFe></consChNFe>"_s},
        {{}, {}, u"123"_s, u"<distNSU><ultNSU>000000000000123</ultNSU></distNSU>"_s},
        {{}, {}, u"123456789012345"_s, u"<distNSU><ultNSU>123456789012345</ultNSU></distNSU>"_s},
        {{}, {}, u"abc"_s, u"<distNSU><ultNSU>000000000000000</ultNSU></distNSU>"_s},
    };
    for (const Caso& caso : casos) {
        TDistDFeInt d = pedido();
        d.NSU = caso.NSU;
        d.chDFe = caso.chDFe;
        d.ultNSU = caso.ultNSU;
        ASSERT_TRUE(d.GerarXml()) << d.Gerador.ListaDeAlertas.join(u'\n').toStdString();
        EXPECT_EQ(d.Gerador.ArquivoFormatoXML,
                  u"<distDFeInt xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"1.01\"><tpAmb>2</tpAmb>"
                  "<cUFAutor>35</cUFAutor><CNPJ>11222333000181</CNPJ>"_s +
                      caso.consulta + u"</distDFeInt>"_s);
        // An empty string means that the schema accepts the message.
        EXPECT_EQ(validarContraEsquema(d.Gerador.ArquivoFormatoXML, u"distDFeInt_v1.01.xsd"_s), QString());
    }
}

TEST(DistDFeInt, WrapsTheMessageAndChecksTheKey) {
    TDistDFeInt d = pedido(u"nfeDadosMsg"_s);
    // Replaces the correct check digit 6 with 9. The alert does not cut the writing short:
    // GerarXml returns false, yet the message is complete inside its group tag.
    d.chDFe = ChaveDistribuicao.left(43) + u'9';
    EXPECT_FALSE(d.GerarXml());
    EXPECT_TRUE(d.Gerador.ArquivoFormatoXML.startsWith(u"<nfeDadosMsg><distDFeInt "_s));
    EXPECT_TRUE(d.Gerador.ArquivoFormatoXML.endsWith(u"</distDFeInt></nfeDadosMsg>"_s));
    EXPECT_EQ(d.Gerador.ListaDeAlertas, QStringList{u"A12|chNFe|Chave do DFe inválida"_s});
}

// What gets filled depends on the kind of document: resDFe for a summary or a whole note,
// resEvento for an event summary, procEvento for a processed event. The parts that do not belong
// to the kind stay empty.
TEST(RetDistDFeInt, UnpacksAndReadsEachKindOfDocument) {
    const QString documentos =
        docZip(u"000000000000001"_s, u"resNFe_v1.01.xsd"_s, ResumoNota) +
        docZip(u"000000000000002"_s, u"resEvento_v1.01.xsd"_s, ResumoEvento) +
        docZip(u"000000000000003"_s, u"procNFe_v4.00.xsd"_s, NotaDistribuida) +
        docZip(u"000000000000004"_s, u"procEventoNFe_v1.00.xsd"_s, respostaFixture(u"procEventoNFe.xml"_s));
    const QString xml = resposta(u"138"_s, documentos);
    // The schema sees the packed documents as base64 text, so the broken key inside ResumoNota
    // does not matter at this level.
    EXPECT_EQ(validarContraEsquema(xml, u"retDistDFeInt_v1.01.xsd"_s), QString());
    TRetDistDFeInt r(u"NFe"_s);
    r.Leitor.Arquivo = xml;
    ASSERT_TRUE(r.LerXml());
    EXPECT_EQ(r.XML, xml);
    EXPECT_EQ(r.cStat, 138);
    EXPECT_EQ(r.dhResp, QDateTime(QDate(2026, 12, 14), QTime(15, 0)));
    EXPECT_EQ(r.ultNSU, u"000000000000005"_s);
    EXPECT_EQ(r.maxNSU, u"000000000000009"_s);
    ASSERT_EQ(r.docZip.Count(), 4);

    const TdocZipCollectionItem& resumo = r.docZip.GetItem(0);
    EXPECT_EQ(resumo.NSU, u"000000000000001"_s);
    EXPECT_EQ(resumo.schema, TSchemaDFe::schresNFe);
    // A missing XML declaration is put in front of the text; the event summary below already has
    // one and must come back unchanged.
    EXPECT_EQ(resumo.XML, u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>"_s + ResumoNota);
    EXPECT_EQ(resumo.resDFe.chDFe, u"3526121122233300018155001000000010100000010"_s + u'6');  // digits only
    EXPECT_EQ(resumo.resDFe.CNPJCPF, u"11222333000181"_s);
    EXPECT_EQ(resumo.resDFe.xNome, u"Fornecedor & Cia"_s);
    EXPECT_EQ(resumo.resDFe.tpNF, TdfTipoNFe::tnSaida);
    EXPECT_EQ(resumo.resDFe.vNF, *Currency::parsePlain(u"1500.50"));
    EXPECT_EQ(resumo.resDFe.cSitDFe, TdfSituacaoDFe::snCancelado);
    EXPECT_TRUE(resumo.resEvento.chDFe.isEmpty());
    EXPECT_TRUE(resumo.procEvento.Id.isEmpty());

    const TdocZipCollectionItem& evento = r.docZip.GetItem(1);
    EXPECT_EQ(evento.XML, ResumoEvento);
    EXPECT_EQ(evento.resEvento.CNPJCPF, u"11144477735"_s);
    EXPECT_EQ(evento.resEvento.chDFe, ChaveDistribuicao);
    EXPECT_EQ(evento.resEvento.tpEvento, TdfTpEvento::teCancelamento);
    EXPECT_EQ(evento.resEvento.dhRecbto, QDateTime(QDate(2026, 12, 11), QTime(9, 0, 3)));

    const TresDFe& nota = r.docZip.GetItem(2).resDFe;
    EXPECT_EQ(nota.chDFe, ChaveNota);
    // This is the CNPJ from emit. The one from dest, 11222333000181, must not end up here.
    EXPECT_EQ(nota.CNPJCPF, u"99888777000166"_s);
    EXPECT_EQ(nota.xNome, u"Emitente"_s);
    // dEmi has no time of day, so midnight is expected.
    EXPECT_EQ(nota.dhEmi, QDateTime(QDate(2026, 12, 9), QTime(0, 0)));
    EXPECT_EQ(nota.vNF, Currency(200));
    EXPECT_EQ(nota.nProt, u"135260000000005"_s);
    EXPECT_EQ(nota.cSitDFe, TdfSituacaoDFe::snAutorizado);

    const TprocEvento& processado = r.docZip.GetItem(3).procEvento;
    EXPECT_EQ(processado.Id, u"ID110111"_s + ChaveDistribuicao + u"01"_s);
    EXPECT_EQ(processado.tpEvento, TdfTpEvento::teCancelamento);
    EXPECT_EQ(processado.detEvento.versao, u"1.00"_s);
    EXPECT_EQ(processado.detEvento.xJust, u"Erro na digitacao dos valores"_s);
    EXPECT_EQ(processado.RetInfEvento.cStat, 135);
    EXPECT_EQ(processado.RetInfEvento.nProt, u"135260000000010"_s);
}

// A malformed Id gives the digits inside its quotes and none of the text after it.
TEST(RetDistDFeInt, AProcessedNoteKeyEndsAtItsClosingQuote) {
    QString malformado = NotaDistribuida;
    // More digits follow the Id, beginning with the 0 in tpNF, so reading past the quote would
    // give more than 12. Reading does not refuse a key of the wrong length: LerXml still returns
    // true.
    malformado.replace(u"Id=\"NFe"_s + ChaveNota, u"Id=\"NFe../../tmp/12"_s);
    TRetDistDFeInt r(u"NFe"_s);
    r.Leitor.Arquivo = resposta(u"138"_s, docZip(u"000000000000001"_s, u"procNFe_v4.00.xsd"_s, malformado));
    ASSERT_TRUE(r.LerXml());
    ASSERT_EQ(r.docZip.Count(), 1);
    EXPECT_EQ(r.docZip.GetItem(0).resDFe.chDFe, u"12"_s);
}

TEST(RetDistDFeInt, NothingFoundIsAnEmptyList) {
    TRetDistDFeInt r(u"NFe"_s);
    r.Leitor.Arquivo = resposta(u"137"_s, {});
    ASSERT_TRUE(r.LerXml());
    EXPECT_EQ(r.cStat, 137);
    EXPECT_EQ(r.docZip.Count(), 0);

    // A different root element makes the same reader return false instead of throwing, although
    // the text holds a cStat.
    r.Leitor.Arquivo = u"<retConsStatServ><cStat>107</cStat></retConsStatServ>"_s;
    EXPECT_FALSE(r.LerXml());
}

TEST(RetDistDFeInt, ADocumentThatCannotBeReadRaisesAndKeepsTheOnesBefore) {
    struct Caso {
        QString documento;
        QString mensagem;
    };
    // A zlib stream (quick to make) that inflates past the limit.
    const QByteArray bomba = qCompress(QByteArray(TamanhoMaximoDocZip + 1, ' '), 1).mid(4);
    // Each case fails for its own reason: unknown schema name, bad base64, data that is not
    // compressed, size over the limit, malformed XML, unknown root element. For the size case,
    // qCompress puts a 4-byte length before its zlib stream, and mid(4) takes those bytes off.
    const Caso casos[] = {
        {docZip(u"2"_s, u"resXYZ_v1.00.xsd"_s, ResumoNota), u"\"schresXYZ\" não é um valor TSchemaDFe válido."_s},
        {u"<docZip NSU=\"2\" schema=\"resNFe_v1.01.xsd\">não é base64</docZip>"_s, u"Base64"_s},
        {u"<docZip NSU=\"2\" schema=\"resNFe_v1.01.xsd\">"_s + encodeBase64("texto simples") + u"</docZip>"_s,
         u"compactado"_s},
        {u"<docZip NSU=\"2\" schema=\"resNFe_v1.01.xsd\">"_s + encodeBase64(bomba) + u"</docZip>"_s, u"limite"_s},
        {docZip(u"2"_s, u"resNFe_v1.01.xsd"_s, u"<resNFe><chNFe>1</resNFe>"_s), u"Resposta XML inválida"_s},
        {docZip(u"2"_s, u"procNFe_v4.00.xsd"_s, u"<foo>bar</foo>"_s),
         u"Documento de tipo desconhecido no NSU 2 (schema procNFe_v4.00.xsd)"_s},
    };
    for (const Caso& caso : casos) {
        TRetDistDFeInt r(u"NFe"_s);
        r.Leitor.Arquivo = resposta(u"138"_s, docZip(u"1"_s, u"resNFe_v1.01.xsd"_s, ResumoNota) + caso.documento);
        try {
            r.LerXml();
            // Reached when LerXml did not throw. The failure is not fatal, so the remaining cases
            // still run.
            ADD_FAILURE() << "no exception for " << caso.mensagem.toStdString();
        } catch (const EZEDuDFeException& e) {
            EXPECT_TRUE(e.Message().contains(caso.mensagem)) << e.Message().toStdString();
        }
        // The failing document already has its place in the list when the exception leaves LerXml,
        // hence two items, and the first one stays fully readable.
        ASSERT_EQ(r.docZip.Count(), 2);
        EXPECT_EQ(r.docZip.GetItem(0).resDFe.nProt, u"135260000000001"_s);
    }
}

TEST(DocZip, InflatesGzipAndZlibStreams) {
    const QByteArray documento = "<resNFe>conteúdo</resNFe>";
    EXPECT_EQ(DescompactarDocZip(encodeBase64(gzipCompress(documento))), documento);
    EXPECT_EQ(DescompactarDocZip(encodeBase64(qCompress(documento).mid(4))), documento);
    // The document is 26 bytes long in UTF-8, so a limit of 10 must refuse it.
    EXPECT_THROW(DescompactarDocZip(encodeBase64(gzipCompress(documento)), 10), EZEDuDFeException);
    // A gzip stream ends in an 8-byte trailer with checksum and length. Cutting 6 bytes leaves the
    // compressed data whole but the trailer incomplete, and that must be refused too.
    EXPECT_THROW(DescompactarDocZip(encodeBase64(gzipCompress(documento).chopped(6))), EZEDuDFeException);
}
