/*
 * Tests the service status query: TConsStatServ writes the request and TRetConsStatServ reads the
 * answer. Both take a suffix that becomes part of the root element's name, and the request also
 * takes a version, a namespace and a flag for the state code. Values are set before GerarXml or
 * LerXml is called, and results are read from the object afterwards.
 */
#include "nfe/model/consstatserv.h"
#include "nfe/model/namespacenfe.h"
#include "nfe/model/retconsstatserv.h"
#include "nfe/model/tests/mensagemtesting.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

TEST(ConsStatServ, WritesASchemaValidRequestWithAndWithoutTheState) {
    TConsStatServ comUF(u"4.00"_s, NamespaceNFe.toString(), {}, true);
    comUF.tpAmb = TdfTipoAmbiente::taHomologacao;
    comUF.cUF = 35;
    ASSERT_TRUE(comUF.GerarXml());
    EXPECT_EQ(comUF.Gerador.ArquivoFormatoXML,
              u"<consStatServ xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\"><tpAmb>2</tpAmb>"
              "<cUF>35</cUF><xServ>STATUS</xServ></consStatServ>"_s);
    EXPECT_EQ(validarContraEsquema(comUF.Gerador.ArquivoFormatoXML, u"consStatServ_v4.00.xsd"_s), QString());

    // The suffix must appear in both the start and the end tag. tpAmb is never set here, so the
    // expected 1 is its default.
    TConsStatServ semUF(u"4.00"_s, NamespaceNFe.toString(), u"NFe"_s, false);
    ASSERT_TRUE(semUF.GerarXml());
    EXPECT_TRUE(semUF.Gerador.ArquivoFormatoXML.startsWith(u"<consStatServNFe "_s));
    EXPECT_TRUE(semUF.Gerador.ArquivoFormatoXML.endsWith(u"<tpAmb>1</tpAmb><xServ>STATUS</xServ></consStatServNFe>"_s));
}

TEST(ConsStatServ, AStateCodeOfThreeDigitsIsALengthAlert) {
    TConsStatServ c(u"4.00"_s, NamespaceNFe.toString(), {}, true);
    alertasCurtos(c.Gerador);
    c.cUF = 350;
    EXPECT_FALSE(c.GerarXml());
    // The alert's parts are separated by "|", and the first two give the field's id and name. With
    // an empty list, value(0) yields an empty text, so the comparison fails without reading out of
    // range.
    EXPECT_EQ(c.Gerador.ListaDeAlertas.value(0).section(u'|', 0, 1), u"FP04|cUF"_s);
}

TEST(RetConsStatServ, ReadsTheAnswerInsideASoapEnvelope) {
    TRetConsStatServ r({});
    r.Leitor.Arquivo = respostaFixture(u"retConsStatServ.xml"_s);
    ASSERT_TRUE(r.LerXml()) << r.MensagemErro.toStdString();
    EXPECT_EQ(r.versao, u"4.00"_s);
    EXPECT_EQ(r.tpAmb, TdfTipoAmbiente::taHomologacao);
    EXPECT_EQ(r.verAplic, u"SP_NFE_PL009_V4"_s);
    EXPECT_EQ(r.cStat, 107);
    EXPECT_EQ(r.xMotivo, u"Serviço em Operação"_s);
    EXPECT_EQ(r.cUF, 35);
    EXPECT_EQ(r.dhRecbto, QDateTime(QDate(2026, 12, 14), QTime(10, 15, 30)));
    EXPECT_EQ(r.tMed, 1);
    // An answer without a return time leaves an invalid QDateTime.
    EXPECT_FALSE(r.dhRetorno.isValid());
    EXPECT_EQ(r.xObs, u"Sem ocorrências & sem atrasos"_s);
}

TEST(RetConsStatServ, AnotherRootOrASuffixMismatchIsFalse) {
    // The same fixture reads well with an empty suffix, so only the suffix causes the refusal.
    // cStat stays 0 and does not pick up the fixture's 107.
    TRetConsStatServ r(u"NFe"_s);
    r.Leitor.Arquivo = respostaFixture(u"retConsStatServ.xml"_s);
    EXPECT_FALSE(r.LerXml());
    EXPECT_EQ(r.cStat, 0);
}

TEST(RetConsStatServ, ALatin1DeclarationOrALeadingBlankDoesNotStopTheReading) {
    TRetConsStatServ r({});
    // XML allows nothing before the declaration, and the encoding named there no longer applies,
    // since a QString is already Unicode. The reader must get past both and keep the accents.
    r.Leitor.Arquivo =
        u"\r\n<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><retConsStatServ versao=\"4.00\">"
        "<cStat>107</cStat><xMotivo>Serviço em Operação</xMotivo></retConsStatServ>"_s;
    ASSERT_TRUE(r.LerXml()) << r.MensagemErro.toStdString();
    EXPECT_EQ(r.xMotivo, u"Serviço em Operação"_s);
}
