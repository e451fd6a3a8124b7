/*
 * Checks the event messages that TEventoNFe writes, both against the official schemas and in
 * single details such as the Id, the author and the alerts. The fixture holds one evento; novo
 * adds an event with common data, the test fills in the detail, and GerarXml writes the message
 * and sets the Ids. A signed message takes two passes, because the signature refers to an Id that
 * exists only after the first. The time zone setting is shared by the whole process, so the
 * fixture sets it before each test and puts it back afterwards.
 */
#include "nfe/model/eventonfe.h"
#include "nfe/model/tests/mensagemtesting.h"
#include "nfe/model/timezoneconf.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

const QString ChaveEvento = u"35261211222333000181550010000000101000000106"_s;
// Digits 21 and 22 of a key hold the model: 65 here, 55 in the other keys.
const QString ChaveNFCe = u"35261211222333000181650010000000121000000120"_s;
// Digits 23 to 25 hold the series, here 920.
const QString ChaveSerie920 = u"35261211222333000181559200000000131000000138"_s;
const QString ChaveSubstituta = u"35261211222333000181550010000000111000000111"_s;

class EventoNFeTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Written dates carry a UTC offset. Fixing the detection mode keeps the expected -03:00
        // independent of the machine's own zone.
        TimeZoneConf().SetModoDeteccao(TTimeZoneModoDeteccao::tzPCN);
        evento.Versao = u"1.00"_s;
        evento.idLote = 123456789012345;  // the batch number takes 15 digits
        alertasCurtos(evento.Gerador);
    }
    void TearDown() override { TimeZoneConf().SetModoDeteccao(TTimeZoneModoDeteccao::tzSistema); }

    // Returns a reference to the event inside the list, so changes made through it go into the
    // next GerarXml, and the Id set there can be read back from it. The CNPJ has punctuation on
    // purpose: the writer has to reduce it to digits for the schemas to accept it.
    TInfEvento& novo(TdfTpEvento tipo, const QString& chave = ChaveEvento) {
        TInfEvento& e = evento.Evento.New().InfEvento;
        e.tpAmb = TdfTipoAmbiente::taHomologacao;
        e.CNPJ = u"11.222.333/0001-81"_s;
        e.chNFe = chave;
        e.dhEvento = QDateTime(QDate(2026, 12, 14), QTime(10, 0));
        e.tpEvento = tipo;
        e.nSeqEvento = 1;
        return e;
    }

    // Writes once for the Ids, signs every event with them and writes again.
    QString gerarAssinado() {
        // Needed for its effect on InfEvento.Id; the result that counts is that of the second
        // call.
        evento.GerarXml();
        for (qsizetype i = 0; i < evento.Evento.Count(); ++i) {
            TInfEventoCollectionItem& item = evento.Evento.GetItem(i);
            // A non-empty URI also makes the writer include the signature; events that never get
            // one are written without it.
            item.Signature.URI = u'#' + item.InfEvento.Id;
            item.Signature.DigestValue = u"AAAAAAAAAAAAAAAAAAAAAAAAAAA="_s;
            item.Signature.SignatureValue = u"U2lnbmF0dXJl"_s;
            item.Signature.X509Certificate = u"Q2VydGlmaWNhZG8="_s;
        }
        EXPECT_TRUE(evento.GerarXml()) << evento.Gerador.ListaDeAlertas.join(u'\n').toStdString();
        return evento.Gerador.ArquivoFormatoXML;
    }

    TEventoNFe evento;
};

// One row of the schema test. preencher runs after novo, so it can override the common data, as
// the manifestation events do with cOrgao.
struct CasoEsquema {
    TdfTpEvento tipo;
    const char* esquema;
    std::function<void(TInfEvento&)> preencher;
    const char* esquemaDetalhe = nullptr;  // kinds whose schema holds only the detail
};

// The message's detEvento as a document of its own.
QString detalhe(const QString& xml) {
    const qsizetype inicio = xml.indexOf(u"<detEvento"_s);
    // 12 is the length of the closing tag, which keeps the tag in the cut.
    const qsizetype fim = xml.indexOf(u"</detEvento>"_s) + 12;
    // Inside the message the element inherits its namespace from a parent. Cut out, it would have
    // none and the schema would not recognize it, so the namespace is written on the element
    // itself.
    return xml.mid(inicio, fim - inicio)
        .replace(u"<detEvento "_s, u"<detEvento xmlns=\"http://www.portalfiscal.inf.br/nfe\" "_s);
}

}  // namespace

TEST_F(EventoNFeTest, EveryEventKindValidatesAgainstItsSchema) {
    const std::vector<CasoEsquema> casos = {
        {TdfTpEvento::teCancelamento, "envEventoCancNFe_v1.00.xsd",
         [](TInfEvento& e) {
             e.detEvento.nProt = u"135260000000001"_s;
             e.detEvento.xJust = u"Erro na digitação dos valores"_s;
         }},
        {TdfTpEvento::teCCe, "envCCe_v1.00.xsd",
         [](TInfEvento& e) {
             e.detEvento.xCorrecao = u"Endereço de entrega: Rua das Flores, 10"_s;
             // An empty argument selects the fixed legal text.
             e.detEvento.SetxCondUso({});
         }},
        {TdfTpEvento::teManifDestConfirmacao, "envConfRecebto_v1.00.xsd", [](TInfEvento& e) { e.cOrgao = 91; }},
        {TdfTpEvento::teManifDestCiencia, "envConfRecebto_v1.00.xsd", [](TInfEvento& e) { e.cOrgao = 91; }},
        {TdfTpEvento::teManifDestDesconhecimento, "envConfRecebto_v1.00.xsd", [](TInfEvento& e) { e.cOrgao = 91; }},
        {TdfTpEvento::teManifDestOperNaoRealizada, "envConfRecebto_v1.00.xsd",
         [](TInfEvento& e) {
             e.cOrgao = 91;
             e.detEvento.xJust = u"Mercadoria devolvida na portaria"_s;
         }},
        {TdfTpEvento::teEPECNFe, "envEPEC_v1.00.xsd",
         [](TInfEvento& e) {
             e.cOrgao = 91;
             TDetEvento& d = e.detEvento;
             d.cOrgaoAutor = 35;
             d.tpAutor = TdfTipoAutor::atEmpresaEmitente;
             d.verAplic = u"Rerodadu 1.0"_s;
             d.dhEmi = QDateTime(QDate(2026, 12, 14), QTime(9, 0));
             d.tpNF = TdfTipoNFe::tnSaida;
             d.IE = u"110042490114"_s;
             d.dest.UF = u"RJ"_s;
             d.dest.CNPJCPF = u"111.444.777-35"_s;
             // The * needs text that parses as a number, because the result is used without a
             // check.
             d.vNF = *Currency::parsePlain(u"1500.5");
             d.vICMS = *Currency::parsePlain(u"270.09");
         }},
        {TdfTpEvento::tePedProrrog1, "envEvento_v1.00.xsd",
         [](TInfEvento& e) {
             e.detEvento.nProt = u"135260000000001"_s;
             TitemPedidoCollectionItem& item = e.detEvento.itemPedido.New();
             item.numItem = 1;
             item.qtdeItem = *Currency::parsePlain(u"2.5");
         },
         "e111500_v1.00.xsd"},
        {TdfTpEvento::teCanPedProrrog1, "envEvento_v1.00.xsd",
         [](TInfEvento& e) {
             e.detEvento.idPedidoCancelado = u"ID111500"_s + ChaveEvento + u"01"_s;
             e.detEvento.nProt = u"135260000000001"_s;
         },
         "e111502_v1.00.xsd"},
        {TdfTpEvento::teCancelamentoPorSubstituicao, "envEventoCancSubst_v1.00.xsd",
         [](TInfEvento& e) {
             TDetEvento& d = e.detEvento;
             d.cOrgaoAutor = 35;
             d.verAplic = u"Rerodadu 1.0"_s;
             d.nProt = u"135260000000001"_s;
             d.xJust = u"Nota substituida por outra emitida"_s;
             d.chNFeRef = ChaveSubstituta;
         }},
    };
    for (const CasoEsquema& caso : casos) {
        SCOPED_TRACE(caso.esquema + std::string(" ") + TpEventoToStr(caso.tipo).toStdString());
        // Leaves one event per case, which detalhe relies on since it cuts out the first
        // detEvento. The alerts are emptied as well, so those of an earlier case do not count
        // against this one.
        evento.Evento.Clear();
        evento.Gerador.ListaDeAlertas.clear();
        caso.preencher(novo(caso.tipo));
        const QString xml = gerarAssinado();
        EXPECT_EQ(validarContraEsquema(xml, QString::fromLatin1(caso.esquema)), QString()) << xml.toStdString();
        // For these kinds the schema of the envelope leaves the detail to a second schema, so the
        // detail is validated apart.
        if (caso.esquemaDetalhe) {
            EXPECT_EQ(validarContraEsquema(detalhe(xml), QString::fromLatin1(caso.esquemaDetalhe)), QString());
        }
    }
}

TEST_F(EventoNFeTest, IdentifierTakesTypeKeyAndTwoDigitSequence) {
    TInfEvento& e = novo(TdfTpEvento::teCancelamento);
    e.detEvento.nProt = u"135260000000001"_s;
    e.detEvento.xJust = u"Erro na digitação dos valores"_s;
    EXPECT_TRUE(evento.GerarXml());
    EXPECT_EQ(e.Id, u"ID110111"_s + ChaveEvento + u"01"_s);
    // 2 letters, 6 digits of type, 44 of key and 2 of sequence make 54.
    EXPECT_EQ(e.Id.size(), 54);

    evento.Gerador.ListaDeAlertas.clear();
    e.nSeqEvento = 123;
    EXPECT_FALSE(evento.GerarXml());
    // The sequence is padded to two digits but never cut: 123 goes in whole and the Id grows to 55
    // characters. The single alert is about the sequence, not about the Id.
    EXPECT_EQ(e.Id, u"ID110111"_s + ChaveEvento + u"123"_s);
    EXPECT_EQ(evento.Gerador.ListaDeAlertas,
              QStringList{u"HP15|nSeqEvento|Tamanho maior que o máximo permitido [123]"_s});
}

TEST_F(EventoNFeTest, ShortIdentifierAndBadKeyAreAlerts) {
    // The correct check digit is 6, so the key has the right length but fails its check.
    novo(TdfTpEvento::teManifDestCiencia, ChaveEvento.left(43) + u'9');
    EXPECT_FALSE(evento.GerarXml());
    EXPECT_TRUE(evento.Gerador.ListaDeAlertas.contains(u"HP12|chNFe|Chave de NFe inválida"_s));

    evento.Gerador.ListaDeAlertas.clear();
    // With 40 digits of key the Id has 50 characters instead of 54, which raises the alert for the
    // Id.
    evento.Evento.GetItem(0).InfEvento.chNFe = ChaveEvento.left(40);
    EXPECT_FALSE(evento.GerarXml());
    EXPECT_TRUE(evento.Gerador.ListaDeAlertas.contains(u"HP07|ID|ID de Evento inválido"_s));
}

TEST_F(EventoNFeTest, OrgaoComesFromTheKeyWhenZero) {
    TInfEvento& e = novo(TdfTpEvento::teManifDestCiencia);
    // cOrgao was left at zero, so the first two digits of the key, 35, are used. A value set
    // explicitly wins, as the 91 below shows.
    EXPECT_EQ(e.GetcOrgao(), 35);
    evento.GerarXml();
    EXPECT_TRUE(evento.Gerador.ArquivoFormatoXML.contains(u"<cOrgao>35</cOrgao>"_s));
    e.cOrgao = 91;
    evento.GerarXml();
    EXPECT_TRUE(evento.Gerador.ArquivoFormatoXML.contains(u"<cOrgao>91</cOrgao>"_s));
    // A key that does not begin with a number gives 0 rather than an error.
    e.chNFe = u"XX"_s;
    e.cOrgao = 0;
    EXPECT_EQ(e.GetcOrgao(), 0);
}

TEST_F(EventoNFeTest, AuthorIsACpfCarriedInTheCnpjOnlyOnSeriesOfPeople) {
    struct Caso {
        QString chave;
        QString esperado;
    };
    // Both cases have the same author, a CPF filled up with three zeros to the 14 digits of a
    // CNPJ. With series 920 the zeros are dropped and the CPF tag is used; with series 1 all 14
    // digits stay under CNPJ.
    for (const Caso& caso :
         {Caso{ChaveSerie920, u"<CPF>11144477735</CPF>"_s}, Caso{ChaveEvento, u"<CNPJ>00011144477735</CNPJ>"_s}}) {
        evento.Evento.Clear();
        novo(TdfTpEvento::teManifDestCiencia, caso.chave).CNPJ = u"00011144477735"_s;
        evento.GerarXml();
        EXPECT_TRUE(evento.Gerador.ArquivoFormatoXML.contains(caso.esperado)) << caso.chave.toStdString();
    }
}

TEST_F(EventoNFeTest, ConfirmationWritesOnlyItsDescriptionAndNoSignatureWithoutReference) {
    novo(TdfTpEvento::teManifDestConfirmacao);
    evento.GerarXml();
    const QString xml = evento.Gerador.ArquivoFormatoXML;
    // No other detail field was set, and none may appear empty beside the description.
    EXPECT_TRUE(
        xml.contains(u"<detEvento versao=\"1.00\"><descEvento>Confirmacao da Operacao</descEvento></detEvento>"_s));
    EXPECT_TRUE(xml.contains(u"<dhEvento>2026-12-14T10:00:00-03:00</dhEvento>"_s));
    EXPECT_FALSE(xml.contains(u"Signature"_s));
}

TEST_F(EventoNFeTest, CorrectionLetterCarriesTheFixedConditionOfUse) {
    TInfEvento& e = novo(TdfTpEvento::teCCe);
    e.detEvento.xCorrecao = u"Endereco de entrega: Rua das Flores, 10"_s;
    e.detEvento.SetxCondUso({});
    // The exact length guards the fixed text against accidental edits.
    EXPECT_EQ(e.detEvento.xCondUso().size(), 525);
    ASSERT_TRUE(evento.GerarXml());
    EXPECT_TRUE(evento.Gerador.ArquivoFormatoXML.contains(u"<xCondUso>"_s + e.detEvento.xCondUso() + u"</xCondUso>"_s));
}

TEST_F(EventoNFeTest, EpecOfAnNFCeWithoutRecipientWritesTheAmountsOutsideDest) {
    // dest is left empty on purpose. The group is then omitted, and the amounts must follow IE
    // directly instead of being lost with it.
    TInfEvento& e = novo(TdfTpEvento::teEPECNFe, ChaveNFCe);
    TDetEvento& d = e.detEvento;
    d.cOrgaoAutor = 35;
    d.verAplic = u"Rerodadu 1.0"_s;
    d.dhEmi = QDateTime(QDate(2026, 12, 14), QTime(9, 0));
    d.IE = u"110042490114"_s;
    d.vNF = Currency(100);
    d.vICMS = Currency(18);
    ASSERT_TRUE(evento.GerarXml()) << evento.Gerador.ListaDeAlertas.join(u'\n').toStdString();
    const QString xml = evento.Gerador.ArquivoFormatoXML;
    EXPECT_FALSE(xml.contains(u"<dest>"_s));
    EXPECT_TRUE(xml.contains(u"<IE>110042490114</IE><vNF>100.00</vNF><vICMS>18.00</vICMS></detEvento>"_s));
}

TEST_F(EventoNFeTest, DescriptionTableCoversSharedAndUnlistedTypes) {
    TInfEvento e;
    const std::pair<TdfTpEvento, QString> casos[] = {
        {TdfTpEvento::teEPEC, u"EPEC"_s},
        {TdfTpEvento::teMDFeCancelado2, u"MDF-e Cancelado"_s},
        {TdfTpEvento::teEventoFiscoCPP2, u"Evento Fisco"_s},
        {TdfTpEvento::teCancelamentoPorSubstituicao, u"Cancelamento por substituicao"_s},
        {TdfTpEvento::teGTV, QString()},
    };
    for (const auto& [tipo, descricao] : casos) {
        e.tpEvento = tipo;
        EXPECT_EQ(e.GetDescEvento(), descricao);
    }
    // The unmapped type gives an empty code here, while TpEventoToStr gives -99999 for it.
    e.tpEvento = TdfTpEvento::teNaoMapeado;
    EXPECT_EQ(e.GetTipoEvento(), QString());
}

TEST_F(EventoNFeTest, AnEventWithoutItsDateIsAnAlert) {
    novo(TdfTpEvento::teManifDestCiencia).dhEvento = QDateTime();
    EXPECT_FALSE(evento.GerarXml());
    // Comparing the whole list shows that the missing date raises this one alert and no others.
    EXPECT_EQ(evento.Gerador.ListaDeAlertas, QStringList{u"HP13|dhEvento|Nenhum valor informado"_s});
}
