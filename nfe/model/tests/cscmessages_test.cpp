/*
 * Pins the XML written for a request to manage CSC codes and the values read from its answer.
 * TAdmCSCNFCe is filled, GerarXml runs, and the text is then taken from its Gerador, where length
 * alerts also collect. TRetAdmCSCNFCe goes the other way: its Leitor gets the text before LerXml
 * fills the fields and the dadosCsc list.
 */
#include "nfe/model/admcscnfce.h"
#include "nfe/model/retadmcscnfce.h"
#include "nfe/model/tests/mensagemtesting.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

// The authority publishes no schema of this message: the layout is checked here.
TEST(AdmCSCNFCe, OnlyARevocationCarriesTheCode) {
    struct Caso {
        TdfIndOperacao indOp;
        QString corpo;
    };
    const Caso casos[] = {
        {TdfIndOperacao::ioConsultaCSC, u"<indOp>1</indOp><raizCNPJ>11222333</raizCNPJ>"_s},
        {TdfIndOperacao::ioNovoCSC, u"<indOp>2</indOp><raizCNPJ>11222333</raizCNPJ>"_s},
        {TdfIndOperacao::ioRevogaCSC,
         u"<indOp>3</indOp><raizCNPJ>11222333</raizCNPJ><dadosCsc><idCsc>000002</idCsc>"
         "<codigoCsc>A1B2C3D4E5F6G7H8</codigoCsc></dadosCsc>"_s},
    };
    for (const Caso& caso : casos) {
        TAdmCSCNFCe a;
        a.Versao = u"1.00"_s;
        a.tpAmb = TdfTipoAmbiente::taHomologacao;
        a.indOp = caso.indOp;
        a.raizCNPJ = u"11222333"_s;
        // The number and code are set in all three cases, so their absence from the first two
        // texts comes from indOp alone. In the third, 2 is written padded to six digits, "000002".
        a.idCsc = 2;
        a.codigoCsc = u"A1B2C3D4E5F6G7H8"_s;
        ASSERT_TRUE(a.GerarXml());
        EXPECT_EQ(a.Gerador.ArquivoFormatoXML,
                  u"<admCscNFCe xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"1.00\">"
                  "<tpAmb>2</tpAmb>"_s +
                      caso.corpo + u"</admCscNFCe>"_s);
    }
}

TEST(AdmCSCNFCe, AWholeCnpjIsALengthAlert) {
    TAdmCSCNFCe a;
    alertasCurtos(a.Gerador);
    // A full 14-digit CNPJ is given where the 8-digit root belongs. Just the first two "|" fields
    // of the alert are compared, its tag id and name.
    a.raizCNPJ = u"11222333000181"_s;
    EXPECT_FALSE(a.GerarXml());
    EXPECT_EQ(a.Gerador.ListaDeAlertas.value(0).section(u'|', 0, 1), u"AP05|raizCNPJ"_s);
}

TEST(RetAdmCSCNFCe, ReadsTheCodesInOrderOrOneEmptyItem) {
    TRetAdmCSCNFCe r;
    r.Leitor.Arquivo = respostaFixture(u"retAdmCscNFCe.xml"_s);
    ASSERT_TRUE(r.LerXml()) << r.MensagemErro.toStdString();
    EXPECT_EQ(r.versao, u"1.00"_s);
    EXPECT_EQ(r.indOp, TdfIndOperacao::ioConsultaCSC);
    EXPECT_EQ(r.cStat, 150);
    ASSERT_EQ(r.dadosCsc.Count(), 2);
    EXPECT_EQ(r.dadosCsc.GetItem(0).idCsc, 1);
    EXPECT_EQ(r.dadosCsc.GetItem(0).codigoCsc, u"A1B2C3D4E5F6G7H8"_s);
    EXPECT_EQ(r.dadosCsc.GetItem(1).idCsc, 2);

    TRetAdmCSCNFCe vazio;
    vazio.Leitor.Arquivo =
        u"<retAdmCscNFCe versao=\"1.00\"><tpAmb>2</tpAmb><indOp>3</indOp><cStat>152</cStat>"
        "<xMotivo>CSC revogado</xMotivo></retAdmCscNFCe>"_s;
    ASSERT_TRUE(vazio.LerXml());
    EXPECT_EQ(vazio.indOp, TdfIndOperacao::ioRevogaCSC);
    // An answer without dadosCsc still yields one item, with idCsc 0 and an empty code, so Count()
    // cannot tell whether codes came.
    ASSERT_EQ(vazio.dadosCsc.Count(), 1);
    EXPECT_EQ(vazio.dadosCsc.GetItem(0).idCsc, 0);
    EXPECT_TRUE(vazio.dadosCsc.GetItem(0).codigoCsc.isEmpty());
}
