/*
 * Fills a model note with sample data, changes the fields a case is about, runs the XML writer and
 * compares the text and the alerts with literal expectations. Data goes from preencherNota into a
 * TNFe, through gerar or a TNFeW built by hand, and back as XML that grupo cuts down to one
 * element. Because whole strings are compared, element order, padding and decimals count as much
 * as the values. The writer also changes the model it is given, so several tests read results back
 * from the note, or alter it and write it again under another layout version.
 */
#include "nfe/model/nfew.h"

#include "nfe/model/fiscalchecks.h"
#include "nfe/model/nfe.h"
#include "nfe/model/tests/nfewfixture.h"
#include "nfe/model/tests/nfewtesting.h"
#include "nfe/model/tests/qtprinters.h"
#include "nfe/model/timezoneconf.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <libxml/parser.h>

using namespace Qt::StringLiterals;

namespace {

using NFeWTest = NFeWFixture;

// Tells whether libxml2 can parse the text, which catches unbalanced tags or unescaped characters
// that substring checks could miss. It checks syntax, not conformity to a schema.
bool xmlBemFormado(const QString& xml) {
    // The length handed to libxml2 must count UTF-8 bytes, not QString characters, since an
    // accented letter takes more than one byte. The array also has to outlive the parse.
    const QByteArray bytes = xml.toUtf8();
    // A null result means the text was not well formed. The options forbid network access and keep
    // parser messages out of the test output.
    xmlDocPtr doc = xmlReadMemory(bytes.constData(), int(bytes.size()), "nfe.xml", nullptr,
                                  XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    // xmlFreeDoc accepts null, so a failed parse needs no branch here.
    xmlFreeDoc(doc);
    return doc != nullptr;
}

// The issuer group is expected to be identical under the three layouts of the first test, so it is
// held once instead of in the table.
const QString EmitEsperado =
    u"<emit><CNPJ>11222333000181</CNPJ><xNome>Comercio Exemplo Ltda</xNome><xFant>Exemplo</xFant><enderEmit>"
    "<xLgr>Rua das Flores</xLgr><nro>007</nro><xBairro>Centro</xBairro><cMun>3550308</cMun><xMun>Sao Paulo</xMun>"
    "<UF>SP</UF><CEP>01001000</CEP><cPais>1058</cPais><xPais>BRASIL</xPais><fone>1133334444</fone></enderEmit>"
    "<IE>110042490114</IE><CRT>3</CRT></emit>"_s;
// Kept apart from the rest of dest because the address is the same in the three layouts, while the
// fields after it differ.
const QString EnderDestEsperado =
    u"<enderDest><xLgr>Avenida Atlantica</xLgr><nro>1500</nro><xCpl>Apto 12</xCpl><xBairro>Copacabana</xBairro>"
    "<cMun>3304557</cMun><xMun>Rio de Janeiro</xMun><UF>RJ</UF><CEP>22021001</CEP><cPais>1058</cPais>"
    "<xPais>BRASIL</xPais></enderDest>"_s;
// Stops after qCom; the first test appends the price and taxable-unit fields to complete the prod
// group.
const QString ProdInicio =
    u"<prod><cProd>P1</cProd><cEAN>SEM GTIN</cEAN><xProd>Caneta azul</xProd>"
    "<NCM>96081000</NCM><CEST>1900900</CEST><CFOP>6102</CFOP><uCom>UN</uCom><qCom>10.0000</qCom>"_s;

// One row of expectations for the first test. The strings are complete groups with their opening
// and closing tags, and det holds the expected prod element.
struct Layout {
    double versao;
    QString ide;
    QString dest;
    QString det;
};

// Compares complete groups, so an element that is added, dropped or moved fails the test even when
// its value is right. The three rows show what depends on the version: indPag is gone in 4.00, and
// 2.00 has separate date and time fields, no idDest, indFinal or indPres, and an empty IE in place
// of indIEDest.
TEST_F(NFeWTest, FixtureNoteWritesIdentificationPartiesAndProductExactlyPerLayout) {
    const QString ideComum = u"<tpImp>1</tpImp><tpEmis>1</tpEmis><cDV>1</cDV><tpAmb>1</tpAmb><finNFe>1</finNFe>"_s;
    // Tail of ide for 3.10 and 4.00, from the issue date on. It starts after nNF so that the rows
    // can put indPag between natOp and mod.
    const QString ide3 =
        u"<dhEmi>2026-03-05T10:20:30-03:00</dhEmi><dhSaiEnt>2026-03-05T11:00:00-03:00</dhSaiEnt>"
        "<tpNF>1</tpNF><idDest>2</idDest><cMunFG>3550308</cMunFG>"_s +
        ideComum +
        u"<indFinal>0</indFinal><indPres>1</indPres><procEmi>0</procEmi>"
        "<verProc>Gestao 1.0</verProc></ide>"_s;
    const QString cabecalho = u"<ide><cUF>35</cUF><cNF>12345678</cNF><natOp>VENDA DE MERCADORIA</natOp>"_s;
    const QString numero = u"<mod>55</mod><serie>1</serie><nNF>123</nNF>"_s;
    // The ampersand in the name must come out as an entity; this is where escaping of ordinary
    // note text is checked.
    const QString destCPF = u"<dest><CPF>12345678909</CPF><xNome>Maria &amp; Filhos</xNome>"_s + EnderDestEsperado;
    const QString det10 = ProdInicio +
                          u"<vUnCom>1.5000000000</vUnCom><vProd>15.00</vProd><cEANTrib>SEM GTIN</cEANTrib>"
                          "<uTrib>UN</uTrib><qTrib>10.0000</qTrib><vUnTrib>1.5000000000</vUnTrib>"
                          "<indTot>1</indTot></prod>"_s;
    const Layout layouts[] = {
        {4.00, cabecalho + numero + ide3,
         destCPF + u"<indIEDest>9</indIEDest><email>maria@example.com</email></dest>"_s, det10},
        {3.10, cabecalho + u"<indPag>0</indPag>"_s + numero + ide3,
         destCPF + u"<indIEDest>9</indIEDest><email>maria@example.com</email></dest>"_s, det10},
        {2.00,
         cabecalho + u"<indPag>0</indPag>"_s + numero +
             u"<dEmi>2026-03-05</dEmi><dSaiEnt>2026-03-05</dSaiEnt><hSaiEnt>11:00:00</hSaiEnt><tpNF>1</tpNF>"
             "<cMunFG>3550308</cMunFG>"_s +
             ideComum + u"<procEmi>0</procEmi><verProc>Gestao 1.0</verProc></ide>"_s,
         destCPF + u"<IE/><email>maria@example.com</email></dest>"_s, det10},
    };
    for (const Layout& l : layouts) {
        // Adds the version to failure messages, since the assertions are shared by the rows of the
        // loop.
        SCOPED_TRACE(l.versao);
        TNFe nfe;
        nfewfixture::preencherNota(nfe, l.versao);
        QStringList alertas;
        const QString xml = gerar(nfe, &alertas);
        EXPECT_TRUE(alertas.isEmpty()) << alertas.join(u'\n').toStdString();
        // The Id is "NFe" plus the 44-digit key: 35 state, 2603 year and month, 11222333000181
        // CNPJ, 55 model, 001 series, 000000123 number, 1 emission type, 12345678 code, 1 check
        // digit. Two fixed decimals are needed to get "3.10" rather than "3.1".
        EXPECT_TRUE(xml.startsWith(u"<NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\"><infNFe versao=\""_s +
                                   QString::number(l.versao, 'f', 2) +
                                   u"\" Id=\"NFe35260311222333000181550010000001231123456781\"><ide>"_s));
        EXPECT_EQ(grupo(xml, u"ide"_s), l.ide);
        EXPECT_EQ(grupo(xml, u"emit"_s), EmitEsperado);
        EXPECT_EQ(grupo(xml, u"dest"_s), l.dest);
        EXPECT_EQ(grupo(xml, u"prod"_s), l.det);
        EXPECT_TRUE(xmlBemFormado(xml));
    }
}

// Shows that writing has side effects: the key, the code and the check digit are stored in the
// note, so the model agrees with the XML afterwards.
TEST_F(NFeWTest, KeyIdCheckDigitAndDrawnCodeGoBackIntoTheModel) {
    TNFe nfe;
    nfewfixture::preencherNota(nfe, 4.00);
    // Zero asks the writer to draw a code. Its value is unknown to the test, so the checks below
    // compare the model and the XML with the key instead of a literal.
    nfe.ide.cNF = 0;
    const QString xml = gerar(nfe);
    // Drops the "NFe" prefix, leaving the key alone.
    const QString chave = nfe.infNFe.Id.mid(3);
    // An assertion that ends the test, because the slices below rely on the 44-digit layout.
    ASSERT_EQ(chave.size(), 44);
    EXPECT_TRUE(ValidarChave(chave));
    // Digits 35 to 42, counted from zero, are the code and the last one is the check digit. The
    // model holds a number, so leading zeros vanish here, while the XML checks further down
    // compare the eight-digit text with its zeros.
    EXPECT_EQ(nfe.ide.cNF, chave.mid(35, 8).toInt());
    EXPECT_NE(nfe.ide.cNF, 0);
    EXPECT_EQ(nfe.ide.cDV, chave.right(1).toInt());
    EXPECT_TRUE(xml.contains(u"<cNF>"_s + chave.mid(35, 8) + u"</cNF>"_s));
    EXPECT_TRUE(xml.contains(u"<cDV>"_s + chave.right(1) + u"</cDV>"_s));

    // A note the tax office issues carries the office's CNPJ in its key.
    nfe.avulsa.CNPJ = u"00394460005887"_s;
    nfe.avulsa.UF = u"SP"_s;
    gerar(nfe);
    // Offset 9 skips "NFe" (3), the state (2) and the year and month (4). The note already had an
    // Id from the first run, so this also shows the key being built again rather than kept.
    EXPECT_EQ(nfe.infNFe.Id.mid(9, 14), u"00394460005887"_s);
}

// Pins the versions at which ide changes: the timestamp with offset and idDest are present from
// 3.00 on, and indPag is present up to 3.10.
TEST_F(NFeWTest, VersionBranchesOfIdentification) {
    struct Caso {
        double versao;
        bool dhEmi, indPag, idDest;
    };
    for (const Caso c : {Caso{4.00, true, false, true}, Caso{3.10, true, true, true}, Caso{3.00, true, true, true},
                         Caso{2.00, false, true, false}, Caso{1.10, false, true, false}}) {
        SCOPED_TRACE(c.versao);
        TNFe nfe;
        nfewfixture::preencherNota(nfe, c.versao);
        const QString ide = grupo(gerar(nfe), u"ide"_s);
        EXPECT_EQ(ide.contains(u"<dhEmi>2026-03-05T10:20:30-03:00</dhEmi>"_s), c.dhEmi);
        // Expecting the opposite of dhEmi makes sure that one date form is there and the other is
        // not; both or neither would fail.
        EXPECT_EQ(ide.contains(u"<dEmi>2026-03-05</dEmi>"_s), !c.dhEmi);
        EXPECT_EQ(ide.contains(u"<indPag>"_s), c.indPag);
        EXPECT_EQ(ide.contains(u"<idDest>"_s), c.idDest);
    }
}

TEST_F(NFeWTest, ReferencedDocumentsStandByVersionAndShareOneGroup) {
    TNFe nfe;
    nfewfixture::preencherNota(nfe, 2.00);
    TNFrefCollectionItem& ref = nfe.ide.NFref.Add();
    // One item carries both a key and a coupon. Both are expected inside a single NFref, in this
    // order, not split over two.
    ref.refNFe = u"35260311222333000181550010000001231123456781"_s;
    ref.refECF.mod = TdfECFModRef::emr2D;
    ref.refECF.nECF = u"7"_s;
    ref.refECF.nCOO = u"1234"_s;
    TNFrefCollectionItem& papel = nfe.ide.NFref.Add();
    // Values are given in member order: state, year and month, tax number, model, series, number.
    // The 11-digit tax number must come out as CPF, and model 1 as "01".
    papel.refNF = {35, u"2602"_s, u"12345678909"_s, 1, 1, 55};
    const QString refs =
        u"<NFref><refNFe>35260311222333000181550010000001231123456781</refNFe><refECF><mod>2D</mod>"
        "<nECF>007</nECF><nCOO>001234</nCOO></refECF></NFref><NFref><refNF><cUF>35</cUF>"
        "<AAMM>2602</AAMM><CPF>12345678909</CPF><mod>01</mod><serie>1</serie><nNF>55</nNF></refNF>"
        "</NFref>"_s;
    QStringList alertas;
    EXPECT_TRUE(gerar(nfe, &alertas).contains(u"<cMunFG>3550308</cMunFG>"_s + refs + u"<tpImp>"_s));
    EXPECT_TRUE(alertas.isEmpty()) << alertas.join(u'\n').toStdString();

    nfe.infNFe.versao = 4.00;
    // A contingency time without a justification: xJust is still written, as an empty element, and
    // the omission is reported as the single alert.
    nfe.ide.dhCont = QDateTime(QDate(2026, 3, 5), QTime(9, 0));
    EXPECT_TRUE(gerar(nfe, &alertas)
                    .contains(u"<verProc>Gestao 1.0</verProc><dhCont>2026-03-05T09:00:00-03:00</dhCont>"
                              "<xJust/>"_s +
                              refs + u"</ide>"_s));
    EXPECT_EQ(alertas, QStringList{u"B29|xJust|Justificativa de entrada em contingencia|Nenhum valor informado"_s});
}

// The three errors are reported in one run, so a bad reference does not stop the later checks.
TEST_F(NFeWTest, ReferencedDocumentChecks) {
    TNFe nfe;
    nfewfixture::preencherNota(nfe, 3.10);
    TNFrefCollectionItem& ref = nfe.ide.NFref.Add();
    // The last digit is wrong: the modulus 11 rule gives a remainder of 2 for the first 43 digits,
    // hence 9, while the key ends in 0.
    ref.refCTe = u"35260311222333000181570010000001231123456780"_s;
    // Month 13 makes the period invalid, and model 2 is refused, where the previous test has model
    // 1 accepted.
    ref.refNF = {35, u"2613"_s, u"11222333000181"_s, 2, 1, 9};
    QStringList alertas;
    gerar(nfe, &alertas);
    EXPECT_EQ(alertas,
              (QStringList{u"B16|AAMM|Ano e Mês|Periodo inválido"_s, u"B18|mod|Modelo|Modelo de documento inválido"_s,
                           u"B20i|refCTe|Chave de acesso do CT-e referenciado|Conteúdo inválido"_s}));
}

// A referenced coupon is written with its own numbers: digits are padded,
// anything else stands as given with an alert, never as another coupon's.
TEST_F(NFeWTest, ReferencedCouponNumbersAreItsDigitsOrAlerted) {
    const QString descECF = u"Número de ordem seqüencial do ECF"_s;
    const QString descCOO = u"Número do Contador de Ordem de Operação - COO"_s;
    // escrito is the expected text of both numbers, and alertas the exact alerts in order; an
    // empty list demands that none is raised.
    struct Caso {
        QString nECF, nCOO, escrito;
        QStringList alertas;
    };
    // Widths are three for nECF and six for nCOO. " 0012 " loses its blanks and surplus zeros and
    // is padded to "012". "1A" gets two alerts, for content and for length, whereas "12-345" has
    // six characters and gets one. "1234567" is too long but is not cut.
    const Caso casos[] = {
        {u" 0012 "_s, u"98765"_s, u"<nECF>012</nECF><nCOO>098765</nCOO>"_s, {}},
        {u"1A"_s,
         u"12-345"_s,
         u"<nECF>1A</nECF><nCOO>12-345</nCOO>"_s,
         {u"B20l|nECF|"_s + descECF + u"|Conteúdo inválido"_s,
          u"B20l|nECF|"_s + descECF + u"|Tamanho menor que o mínimo permitido [1A]"_s,
          u"B20m|nCOO|"_s + descCOO + u"|Conteúdo inválido"_s}},
        {u"5"_s,
         u"1234567"_s,
         u"<nECF>005</nECF><nCOO>1234567</nCOO>"_s,
         {u"B20m|nCOO|"_s + descCOO + u"|Tamanho maior que o máximo permitido [1234567]"_s}},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nECF.toStdString());
        TNFe nfe;
        nfewfixture::preencherNota(nfe, 4.00);
        TNFrefCollectionItem& ref = nfe.ide.NFref.Add();
        ref.refECF.mod = TdfECFModRef::emr2D;
        ref.refECF.nECF = caso.nECF;
        ref.refECF.nCOO = caso.nCOO;
        QStringList alertas;
        EXPECT_TRUE(gerar(nfe, &alertas).contains(u"<refECF><mod>2D</mod>"_s + caso.escrito + u"</refECF>"_s));
        EXPECT_EQ(alertas, caso.alertas);
    }
}

// The alerts are expected in the order in which the groups are written: issuer, recipient,
// delivery place, item.
TEST_F(NFeWTest, AlertsForBadCnpjUnknownMunicipalityAndBadGtin) {
    TNFe nfe;
    nfewfixture::preencherNota(nfe, 4.00);
    // The right check digits for this CNPJ are 81, as in the fixture's issuer.
    nfe.Emit.CNPJCPF = u"11222333000182"_s;
    // One more than 3304557, the code the fixture uses for Rio de Janeiro.
    nfe.dest.enderDest.cMun = 3304558;
    // The other delivery fields are filled with plausible values so that the unknown municipality
    // and state are the only alerts from this group.
    nfe.entrega.xLgr = u"Rua B"_s;
    nfe.entrega.CNPJCPF = u"11222333000181"_s;
    nfe.entrega.nro = u"1"_s;
    nfe.entrega.xBairro = u"Centro"_s;
    nfe.entrega.cMun = 1234567;
    nfe.entrega.xMun = u"Lugar"_s;
    nfe.entrega.UF = u"XX"_s;
    // The weighted sum of the first twelve digits is 135, so the check digit would be 5, not 0.
    nfe.det.Items(0).prod.cEAN = u"7891234567890"_s;
    QStringList alertas;
    gerar(nfe, &alertas);
    EXPECT_EQ(alertas,
              (QStringList{u"C02|CNPJ|CNPJ|Conteúdo inválido"_s, u"E10|cMun||Conteúdo inválido"_s,
                           u"G07|cMun||Conteúdo inválido"_s, u"G09|UF||Conteúdo inválido"_s,
                           u"I03|cEAN|Código de Barra do Item|GTIN inválido: dígito verificador incorreto"_s}));
}

// Uses TNFeW directly because gerar returns alerts as fields parted by bars, while this test is
// about the text the writer produces with its options left alone.
TEST_F(NFeWTest, DefaultAlertFormatCarriesTheGroupPath) {
    TNFe nfe;
    nfewfixture::preencherNota(nfe, 4.00);
    // Three digits, which is not one of the permitted GTIN lengths, so the length message is
    // expected rather than the check digit one.
    nfe.det.Items(0).prod.cEANTrib = u"123"_s;
    TNFeW w(nfe);
    // A false result goes with the alert below.
    EXPECT_FALSE(w.GerarXml());
    EXPECT_EQ(w.Gerador.ListaDeAlertas,
              QStringList{u"TAG:<det nItem=\"1\"><prod> ID:I12/cEANTrib(Código de Barra do Item Tributação) - "
                          "GTIN inválido: deve ter 8, 12, 13 ou 14 dígitos."_s});
}

// Each of the four counts is one above its limit: 991 items for 990, 501 references for 500, 11
// autXML for 10 and 9 NVE for 8. Exceeding a maximum is reported but drops nothing from the XML.
TEST_F(NFeWTest, OccurrenceMaximaAlertButEveryGroupIsWritten) {
    TNFe nfe;
    nfewfixture::preencherNota(nfe, 4.00, 991);
    for (int i = 0; i < 501; ++i) nfe.ide.NFref.Add().refNFe = u"35260311222333000181550010000001231123456781"_s;
    for (int i = 0; i < 11; ++i) nfe.autXML.Add().CNPJCPF = u"11222333000181"_s;
    for (int i = 0; i < 9; ++i) nfe.det.Items(0).prod.NVE.Add().NVE = u"AA0001"_s;
    QStringList alertas;
    const QString xml = gerar(nfe, &alertas);
    // The item count is reported last, after the alert raised inside the first item, so H02
    // follows I05a.
    EXPECT_EQ(
        alertas,
        (QStringList{
            u"B12a|NFref|Quantidade de Documento Fiscal|Número de ocorrências maior que o máximo permitido - Máximo 500"_s,
            u"G50|autXML||Número de ocorrências maior que o máximo permitido - Máximo 10"_s,
            u"I05a|NVE|Numero do item|Número de ocorrências maior que o máximo permitido - Máximo 8"_s,
            u"H02|nItem|Numero do item|Número de ocorrências maior que o máximo permitido - Máximo 990"_s}));
    EXPECT_EQ(xml.count(u"<NFref>"_s), 501);
    EXPECT_EQ(xml.count(u"<autXML>"_s), 11);
    EXPECT_EQ(xml.count(u"<NVE>"_s), 9);
    EXPECT_TRUE(xml.contains(u"<det nItem=\"991\">"_s));
}

// Filling procNFe is enough to have the note wrapped in nfeProc with the protocol behind it.
TEST_F(NFeWTest, ProcessedNoteWrapsTheNoteAndEscapesTheProtocol) {
    TNFe nfe;
    nfewfixture::preencherNota(nfe, 4.00);
    TProcNFe& p = nfe.procNFe;
    // Differs from the environment of the fixture's note, so the expected 2 can only come from the
    // protocol data.
    p.tpAmb = TdfTipoAmbiente::taHomologacao;
    // The angle brackets here, and the ampersand and quotes in xMotivo, check that protocol text
    // is escaped like the text of the note.
    p.verAplic = u"SP_NFE_PL<009>"_s;
    p.chNFe = u"35260311222333000181550010000001231123456781"_s;
    p.dhRecbto = QDateTime(QDate(2026, 3, 5), QTime(10, 21, 0));
    p.nProt = u"135260000000001"_s;
    p.digVal = u"abc="_s;
    p.cStat = 100;
    p.xMotivo = u"Autorizado o uso da NF-e & \"ok\""_s;
    const QString xml = gerar(nfe);
    EXPECT_TRUE(xml.startsWith(u"<nfeProc versao=\"4.00\" xmlns=\"http://www.portalfiscal.inf.br/nfe\"><NFe xmlns="_s));
    EXPECT_TRUE(xml.endsWith(
        u"</infNFe></NFe><protNFe versao=\"4.00\"><infProt><tpAmb>2</tpAmb><verAplic>SP_NFE_PL&lt;009&gt;</verAplic>"
        "<chNFe>35260311222333000181550010000001231123456781</chNFe><dhRecbto>2026-03-05T10:21:00-03:00</dhRecbto>"
        "<nProt>135260000000001</nProt><digVal>abc=</digVal><cStat>100</cStat>"
        "<xMotivo>Autorizado o uso da NF-e &amp; &quot;ok&quot;</xMotivo></infProt></protNFe></nfeProc>"_s));
    EXPECT_TRUE(xmlBemFormado(xml));

    // In 2.00 the receipt time loses its offset. A nonzero cMsg brings both message fields, and
    // the blank xMsg is written as an opening and closing pair, not as a short empty tag.
    nfe.infNFe.versao = 2.00;
    p.cMsg = 200;
    EXPECT_TRUE(gerar(nfe).contains(u"<dhRecbto>2026-03-05T10:21:00</dhRecbto>"_s));
    EXPECT_TRUE(gerar(nfe).contains(u"<cMsg>200</cMsg><xMsg></xMsg></infProt>"_s));
}

// Covers three situations: no signature data, data present under the settings gerar uses, and data
// present under an option that leaves it out.
TEST_F(NFeWTest, SignatureIsWrittenAsTheOptionSays) {
    TNFe nfe;
    nfewfixture::preencherNota(nfe, 4.00);
    EXPECT_FALSE(gerar(nfe).contains(u"<Signature"_s));

    nfe.Signature.DigestValue = u"ZGlnZXN0"_s;
    nfe.Signature.SignatureValue = u"c2lnbmF0dXJl"_s;
    nfe.Signature.X509Certificate = u"Y2VydA=="_s;
    const QString xml = gerar(nfe);
    // The test does not set the URI; the writer makes it from "#" and the Id and stores it in the
    // model.
    EXPECT_EQ(nfe.Signature.URI, u"#NFe35260311222333000181550010000001231123456781"_s);
    EXPECT_TRUE(xml.contains(u"</infNFe><Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\">"_s));
    EXPECT_TRUE(xml.contains(u"<DigestValue>ZGlnZXN0</DigestValue>"_s));
    EXPECT_TRUE(xml.endsWith(u"</Signature></NFe>"_s));

    TNFeW w(nfe);
    // With this option a note that already holds signature values is written without its Signature
    // group.
    w.Opcoes.GerarTagAssinatura = TdfTagAssinatura::taSomenteParaNaoAssinada;
    w.GerarXml();
    EXPECT_FALSE(w.Gerador.ArquivoFormatoXML.contains(u"<Signature"_s));
}

// Two items are needed to show that the test-environment text replaces the name of the first
// product while the second keeps its own.
TEST_F(NFeWTest, ConsumerNoteWithoutRecipientHasNoDestAndASupplement) {
    TNFe nfe;
    nfewfixture::preencherNota(nfe, 4.00, 2);
    nfe.ide.mod = 65;
    nfe.ide.tpAmb = TdfTipoAmbiente::taHomologacao;
    // Clears the recipient the fixture filled in; with an empty one the writer must leave dest out
    // altogether.
    nfe.dest = TDest();
    nfe.infNFeSupl.qrCode = u"https://www.homologacao.nfce.fazenda.sp.gov.br/qrcode?p=1"_s;
    nfe.infNFeSupl.urlChave = u"https://www.nfce.fazenda.sp.gov.br/consulta"_s;
    QStringList alertas;
    const QString xml = gerar(nfe, &alertas);
    EXPECT_FALSE(xml.contains(u"<dest>"_s));
    EXPECT_FALSE(xml.contains(u"<dhSaiEnt>"_s));
    EXPECT_TRUE(xml.contains(u"<xProd>NOTA FISCAL EMITIDA EM AMBIENTE DE HOMOLOGACAO - SEM VALOR FISCAL</xProd>"_s));
    // The attribute is passed as part of the group name, which selects the second det instead of
    // the first.
    EXPECT_TRUE(grupo(xml, u"det nItem=\"2\""_s).contains(u"<xProd>Caneta azul</xProd>"_s));
    EXPECT_TRUE(
        xml.contains(u"</infNFe><infNFeSupl><qrCode><![CDATA[https://www.homologacao.nfce.fazenda.sp.gov.br"
                     "/qrcode?p=1]]></qrCode><urlChave>https://www.nfce.fazenda.sp.gov.br/consulta</urlChave>"
                     "</infNFeSupl></NFe>"_s));
    // The single alert is about the short qrCode. value(0) yields an empty string on an empty
    // list, so the next checks fail cleanly instead of reading out of range.
    EXPECT_EQ(alertas.size(), 1);
    EXPECT_TRUE(alertas.value(0).startsWith(u"ZX02|qrCode|"_s)) << alertas.value(0).toStdString();
    EXPECT_TRUE(alertas.value(0).contains(u"Tamanho menor que o mínimo permitido"_s));

    // A recipient with only a CPF: no address, and no IE while it is blank.
    nfe.dest.CNPJCPF = u"12345678909"_s;
    // The name was left blank, yet xNome is expected with the test-environment text.
    nfe.dest.indIEDest = TdfIndIEDest::inNaoContribuinte;
    EXPECT_EQ(grupo(gerar(nfe), u"dest"_s),
              u"<dest><CPF>12345678909</CPF><xNome>NF-E EMITIDA EM AMBIENTE DE HOMOLOGACAO - SEM VALOR FISCAL</xNome>"
              "<indIEDest>9</indIEDest></dest>"_s);
}

// Covers a recipient abroad, the treatment of IE for each indIEDest, and the change the writer
// makes to the model under an old layout.
TEST_F(NFeWTest, ForeignRecipientAndRegistrationRules) {
    TNFe nfe;
    nfewfixture::preencherNota(nfe, 4.00);
    // A country other than 1058 makes the writer replace city and state with 9999999, EXTERIOR and
    // EX, although the model still holds Rio de Janeiro. Postal code and country are kept.
    nfe.dest.enderDest.cPais = 1600;
    nfe.dest.enderDest.xPais = u"CHINA"_s;
    nfe.dest.idEstrangeiro = u"P1234"_s;
    const QString dest = grupo(gerar(nfe), u"dest"_s);
    EXPECT_TRUE(dest.startsWith(u"<dest><idEstrangeiro>P1234</idEstrangeiro>"_s));
    EXPECT_TRUE(
        dest.contains(u"<cMun>9999999</cMun><xMun>EXTERIOR</xMun><UF>EX</UF><CEP>22021001</CEP>"
                      "<cPais>1600</cPais><xPais>CHINA</xPais>"_s));

    // Assigning a fresh note first removes the foreign country and document, so they cannot leak
    // into the registration cases.
    nfewfixture::preencherNota(nfe = TNFe(), 4.00);
    nfe.dest.indIEDest = TdfIndIEDest::inIsento;
    // An exempt recipient gets no IE element even though the model has a value.
    nfe.dest.IE = u"123456"_s;
    EXPECT_FALSE(grupo(gerar(nfe), u"dest"_s).contains(u"<IE>"_s));
    nfe.dest.indIEDest = TdfIndIEDest::inContribuinte;
    // Punctuation is stripped, so 81265480 is expected.
    nfe.dest.IE = u"81.265.480"_s;
    EXPECT_TRUE(grupo(gerar(nfe), u"dest"_s).contains(u"<indIEDest>1</indIEDest><IE>81265480</IE>"_s));

    nfe.infNFe.versao = 2.00;
    nfe.dest.indIEDest = TdfIndIEDest::inNaoContribuinte;
    gerar(nfe);
    // With an IE still filled in, writing as 2.00 turns the indicator in the model into
    // contributor. Code that reuses the note afterwards sees the changed value.
    EXPECT_EQ(nfe.dest.indIEDest, TdfIndIEDest::inContribuinte);
}

// Lookup works in both directions: the issuer has a name and no code, the recipient a code and no
// name.
TEST_F(NFeWTest, MunicipalitiesCompletedFromTheIbgeFiles) {
    QTemporaryDir pasta;
    // The number in the file name is the state code, 35 for SP. The folder holds no other file,
    // which is why the recipient's address is replaced by one in SP.
    QFile arquivo(pasta.filePath(u"MunIBGE-UF35.txt"_s));
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
    // The first line is a usable entry with a Windows line ending; the second has letters where
    // the code should be.
    arquivo.write("3550308 SAO PAULO\r\nABCDEFG BOGUS\r\n");
    // Closing flushes the content to disk, which must happen before the writer opens the file.
    arquivo.close();
    TNFe nfe;
    nfewfixture::preencherNota(nfe, 4.00);
    nfe.Emit.enderEmit.cMun = 0;
    nfe.dest.enderDest = TenderDest();
    nfe.dest.enderDest.xLgr = u"Rua C"_s;
    nfe.dest.enderDest.nro = u"100"_s;
    nfe.dest.enderDest.xBairro = u"Se"_s;
    nfe.dest.enderDest.cMun = 3550308;
    nfe.dest.enderDest.UF = u"SP"_s;
    TNFeW w(nfe);
    w.Opcoes.NormatizarMunicipios = true;
    w.Opcoes.PathArquivoMunicipios = pasta.path();
    w.GerarXml();
    // The name is matched without regard to case, and the issuer's own spelling is kept. The
    // recipient had no name, so it takes the upper-case one from the file.
    EXPECT_TRUE(
        grupo(w.Gerador.ArquivoFormatoXML, u"enderEmit"_s).contains(u"<cMun>3550308</cMun><xMun>Sao Paulo</xMun>"_s));
    EXPECT_TRUE(
        grupo(w.Gerador.ArquivoFormatoXML, u"enderDest"_s).contains(u"<cMun>3550308</cMun><xMun>SAO PAULO</xMun>"_s));

    // A broken line of the file is no reason to stop writing: the code stays 0.
    nfe.Emit.enderEmit.xMun = u"BOGUS"_s;
    // The same writer is run again and sees the new name, so it works on the caller's note and not
    // on a copy made at construction.
    EXPECT_FALSE(w.GerarXml());
    EXPECT_TRUE(
        w.Gerador.ArquivoFormatoXML.contains(u"<enderEmit><xLgr>Rua das Flores</xLgr><nro>007</nro>"
                                             "<xBairro>Centro</xBairro><cMun>0</cMun>"_s));
}

// The expected text runs from the end of dest to the start of det, which also fixes the position
// of retirada. The number "12" is padded to "012".
TEST_F(NFeWTest, PickupPlaceAndTaxOffice) {
    TNFe nfe;
    nfewfixture::preencherNota(nfe, 4.00);
    TRetirada& r = nfe.retirada;
    r.CNPJCPF = u"11222333000181"_s;
    r.xLgr = u"Rua A"_s;
    r.nro = u"12"_s;
    r.xBairro = u"Centro"_s;
    r.cMun = 3550308;
    r.xMun = u"Sao Paulo"_s;
    r.UF = u"SP"_s;
    r.IE = u"ISENTO"_s;
    EXPECT_TRUE(gerar(nfe).contains(
        u"</dest><retirada><CNPJ>11222333000181</CNPJ><xLgr>Rua A</xLgr><nro>012</nro><xBairro>Centro</xBairro>"
        "<cMun>3550308</cMun><xMun>Sao Paulo</xMun><UF>SP</UF><IE>ISENTO</IE></retirada><det"_s));
}

// Fills the optional product groups in one item to check their order after indTot, then rewrites
// the note as 3.10 to see which parts disappear.
TEST_F(NFeWTest, ProductBranches) {
    TNFe nfe;
    nfewfixture::preencherNota(nfe, 4.00);
    TProd& prod = nfe.det.Items(0).prod;
    // Without a CEST, cBenef must follow NCM directly.
    prod.CEST.clear();
    prod.cBenef = u"SP123456"_s;
    TDICollectionItem& di = prod.DI.Add();
    // Refused by the content check together with the drawback number of zeros below, yet both are
    // written as given.
    di.nDI = u"2612345678"_s;
    di.dDI = QDate(2026, 2, 1);
    di.xLocDesemb = u"Santos"_s;
    di.UFDesemb = u"SP"_s;
    di.dDesemb = QDate(2026, 2, 2);
    di.tpViaTransp = TdfTipoViaTransporte::tvAerea;
    di.tpIntermedio = TdfTipoIntermedio::imContaPropria;
    di.cExportador = u"EXP1"_s;
    TAdiCollectionItem& adi = di.adi.Add();
    adi.nAdicao = 1;
    adi.nSeqAdic = 1;
    adi.cFabricante = u"FAB"_s;
    prod.detExport.Add().nDraw = u"00000000000"_s;
    TRastroCollectionItem& lote = prod.rastro.Add();
    lote.nLote = u"L1"_s;
    lote.qLote = Currency(5);
    lote.dFab = QDate(2026, 1, 1);
    lote.dVal = QDate(2027, 1, 1);
    QStringList alertas;
    QString xml = gerar(nfe, &alertas);
    EXPECT_TRUE(xml.contains(u"<NCM>96081000</NCM><cBenef>SP123456</cBenef><CFOP>"_s));
    EXPECT_TRUE(xml.contains(
        u"<indTot>1</indTot><DI><nDI>2612345678</nDI><dDI>2026-02-01</dDI><xLocDesemb>Santos</xLocDesemb>"
        "<UFDesemb>SP</UFDesemb><dDesemb>2026-02-02</dDesemb><tpViaTransp>4</tpViaTransp><tpIntermedio>1</tpIntermedio>"
        "<cExportador>EXP1</cExportador><adi><nAdicao>1</nAdicao><nSeqAdic>1</nSeqAdic><cFabricante>FAB</cFabricante>"
        "</adi></DI><detExport><nDraw>00000000000</nDraw></detExport><rastro><nLote>L1</nLote><qLote>5.000</qLote>"
        "<dFab>2026-01-01</dFab><dVal>2027-01-01</dVal></rastro></prod>"_s));
    EXPECT_EQ(alertas, (QStringList{u"I19|nDI|Numero do Documento de Importação DI/DSI/DA|Conteúdo inválido"_s,
                                    u"I51|nDraw|Número do Drawback|Conteúdo inválido"_s}));

    // di still refers to the entry inside the note, so this changes what is written next. Sea
    // transport brings in vAFRMM even at zero, whereas the air case above had none.
    di.tpViaTransp = TdfTipoViaTransporte::tvMaritima;
    nfe.infNFe.versao = 3.10;
    xml = gerar(nfe);
    EXPECT_TRUE(xml.contains(u"<tpViaTransp>1</tpViaTransp><vAFRMM>0.00</vAFRMM>"_s));
    // Batch tracking and cBenef are still set in the model; the 3.10 layout leaves them out.
    EXPECT_FALSE(xml.contains(u"<rastro>"_s));
    EXPECT_FALSE(xml.contains(u"<cBenef>"_s));
}

// In 1.10 cilin is written as CM3 and CMT as CMKG, and lota is omitted though it is set. Writing
// the same data as 4.00 brings back cilin and lota.
TEST_F(NFeWTest, VehicleOfTheFirstLayoutUsesItsOldElementNames) {
    TNFe nfe;
    nfewfixture::preencherNota(nfe, 1.10);
    TveicProd& v = nfe.det.Items(0).prod.veicProd;
    v.chassi = u"9BWZZZ377VT004251"_s;
    v.cilin = u"1600"_s;
    v.CMT = u"000001500"_s;
    v.lota = 5;
    const QString veic = grupo(gerar(nfe), u"veicProd"_s);
    EXPECT_TRUE(veic.contains(u"<CM3>1600</CM3>"_s));
    EXPECT_TRUE(veic.contains(u"<CMKG>000001500</CMKG>"_s));
    EXPECT_FALSE(veic.contains(u"<lota>"_s));
    EXPECT_FALSE(veic.contains(u"<cilin>"_s));

    nfe.infNFe.versao = 4.00;
    const QString veic4 = grupo(gerar(nfe), u"veicProd"_s);
    EXPECT_TRUE(veic4.contains(u"<cilin>1600</cilin>"_s));
    EXPECT_TRUE(veic4.endsWith(u"<cCorDENATRAN/><lota>5</lota><tpRest>0</tpRest></veicProd>"_s)) << veic4.toStdString();
}

// The product code must be 13 digits or the upper-case word ISENTO; the lower-case form is written
// unchanged but alerted.
TEST_F(NFeWTest, MedicinesOfLayout400) {
    struct Caso {
        QString codigo;
        bool alerta;
    };
    for (const Caso& c : {Caso{u"ISENTO"_s, false}, Caso{u"isento"_s, true}, Caso{u"1234567890123"_s, false}}) {
        TNFe nfe;
        nfewfixture::preencherNota(nfe, 4.00);
        TmedCollectionItem& m = nfe.det.Items(0).prod.med.Add();
        m.cProdANVISA = c.codigo;
        // Set on purpose although 4.00 does not write it: the expected med group has just the code
        // and the price.
        m.nLote = u"L9"_s;
        m.vPMC = Currency(12);
        QStringList alertas;
        EXPECT_EQ(grupo(gerar(nfe, &alertas), u"med"_s),
                  u"<med><cProdANVISA>"_s + c.codigo + u"</cProdANVISA><vPMC>12.00</vPMC></med>"_s);
        EXPECT_EQ(alertas.size(), c.alerta ? 1 : 0);
        if (c.alerta) {
            EXPECT_EQ(alertas.value(0), u"K01a|cProdANVISA|Código de Produto da ANVISA|Valor inválido."_s);
        }
    }
    TNFe nfe;
    nfewfixture::preencherNota(nfe, 4.00);
    // Two entries exceed the maximum of one. The check looks for that alert alone and does not
    // rule out others.
    nfe.det.Items(0).prod.med.Add().cProdANVISA = u"ISENTO"_s;
    nfe.det.Items(0).prod.med.Add().cProdANVISA = u"ISENTO"_s;
    QStringList alertas;
    gerar(nfe, &alertas);
    EXPECT_TRUE(
        alertas.contains(u"K01|med|Numero do item|Número de ocorrências maior que o máximo permitido - Máximo 1"_s));
}

// Writes one fuel group under two layouts; fields that do not belong to the current one are
// skipped even when they hold values.
TEST_F(NFeWTest, FuelGroupsByVersion) {
    TNFe nfe;
    nfewfixture::preencherNota(nfe, 4.00);
    TComb& comb = nfe.det.Items(0).prod.comb;
    comb.cProdANP = 210203001;
    comb.descANP = u"GLP"_s;
    comb.pGLP = Currency(100);
    // parsePlain's result is dereferenced unchecked, so the literal must be a valid number. It is
    // written with four decimals, 60.5000, while pGLP gets two.
    comb.pGNn = *Currency::parsePlain(u"60.5");
    comb.UFcons = u"SP"_s;
    comb.CIDE.qBCProd = Currency(1);
    // A tank number alone is not enough for an encerrante group; the expected text has none.
    comb.encerrante.nTanque = 2;
    QStringList alertas;
    EXPECT_EQ(grupo(gerar(nfe, &alertas), u"comb"_s),
              u"<comb><cProdANP>210203001</cProdANP><descANP>GLP</descANP><pGLP>100.00</pGLP><pGNn>60.5000</pGNn>"
              "<pGNi>0.0000</pGNi><UFCons>SP</UFCons><CIDE><qBCProd>1.0000</qBCProd><vAliqProd>0.0000</vAliqProd>"
              "<vCIDE>0.00</vCIDE></CIDE></comb>"_s);

    nfe.infNFe.versao = 1.10;
    // One nonzero amount is enough to have ICMSComb written in full, with the other three values
    // as 0.00. Likewise the state alone brings in ICMSCons with its zero amounts.
    comb.ICMSComb.vBCICMS = Currency(10);
    comb.ICMSCons.UFcons = u"RJ"_s;
    comb.qTemp = Currency(3);
    // In 1.10 descANP and the gas percentages vanish, and so does the group's own state SP; the RJ
    // shown here belongs to ICMSCons.
    EXPECT_EQ(grupo(gerar(nfe), u"comb"_s),
              u"<comb><cProdANP>210203001</cProdANP><qTemp>3.0000</qTemp><CIDE><qBCProd>1.0000</qBCProd>"
              "<vAliqProd>0.0000</vAliqProd><vCIDE>0.00</vCIDE></CIDE><ICMSComb><vBCICMS>10.00</vBCICMS>"
              "<vICMS>0.00</vICMS><vBCICMSST>0.00</vBCICMSST><vICMSST>0.00</vICMSST></ICMSComb><ICMSCons>"
              "<vBCICMSSTCons>0.00</vBCICMSSTCons><vICMSSTCons>0.00</vICMSSTCons><UFCons>RJ</UFCons></ICMSCons>"
              "</comb>"_s);
}

}  // namespace
