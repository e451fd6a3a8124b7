#include "nfe/model/gerador.h"
#include "nfe/model/tests/qtprinters.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

using T = TdfTipoCampo;

QString alerta(const char16_t* msg, const char16_t* desc = u"Campo") {
    return u"TAG: ID:X01/t(%1) - %2."_s.arg(QString::fromUtf16(desc), QString::fromUtf16(msg));
}

Currency valor(const char16_t* texto) { return *Currency::parsePlain(texto); }

TEST(TGeradorEscreverCampo, EveryFieldKind) {
    struct Case {
        const char* nome;
        T tipo;
        int min, max, ocorrencia;
        ValorCampo valor;
        QString xml;
        QStringList alertas;
    };
    const Case cases[] = {
        {"texto em branco opcional", T::tcTexto, 1, 10, 0, QString("   "), "", {}},
        {"texto obrigatorio vazio", T::tcTexto, 1, 10, 1, QString(), "<t/>", {alerta(u"Nenhum valor informado")}},
        {"texto obrigatorio minimo 0", T::tcTexto, 0, 10, 1, QString(), "<t/>", {}},
        {"texto longo",
         T::tcTexto,
         1,
         3,
         1,
         QString("abcd"),
         "<t>abcd</t>",
         {alerta(u"Tamanho maior que o máximo permitido [abcd]")}},
        {"texto curto",
         T::tcTexto,
         5,
         10,
         1,
         QString("abc"),
         "<t>abc</t>",
         {alerta(u"Tamanho menor que o mínimo permitido [abc]")}},
        {"texto filtrado",
         T::tcTexto,
         1,
         60,
         1,
         QString(" A & <b>  Ação\r\nfim "),
         "<t>A &amp; &lt;b&gt; Acao;fim</t>",
         {}},
        {"inteiro zero obrigatorio", T::tcInteiro, 1, 9, 1, std::int64_t(0), "<t>0</t>", {}},
        {"inteiro com zeros", T::tcInteiro, 2, 2, 1, std::int64_t(5), "<t>05</t>", {}},
        {"inteiro zero opcional", T::tcInteiro, 1, 9, 0, std::int64_t(0), "", {}},
        {"inteiro de texto invalido", T::tcInteiro, 1, 9, 1, QString("abc"), "<t>0</t>", {}},
        {"inteiro longo",
         T::tcInteiro,
         1,
         2,
         1,
         std::int64_t(123),
         "<t>123</t>",
         {alerta(u"Tamanho maior que o máximo permitido [123]")}},
        {"data zero", T::tcData, 10, 10, 1, QDate(1899, 12, 30), "<t/>", {alerta(u"Nenhum valor informado")}},
        {"data", T::tcData, 10, 10, 1, QDate(2019, 3, 5), "<t>2019-03-05</t>", {}},
        {"data e hora",
         T::tcDataHora,
         19,
         19,
         1,
         QDateTime(QDate(2019, 3, 5), QTime(8, 7, 9, 500)),
         "<t>2019-03-05T08:07:09</t>",
         {}},
        {"digitos invalidos", T::tcDigitos, 1, 5, 1, QString("12a"), "<t>12a</t>", {alerta(u"Conteúdo inválido")}},
        {"digitos vazios",
         T::tcDigitos,
         14,
         14,
         1,
         QString(),
         "<t/>",
         {alerta(u"Conteúdo inválido"), alerta(u"Nenhum valor informado")}},
        {"dec2", T::tcDec2, 1, 13, 1, valor(u"1234.5"), "<t>1234.50</t>", {}},
        {"dec2 longo",
         T::tcDec2,
         1,
         13,
         1,
         valor(u"12345678901234.5"),
         "<t>12345678901234.50</t>",
         {alerta(u"Tamanho maior que o máximo permitido [12345678901234.5]")}},
        {"dec2 zero opcional", T::tcDec2, 1, 13, 0, Currency(), "", {}},
        {"dec2 zero obrigatorio", T::tcDec2, 1, 13, 1, Currency(), "<t>0.00</t>", {}},
        {"dec2 de texto invalido", T::tcDec2, 1, 13, 1, QString("x"), "<t>0.00</t>", {}},
        {"dec2 com zeros", T::tcDec2, 5, 13, 1, valor(u"1.5"), "<t>001.50</t>", {}},
        {"dec3 arredonda", T::tcDec3, 1, 11, 1, valor(u"1.2345"), "<t>1.235</t>", {}},
        {"dec4", T::tcDec4, 1, 11, 1, std::int64_t(3), "<t>3.0000</t>", {}},
        {"dec6", T::tcDec6, 1, 11, 1, valor(u"2.5"), "<t>2.500000</t>", {}},
        {"dec10",
         T::tcDec10,
         1,
         21,
         1,
         *Decimal10::parse(u"12345678901.1234567891"),
         "<t>12345678901.1234567891</t>",
         {}},
        {"hora", T::tcHora, 8, 8, 1, QTime(8, 7, 9), "<t>08:07:09</t>", {}},
        {"hora zero", T::tcHora, 8, 8, 1, QTime(0, 0, 0), "<t/>", {alerta(u"Nenhum valor informado")}},
        {"data sem traco", T::tcDataSemTraco, 8, 8, 1, QDate(2019, 3, 5), "<t>20190305</t>", {}},
        {"hora sem separador", T::tcHoraSemSeparador, 6, 6, 1, QTime(8, 7, 9), "<t>080709</t>", {}},
        {"data com barras", T::tcDataBarras, 10, 10, 1, QDate(2019, 3, 5), "<t>05/03/2019</t>", {}},
        {"data e hora sem separador",
         T::tcDataHoraSemSeparador,
         0,
         14,
         0,
         QDateTime(QDate(2019, 3, 5), QTime(8, 0)),
         "<t></t>",
         {}},
        {"logico", T::tcLogico, 4, 5, 1, true, "<t>true</t>", {}},
        {"logico falso opcional", T::tcLogico, 4, 5, 0, false, "<t>false</t>", {}},
        {"texto numerico", T::tcTextoNumerico, 3, 3, 1, QString(" 7 "), "<t>007</t>", {}},
        {"texto numerico vazio", T::tcTextoNumerico, 3, 3, 0, QString(" "), "", {}},
    };
    for (const Case& c : cases) {
        TGerador g;
        g.EscreverCampo(c.tipo, "X01", " t ", c.min, c.max, c.ocorrencia, c.valor, "Campo");
        EXPECT_EQ(g.ArquivoFormatoXML, c.xml) << c.nome;
        EXPECT_EQ(g.ListaDeAlertas, c.alertas) << c.nome;
    }
}

TEST(TGeradorEscreverCampo, RawTextIsKeptUntrimmedWithoutFilter) {
    TGerador g;
    g.EscreverCampo(T::tcTextoBruto, "X01", "t", 0, 10, 1, QString(" a&b "), {}, false);
    EXPECT_EQ(g.ArquivoFormatoXML, u"<t> a&b </t>");
}

TEST(TGeradorEscreverCampo, OptionsChangeTheWrittenForm) {
    TGerador g;
    g.Opcoes.SuprimirDecimais = true;
    g.EscreverCampo(T::tcDec4, "X01", "a", 1, 15, 1, std::int64_t(3));
    g.EscreverCampo(T::tcDec4, "X01", "b", 1, 15, 1, valor(u"3.5"));
    g.Opcoes.TagVaziaNoFormatoResumido = false;
    g.EscreverCampo(T::tcTexto, "X01", "c", 0, 15, 1, QString(), {}, true, "xmlns=\"urn:x\"");
    g.Opcoes.DecimalChar = u',';
    g.Opcoes.SuprimirDecimais = false;
    g.EscreverCampo(T::tcDec2, "X01", "d", 1, 15, 1, valor(u"1.5"), {}, true, "n=\"1\"");
    EXPECT_EQ(g.ArquivoFormatoXML, u"<a>3</a><b>3.5000</b><c xmlns=\"urn:x\"></c><d n=\"1\">1,50</d>");
}

TEST(TGeradorEscreverCampo, OnlyValidatingWritesGroupsButNoField) {
    TGerador g;
    g.Opcoes.SomenteValidar = true;
    g.EscreverGrupo("ide", "B01");
    g.EscreverCampo(T::tcInteiro, "B02", "cUF", 2, 2, 1, std::int64_t(0), "Código da UF");
    g.EscreverCampo(T::tcTexto, "B03", "natOp", 1, 60, 1, QString(), "Natureza");
    g.EscreverGrupo("/ide");
    EXPECT_EQ(g.ArquivoFormatoXML, u"<ide></ide>");
    EXPECT_EQ(g.ListaDeAlertas, QStringList{u"TAG:<ide> ID:B03/natOp(Natureza) - Nenhum valor informado."_s});
}

TEST(TGeradorEscreverGrupo, GroupsTrackThePathForAlerts) {
    TGerador g;
    g.EscreverGrupo("NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\"", "A01");
    g.EscreverGrupo("/NFe");
    EXPECT_EQ(g.TagNivel, u"<NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\">");  // attributes keep it there
    g.TagNivel.clear();
    g.EscreverGrupo("infNFe", "A01");
    g.EscreverGrupo("ide", "B01");
    g.EscreverGrupo("/ide");
    g.EscreverGrupo("ide", "B01");
    g.EscreverCampo(T::tcDigitos, "B02", "cUF", 2, 2, 1, QString("3X"), " Código do UF (Unidade da Federação) ");
    g.EscreverGrupo("/ide");
    g.EscreverGrupo("det nItem=\"1\"", "H01");
    g.EscreverGrupo("prod", "I01");
    g.EscreverGrupo("/prod");
    g.EscreverGrupo("/det");
    EXPECT_EQ(g.TagNivel, u"<infNFe>");
    g.EscreverGrupo("emit", "C01");
    g.EscreverGrupo("/emit");
    g.EscreverGrupo("/infNFe");
    EXPECT_EQ(g.TagNivel, u"");
    EXPECT_EQ(g.ListaDeAlertas,
              QStringList{u"TAG:<infNFe><ide> ID:B02/cUF(Código do UF (Unidade da Federação)) - Conteúdo inválido."_s});
    EXPECT_EQ(g.Opcoes.NivelIdentacao, 0);
}

TEST(TGeradorEscreverGrupo, ClosingADetGroupCutsThePathAtItsOwnOpening) {
    TGerador g;
    g.EscreverGrupo("det nItem=\"1\"", "H01");
    g.EscreverGrupo("prod", "I01");
    g.EscreverGrupo("detExport", "I50");
    g.EscreverGrupo("/detExport");
    EXPECT_EQ(g.TagNivel, u"<det nItem=\"1\"><prod>");
    g.EscreverGrupo("/prod");
    g.EscreverGrupo("/det");
    EXPECT_EQ(g.TagNivel, u"");
}

TEST(TGeradorEscreverGrupo, GroupWithoutFieldsAndIndentation) {
    TGerador g;
    g.Opcoes.IdentarXML = true;
    g.Opcoes.TamanhoIdentacao = 2;
    g.EscreverGrupo("?xml version=\"1.0\" encoding=\"UTF-8\"?", {}, false);
    g.EscreverGrupo("a");
    g.EscreverGrupo("b");
    g.EscreverGrupo("/b");
    g.EscreverCampo(T::tcTexto, "X", "c", 0, 5, 1, QString("x"));
    g.EscreverCampo(T::tcTexto, "X", "d", 0, 5, 1, QString());
    g.EscreverGrupo("/a");
    EXPECT_EQ(
        g.ArquivoFormatoXML,
        u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<a>\r\n  <b>\r\n  </b>\r\n  <c>x</c>\r\n  <d/>\r\n</a>\r\n");
    EXPECT_TRUE(g.ListaDeAlertas.isEmpty());
}

TEST(TGeradorEscreverGrupo, ListedGroupsStayOutOfPathAndIndentation) {
    TGerador g;
    g.GruposForaDoNivel = "|det|";
    g.GruposSemIdentacao = "|Reference URI|/Reference|";
    g.EscreverGrupo("det nItem=\"1\"");
    EXPECT_EQ(g.TagNivel, u"");
    g.EscreverGrupo("/det");
    g.EscreverGrupo("Reference URI=\"#NFe1\"");
    EXPECT_EQ(g.Opcoes.NivelIdentacao, 0);
    g.EscreverGrupo("x");
    g.EscreverGrupo("/Reference");
    EXPECT_EQ(g.Opcoes.NivelIdentacao, -1);
    // An entry also counts right after a "|" inside the group text.
    g.TagNivel.clear();
    g.EscreverGrupo("x|det");
    g.EscreverGrupo("xdet");
    EXPECT_EQ(g.TagNivel, u"<xdet>");
}

TEST(TGeradorCNPJCPF, ChoosesTheElementByItsDigits) {
    struct Case {
        const char* valor;
        bool obrigatorio, zeros;
        QString xml;
        QStringList alertas;
    };
    const Case cases[] = {
        {"111.444.777-35", true, true, "<CPF>11144477735</CPF>", {}},
        {"1234567", true, true, "<CPF>00001234567</CPF>", {"TAG: ID:E03/CPF(CPF) - Conteúdo inválido."}},
        {"11.222.333/0001-81", true, true, "<CNPJ>11222333000181</CNPJ>", {}},
        {"11222333000182", true, true, "<CNPJ>11222333000182</CNPJ>", {"TAG: ID:E02/CNPJ(CNPJ) - Conteúdo inválido."}},
        {"112223330001",
         true,
         false,
         "<CNPJ>112223330001</CNPJ>",
         {"TAG: ID:E02/CNPJ(CNPJ) - Conteúdo inválido.", "TAG: ID:E02-E03/CNPJ-CPF(CNPJ/CPF) - Conteúdo inválido."}},
        {"1122233300018199", true, true, "<CNPJ>11222333000181</CNPJ>", {}},
        {"", false, true, "", {}},
        {"", true, false, "<CNPJ/>", {}},
    };
    for (const Case& c : cases) {
        TGerador g;
        g.EscreverCampoCNPJCPF("E02", "E03", c.valor, c.obrigatorio, c.zeros);
        EXPECT_EQ(g.ArquivoFormatoXML, c.xml) << c.valor;
        EXPECT_EQ(g.ListaDeAlertas, c.alertas) << c.valor;
    }
}

TEST(TGeradorCNPJCPF, PartyAbroadHasAnEmptyCnpj) {
    TGerador g;
    g.EscreverCampoCNPJ("C02", "11.222.333/0001-81", 1058);
    g.EscreverCampoCNPJ("C02", "123", 1058);
    g.EscreverCampoCNPJ("C02", "11222333000181", 249);
    EXPECT_EQ(g.ArquivoFormatoXML, u"<CNPJ>11222333000181</CNPJ><CNPJ>123</CNPJ><CNPJ/>");
    EXPECT_EQ(g.ListaDeAlertas,
              (QStringList{u"TAG: ID:C02/CNPJ(CNPJ(MF)) - Tamanho menor que o mínimo permitido [123]."_s,
                           u"TAG: ID:C02/CNPJ(CNPJ(MF)) - Conteúdo inválido."_s}));
}

TEST(TGeradorTXT, HooksFillTheLayoutOnlyWhenLoaded) {
    TGerador semLayout;
    semLayout.EscreverGrupo("ide", "B01");
    semLayout.EscreverCampo(T::tcTexto, "B03", "natOp", 1, 60, 1, QString("Venda"));
    EXPECT_TRUE(semLayout.ArquivoFormatoTXT.isEmpty());

    TGerador g;
    g.LayoutArquivoTXT =
        QStringList{u"<A01>A|VERSAO\u00A8|^ID^|"_s, u"<B01>B|NATOP\u00A8|CUF\u00A8|"_s, u"<C01>C|XNOME\u00A8|"_s};
    g.EscreverGrupo("infNFe versao=\"4.00\"", "A01");
    g.EscreverGrupo("ide", "B01");
    g.EscreverCampo(T::tcTexto, "B03", "natOp", 1, 60, 1, QString("Venda"));
    g.EscreverGrupo("/ide");
    g.AjustarRegistrosTXT("NFe123");
    EXPECT_EQ(g.ArquivoFormatoTXT, u"A|4.00|NFe123|\r\nB|Venda||\r\n");
}

}  // namespace
