/*
 * Checks how the XML text reader finds groups and turns field text into values. A group extracted
 * at one level becomes the current group for field reads and the text searched for the next level
 * down, so the order of calls decides what each read sees. Later tests cover tag matching, text
 * and number conversion, attributes, and loading a file. An absent text, integer or date gives an
 * empty, zero or invalid value, while content that does not fit its kind raises a conversion
 * error.
 */
#include "nfe/model/conversionerror.h"
#include "nfe/model/leitor.h"
#include "nfe/model/tests/qtprinters.h"

#include <QTemporaryDir>
#include <QFile>
#include <gtest/gtest.h>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

using T = TdfTipoCampo;

// Holds two items, a doubly escaped entity and a blank CNPJ beside a filled CPF, one for each rule
// tested below.
const QString Nota =
    uR"(<NFe><infNFe versao="4.00" Id="NFe35"><ide><cUF>35</cUF><natOp>A &amp;lt; B &amp; C</natOp></ide>)"
    uR"(<det nItem="1"><prod><cProd>1</cProd></prod></det><det nItem="2"><prod><cProd>2</cProd></prod></det>)"
    uR"(<emit><CPF>11144477735</CPF><CNPJ> </CNPJ></emit></infNFe></NFe>)"_s;

TEST(TLeitor, GroupsByLevelAndFields) {
    TLeitor l;
    l.Arquivo = Nota;
    EXPECT_EQ(l.ExtrairGrupo(1, "ide"), u"<ide><cUF>35</cUF><natOp>A &amp;lt; B &amp; C</natOp></ide>");
    EXPECT_EQ(l.LerInteiro("cUF"), 35);
    EXPECT_EQ(l.LerTexto("natOp"), u"A &lt; B & C");  // "&amp;lt;" gives "&lt;", not "<"

    ASSERT_FALSE(l.ExtrairGrupo(1, "infNFe").isEmpty());
    // Level 2 is searched inside the level 1 text, and the last argument counts occurrences from
    // 1, so this is item 2. Level 3 then sees only that item.
    EXPECT_EQ(l.ExtrairGrupo(2, "det", {}, 2), uR"(<det nItem="2"><prod><cProd>2</cProd></prod></det>)");
    EXPECT_EQ(l.ExtrairGrupo(3, "prod"), u"<prod><cProd>2</cProd></prod>");
    EXPECT_EQ(l.LerTexto("cProd"), u"2");
    EXPECT_EQ(l.ExtrairGrupo(2, "det", {}, 3), u"");
    // A failed search empties the current group but leaves the stored level alone. Level 1 is
    // untouched too, so emit can still be found next.
    EXPECT_EQ(l.Grupo, u"");
    EXPECT_EQ(l.Niveis[2], uR"(<det nItem="2"><prod><cProd>2</cProd></prod></det>)");  // kept
    EXPECT_EQ(l.ExtrairGrupo(2, "emit"), u"<emit><CPF>11144477735</CPF><CNPJ> </CNPJ></emit>");
    EXPECT_EQ(l.LerCNPJouCPF(), u"11144477735");
    EXPECT_THROW(l.ExtrairGrupo(11, "x"), std::out_of_range);
}

TEST(TLeitor, TagMatchingRules) {
    TLeitor l;
    l.Arquivo = u"<r><ICMS00><a>1</a></ICMS00><v x=\"1\">7</v><ns:g>9</ns:g><lim>1</lim><f>5</f></r>"_s;
    EXPECT_EQ(l.ExtrairGrupo(1, "ICMS"), u"");  // ICMS does not match ICMS00
    // The failed extraction emptied the current group; without this line the reads below would
    // give 0 for the wrong reason.
    l.Grupo = l.Arquivo;
    EXPECT_EQ(l.LerInteiro("v"), 0);  // start tag with attributes
    EXPECT_EQ(l.LerInteiro("g"), 0);  // namespace prefix
    EXPECT_EQ(l.ExtrairGrupo(1, "g"), u"");
    l.Grupo = l.Arquivo;
    // The limit ends the search: f lies after lim and is not seen, while a in the last check lies
    // before it and reads 1.
    EXPECT_EQ(l.LerInteiro("f", "lim"), 0);  // limit tag before the field
    EXPECT_EQ(l.LerInteiro("f", "nada"), 5);  // absent limit tag has no effect
    EXPECT_EQ(l.LerInteiro("a", "lim"), 1);
}

// XML names are case-sensitive: a tag in other letters is another element,
// never read in place of the one asked for, nor as its end.
TEST(TLeitor, TagsMatchOnlyInTheirOwnCase) {
    TLeitor l;
    l.Grupo = u"<t><VNF>5.00</VNF><vNF>30.00</vNF><cuf>1</cuf><x>7</X></t>"_s;
    EXPECT_EQ(l.LerTexto("vNF"), u"30.00");
    EXPECT_EQ(l.LerTexto("VNF"), u"5.00");
    EXPECT_EQ(l.LerInteiro("cUF"), 0);
    EXPECT_EQ(l.LerTexto("x"), u"");  // its end tag is another name
    l.Grupo = u"<t><VNF>5.00</VNF></t>"_s;
    EXPECT_EQ(l.LerTexto("vNF"), u"");
}

TEST(TLeitor, MissingEndTag) {
    TLeitor l;
    l.Arquivo = u"<a><b>1</a>"_s;
    EXPECT_EQ(l.ExtrairGrupo(1, "a"), u"<a><b>1</a>");
    EXPECT_EQ(l.ExtrairGrupo(2, "b"), u"");
    l.Arquivo = u"<b>1"_s;
    // At level 1 a start tag without its end comes back alone, where level 2 above gave an empty
    // text.
    EXPECT_EQ(l.ExtrairGrupo(1, "b"), u"<b>");
}

TEST(TLeitor, FieldKinds) {
    TLeitor l;
    l.Grupo =
        u"<g><i1>-12</i1><i3></i3>"
        u"<d1>1,5</d1><d2>1.5</d2><d4>0.1234567891</d4>"
        u"<dh1>2019-05-10T14:30:00-03:00</dh1><dh2>10/05/201914:30:00</dh2>"
        u"<dt>2019-05-10</dt><h>14:30:05</h><ds>20190510</ds><hs>143005</hs><db>10/05/2019</db>"
        u"<dhs>20190510143005</dhs><bad>2019-13-10</bad><cd><![CDATA[x]]></cd><dig>&amp;1</dig></g>"_s;
    EXPECT_EQ(l.LerInteiro("i1"), -12);
    EXPECT_EQ(l.LerInteiro("i3"), 0);
    EXPECT_EQ(l.LerDecimal("d1"), *Decimal10::parse(u"1.5"));
    EXPECT_EQ(l.LerDecimal("d2"), *Decimal10::parse(u"1.5"));
    EXPECT_EQ(l.LerDecimal("d4").toText(10), u"0.1234567891");
    // A currency unit is a ten-thousandth, so 0.1234567891 rounds to 0.1235, which is 1235 units.
    EXPECT_EQ(l.LerCurrency("d4"), Currency::fromUnits(1235));
    // Wall-clock time: the -03:00 in dh1 is dropped, not converted. dh2 has no space between date
    // and time.
    const QDateTime instante(QDate(2019, 5, 10), QTime(14, 30));
    EXPECT_EQ(l.LerDataHora(T::tcDataHora, "dh1"), instante);
    EXPECT_EQ(l.LerDataHora(T::tcDataHora, "dh2"), instante);
    EXPECT_EQ(l.LerDataHora(T::tcData, "dt"), QDateTime(QDate(2019, 5, 10), QTime(0, 0)));
    EXPECT_EQ(l.LerDataHora(T::tcHora, "h").time(), QTime(14, 30, 5));
    EXPECT_EQ(l.LerDataHora(T::tcDataSemTraco, "ds").date(), QDate(2019, 5, 10));
    EXPECT_EQ(l.LerDataHora(T::tcHoraSemSeparador, "hs").time(), QTime(14, 30, 5));
    EXPECT_EQ(l.LerDataHora(T::tcDataBarras, "db").date(), QDate(2019, 5, 10));
    EXPECT_EQ(l.LerDataHora(T::tcDataHoraSemSeparador, "dhs"), QDateTime(QDate(2019, 5, 10), QTime(14, 30, 5)));
    // An absent date is invalid without an error; a present one with month 13 throws.
    EXPECT_FALSE(l.LerDataHora(T::tcData, "nada").isValid());
    EXPECT_THROW(l.LerCampo(T::tcData, "bad"), ConversionError);
    // CDATA is returned as written, and the digits kind leaves escapes undecoded, unlike the text
    // kind.
    EXPECT_EQ(l.LerTexto("cd"), u"<![CDATA[x]]>");
    EXPECT_EQ(std::get<QString>(l.LerCampo(T::tcDigitos, "dig")), u"&amp;1");
    try {
        l.LerCampo(T::tcLogico, "nada");
        FAIL();
    } catch (const ConversionError& e) {
        EXPECT_EQ(e.message(), u"Tag <NADA> com conteúdo inválido. ");
    }
}

TEST(TLeitor, Attributes) {
    TLeitor l;
    l.Grupo =
        u"<nfeProc versao=\"4.00\"><NFe><infNFe versao = '3.10' Id=\"NFe1 &amp; 2\">"
        u"<Reference URI=\"#NFe9\"/></infNFe></NFe></nfeProc>"_s;
    // Naming the tag skips the 4.00 of nfeProc. Spaces around the equals sign and single quotes
    // are accepted.
    EXPECT_EQ(l.LerAtributo("versao", "infNFe"), u"3.10");  // the first hit lies before the tag
    EXPECT_EQ(l.LerAtributo("versao"), u"4.00");
    EXPECT_EQ(l.LerAtributo("Id=", "infNFe"), u"NFe1 & 2");
    EXPECT_EQ(l.LerAtributo("Reference URI="), u"#NFe9");
    EXPECT_EQ(l.LerAtributo("ausente"), u"");
    EXPECT_EQ(l.LerAtributo(" "), u"");
}

TEST(TLeitor, CharacterReferencesAndNumbersReadExactlyOrAreRefused) {
    struct Texto {
        const char16_t* conteudo;
        const char16_t* lido;
    };
    // References are decoded once, so an escaped ampersand before #233; leaves the reference as
    // text. D800 is a surrogate, no character on its own, and stays as written.
    const Texto textos[] = {
        {u"Jos&#233;", u"José"},    {u"Jos&#x00E9;", u"José"},
        {u"&#x20AC; 10", u"€ 10"},  {u"D&apos;Ávila", u"D'Ávila"},
        {u"a&#xA;b", u"a\nb"},      {u"&amp;#233;", u"&#233;"},
        {u"&lt;vNF&gt;", u"<vNF>"}, {u"x &#xD800; y", u"x &#xD800; y"},
    };
    TLeitor l;
    for (const Texto& t : textos) {
        l.Grupo = u"<g><t>"_s + QString::fromUtf16(t.conteudo) + u"</t></g>"_s;
        EXPECT_EQ(l.LerTexto("t"), QString::fromUtf16(t.lido)) << QString::fromUtf16(t.conteudo).toStdString();
    }

    struct Numero {
        T tipo;
        const char* conteudo;
        const char* valor;  // as written back; null: refused
    };
    // Integers are held to 32 bits although the value type is 64-bit, so 2147483648 is refused.
    // Decimals take a point or a comma but not both, and digits beyond the tenth decimal round
    // away to 0 instead of failing.
    const Numero numeros[] = {
        {T::tcInteiro, "123", "123"},
        {T::tcInteiro, "-2147483648", "-2147483648"},
        {T::tcInteiro, "2147483647", "2147483647"},
        {T::tcInteiro, "2147483648", nullptr},
        {T::tcInteiro, "-12x3", nullptr},
        {T::tcInteiro, "1.5", nullptr},
        {T::tcInteiro, "1 2", nullptr},
        {T::tcInteiro, "+7", nullptr},
        {T::tcInteiro, "-", nullptr},
        {T::tcInteiro, "99999999999999999999999999999999999999999", nullptr},
        {T::tcDec2, "-12.50", "-12.5"},
        {T::tcDec2, "12,5", "12.5"},
        {T::tcDec10, "0.00000000001", "0"},
        {T::tcDec2, "-12x3", nullptr},
        {T::tcDec2, "1.234,5", nullptr},
        {T::tcDec2, "+1.00", nullptr},
        {T::tcDec2, "1e5", nullptr},
        {T::tcDec2, "1234567890123456789012345678901234567890", nullptr},
        {T::tcDec2, "0.0000000000000000000000000000000000000000000000001", "0"},
    };
    for (const Numero& n : numeros) {
        SCOPED_TRACE(n.conteudo);
        l.Grupo = u"<g><vCampo>"_s + QString::fromLatin1(n.conteudo) + u"</vCampo></g>"_s;
        if (!n.valor) {
            try {
                l.LerCampo(n.tipo, "vCampo");
                ADD_FAILURE() << "read";
            } catch (const ConversionError& e) {
                EXPECT_TRUE(e.message().contains(u"<VCAMPO>"_s)) << e.what();
            }
            continue;
        }
        const ValorCampo valor = l.LerCampo(n.tipo, "vCampo");
        // std::get also checks the kind: it throws if the reader stored another alternative.
        EXPECT_EQ(n.tipo == T::tcInteiro ? QString::number(std::get<std::int64_t>(valor))
                                         : std::get<Decimal10>(valor).toShortText(),
                  QString::fromLatin1(n.valor));
    }
    // A decimal past the amount's range is refused by the amount reading too.
    l.Grupo = u"<g><vNF>1000000000000000000</vNF></g>"_s;
    EXPECT_THROW(l.LerCurrency("vNF"), ConversionError);
}

TEST(TLeitor, OpensFilesAsEightBitLines) {
    QTemporaryDir dir;
    const QString caminho = dir.filePath("nota.xml");
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // E3 is ã in Latin-1 but no valid UTF-8 here, so the bytes are read as eight-bit text. Bare
    // line feeds become CR LF and the last line gains one.
    f.write("<a>\n<b>S\xe3o</b>\r\n</a>");
    f.close();
    TLeitor l;
    EXPECT_TRUE(l.AbrirArquivo(caminho));
    EXPECT_EQ(l.Arquivo, u"<a>\r\n<b>São</b>\r\n</a>\r\n");
    QFile utf8(dir.filePath("utf8.xml"));
    ASSERT_TRUE(utf8.open(QIODevice::WriteOnly));
    utf8.write("<b>S\xc3\xa3o</b>\n");
    utf8.close();
    EXPECT_TRUE(l.AbrirArquivo(utf8.fileName()));
    EXPECT_EQ(l.Arquivo, u"<b>São</b>\r\n");
    EXPECT_THROW(l.AbrirArquivo(dir.filePath("nada.xml")), std::runtime_error);
}

}  // namespace
