/*
 * Tests the taxpayer registry query in both directions: TConsCad writes the request, and
 * TRetConsCad reads the answer into header fields and a collection of registrations. The writing
 * side fills the public fields, calls GerarXml and compares the whole text left in the generator.
 * The reading side puts a text into Leitor.Arquivo, calls LerXml and only then looks at the
 * fields.
 */
#include "nfe/model/conscad.h"
#include "nfe/model/retconscad.h"
#include "nfe/model/tests/mensagemtesting.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

TEST(ConsCad, WritesTheFirstIdentificationGivenAndValidates) {
    struct Caso {
        QString IE, CNPJ, CPF;
        QString esperado;
    };
    // The order of preference is IE, CNPJ, CPF: the first row fills all three and only IE is
    // written. Punctuation is dropped, and the last row shows that eleven digits in the CNPJ field
    // come out as a CPF element.
    const Caso casos[] = {
        {u"110042490114"_s, u"11222333000181"_s, u"11144477735"_s, u"<IE>110042490114</IE>"_s},
        {{}, u"11.222.333/0001-81"_s, u"11144477735"_s, u"<CNPJ>11222333000181</CNPJ>"_s},
        {{}, {}, u"111.444.777-35"_s, u"<CPF>11144477735</CPF>"_s},
        {{}, u"11144477735"_s, {}, u"<CPF>11144477735</CPF>"_s},
    };
    for (const Caso& caso : casos) {
        TConsCad c;
        c.Versao = u"2.00"_s;
        c.UF = u"SP"_s;
        c.IE = caso.IE;
        c.CNPJ = caso.CNPJ;
        c.CPF = caso.CPF;
        ASSERT_TRUE(c.GerarXml()) << c.Gerador.ListaDeAlertas.join(u'\n').toStdString();
        EXPECT_EQ(c.Gerador.ArquivoFormatoXML,
                  u"<ConsCad xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"2.00\"><infCons>"
                  "<xServ>CONS-CAD</xServ><UF>SP</UF>"_s +
                      caso.esperado + u"</infCons></ConsCad>"_s);
        // An empty text from the validator means that the schema found nothing to object to.
        EXPECT_EQ(validarContraEsquema(c.Gerador.ArquivoFormatoXML, u"consCad_v2.00.xsd"_s), QString());
    }
}

TEST(RetConsCad, ReadsEveryRegistrationInOrder) {
    TRetConsCad r;
    r.Leitor.Arquivo = respostaFixture(u"retConsCad.xml"_s);
    ASSERT_TRUE(r.LerXml()) << r.MensagemErro.toStdString();
    EXPECT_EQ(r.versao, u"2.00"_s);
    EXPECT_EQ(r.verAplic, u"SP_CAD_2.00"_s);
    EXPECT_EQ(r.cStat, 112);
    EXPECT_EQ(r.UF, u"SP"_s);
    EXPECT_EQ(r.dhCons, QDateTime(QDate(2026, 12, 14), QTime(14, 0)));
    EXPECT_EQ(r.cUF, 35);
    // Stops the test here on a wrong count, since the lines below take items 0 to 2.
    ASSERT_EQ(r.InfCad.Count(), 3);

    const TInfCadCollectionItem& matriz = r.InfCad.GetItem(0);
    EXPECT_EQ(matriz.IE, u"110042490114"_s);
    EXPECT_EQ(matriz.CNPJ, u"11222333000181"_s);
    EXPECT_EQ(matriz.cSit, 1);
    EXPECT_EQ(matriz.indCredCTe, 4);
    EXPECT_EQ(matriz.xNome, u"Comércio & Indústria Teste Ltda"_s);
    EXPECT_EQ(matriz.xRegApur, u"NORMAL - REGIME PERIÓDICO DE APURAÇÃO"_s);
    EXPECT_EQ(matriz.CNAE, 4711302);
    EXPECT_EQ(matriz.dIniAtiv, QDate(2010, 5, 3));
    EXPECT_EQ(matriz.dUltSit, QDate(2015, 1, 10));
    // A date without a value is an invalid QDate, so test isValid before using it.
    EXPECT_FALSE(matriz.dBaixa.isValid());
    EXPECT_EQ(matriz.xLgr, u"AVENIDA PAULISTA"_s);
    EXPECT_EQ(matriz.xCpl, u"CONJ 12"_s);
    EXPECT_EQ(matriz.cMun, 3550308);
    // The postal code is held as a number, so 01310100 loses its leading zero.
    EXPECT_EQ(matriz.CEP, 1310100);

    const TInfCadCollectionItem& filial = r.InfCad.GetItem(1);
    EXPECT_EQ(filial.CNPJ, u"01222333000181"_s);
    EXPECT_EQ(filial.dBaixa, QDate(2020, 2, 28));
    EXPECT_TRUE(filial.xLgr.isEmpty());

    const TInfCadCollectionItem& produtor = r.InfCad.GetItem(2);
    EXPECT_TRUE(produtor.CNPJ.isEmpty());
    EXPECT_EQ(produtor.CPF, u"11144477735"_s);
    EXPECT_EQ(produtor.indCredNFe, 2);
}

TEST(RetConsCad, TaxpayerNotFoundGivesOneEmptyRegistration) {
    TRetConsCad r;
    r.Leitor.Arquivo =
        u"<retConsCad versao=\"2.00\"><infCons><cStat>259</cStat>"
        "<xMotivo>Rejeição: CNPJ da consulta não cadastrado como contribuinte na UF</xMotivo>"
        "<UF>SP</UF><CNPJ>99888777000166</CNPJ><dhCons>2026-12-14T14:00:00-03:00</dhCons><cUF>35</cUF>"
        "</infCons></retConsCad>"_s;
    // LerXml answers whether the text could be read, not whether the query succeeded; the
    // rejection shows only in cStat.
    ASSERT_TRUE(r.LerXml());
    EXPECT_EQ(r.cStat, 259);
    EXPECT_EQ(r.CNPJ, u"99888777000166"_s);
    // The text has no registration element, yet the collection holds one blank item. A count above
    // zero is therefore no proof that a taxpayer was found.
    ASSERT_EQ(r.InfCad.Count(), 1);
    EXPECT_TRUE(r.InfCad.GetItem(0).xNome.isEmpty());
    EXPECT_EQ(r.InfCad.GetItem(0).cSit, 0);
}
