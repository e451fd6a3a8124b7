/*
 * Tests the filters that text passes through on its way into and out of XML elements, mostly with
 * tables of inputs and expected outputs. FiltrarTextoXML escapes and cleans,
 * ReverterFiltroTextoXML decodes, and FiltroTextoXMLMantem predicts when the first would change
 * nothing, so it is checked against that filter itself. The remaining tests cover the small
 * helpers for street numbers, lists, digits and choices.
 */
#include "nfe/model/textfilters.h"
#include "nfe/model/tests/qtprinters.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

TEST(FiltrarTextoXML, EscapesCleansAndReplacesLineBreaks) {
    struct Case {
        bool blanks;
        const char16_t* in;
        bool accents;
        const char16_t* out;
    };
    // Input is taken as raw text, so "&lt;" is escaped once more. A text of nothing but blanks and
    // line breaks skips the break replacement; otherwise "  \r\n  \r\n " would end as "; ;"
    // instead of empty.
    const Case cases[] = {
        {false, u"Tom & Jerry", false, u"Tom &amp; Jerry"},
        {false, u"<a> \"b\" 'c'", false, u"&lt;a&gt; &quot;b&quot; &#39;c&#39;"},
        {true, u"a   b", false, u"a b"},
        {false, u"a   b", false, u"a   b"},
        {true, u"Ação", true, u"Acao"},
        {false, u"Ação", false, u"Ação"},
        {true, u"linha 1\r\nlinha 2", true, u"linha 1;linha 2"},
        {true, u"um\rdois\nTres", true, u"um;dois;Tres"},
        {true, u"  \r\n  \r\n ", true, u""},
        {true, u"\ttab", true, u"tab"},
        {true, u"a\tb", true, u"a b"},
        {true, u"€ e ©", true, u"e"},  // outside printable ASCII becomes a blank, then trimmed
        {true, u"&lt;", true, u"&amp;lt;"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FiltrarTextoXML(c.blanks, c.in, c.accents), QString::fromUtf16(c.out))
            << QString::fromUtf16(c.in).toStdString();
}

TEST(FiltrarTextoXML, LineBreakReplacementOfItsOwn) {
    // CR LF is first reduced to one line feed, so a pair gives one replacement and not two.
    EXPECT_EQ(FiltrarTextoXML(true, u"a\r\nb", true, u"|"), u"a|b");
    EXPECT_EQ(FiltrarTextoXML(true, u"a\r\nb", true, u"\n"), u"a\nb");
    EXPECT_EQ(FiltrarTextoXML(true, u"a\r\nb", true, u";", false), u"a\r\nb");
}

TEST(FiltroTextoXMLMantem, ClaimsOnlyTextsTheFilterLeavesAlone) {
    // 18 texts under four option pairs give 72 combinations, with texts that each rule of the
    // filter touches and some that none does.
    const QString textos[] = {u"Caneta azul"_s, u"15.00"_s,       u"SEM GTIN"_s, u"a  b"_s,  u" a"_s,   u"a "_s,
                              u"Ação"_s,        u"Tom & Jerry"_s, u"<a>"_s,      u"\"x\""_s, u"it's"_s, u"a\tb"_s,
                              u"a\r\nb"_s,      u"a\x7F"_s,       u"a\u00A0b"_s, u"€"_s,     u""_s,     u"~}|{"_s};
    int mantidos = 0;
    for (const QString& texto : textos)
        for (const bool espacos : {false, true})
            for (const bool acentos : {false, true}) {
                // Only a true answer is a promise. A false one may be overcautious: "a\tb" with
                // accents kept is refused, although the filter would leave it alone.
                if (!FiltroTextoXMLMantem(espacos, texto, acentos)) continue;
                ++mantidos;
                EXPECT_EQ(FiltrarTextoXML(espacos, texto, acentos), texto) << texto.toStdString();
            }
    EXPECT_TRUE(FiltroTextoXMLMantem(true, u"Caneta azul", true));
    EXPECT_FALSE(FiltroTextoXMLMantem(true, u"a  b", true));
    EXPECT_TRUE(FiltroTextoXMLMantem(false, u"a  b", true));
    EXPECT_FALSE(FiltroTextoXMLMantem(true, u"Ação", true));
    EXPECT_TRUE(FiltroTextoXMLMantem(true, u"Ação", false));
    // Guards against a predicate that nearly always says no, which would pass the loop unnoticed.
    // Five plain texts hold under all four option pairs and make 20; the rest must come from texts
    // such as "a  b", which hold only with an option off.
    EXPECT_GT(mantidos, 20);
}

TEST(ReverterFiltroTextoXML, DecodesEntitiesAndCharacterReferences) {
    struct Case {
        const char16_t* in;
        const char16_t* out;
    };
    // Trimming comes after decoding, so a decoded line feed survives only inside the text. The
    // number of twenty nines is kept because its semicolon lies beyond the 11 characters searched
    // after "&"; zero, surrogates and values above 10FFFF are refused as characters.
    const Case cases[] = {
        {u"&amp;lt;", u"&lt;"},  // an escaped entity stays text
        {u"&lt;b&gt; &quot;x&quot; &#39;y&#39; &apos;z&apos;", u"<b> \"x\" 'y' 'z'"},
        {u"&#233;", u"\u00e9"},
        {u"&#x00E9;", u"\u00e9"},
        {u"&#xe9;", u"\u00e9"},
        {u"&#x20AC;", u"\u20ac"},
        {u"&#x1F600;", u"\U0001F600"},
        {u"a&#xA;b", u"a\nb"},
        {u"x&#x41;y&#65;z", u"xAyAz"},
        {u"&amp;#x41;", u"&#x41;"},
        {u"  a &amp; b  ", u"a & b"},
        // Not references: kept as written.
        {u"&#xZZ;", u"&#xZZ;"},
        {u"&#x0;", u"&#x0;"},
        {u"&#xD800;", u"&#xD800;"},
        {u"&#x110000;", u"&#x110000;"},
        {u"&#99999999999999999999;", u"&#99999999999999999999;"},
        {u"fim &#x42", u"fim &#x42"},
        {u"&nbsp; &;", u"&nbsp; &;"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReverterFiltroTextoXML(c.in), QString::fromUtf16(c.out)) << QString::fromUtf16(c.in).toStdString();
}

TEST(ExecutarAjusteTagNro, PadsShortNumbersOnlyWhenAsked) {
    EXPECT_EQ(ExecutarAjusteTagNro(true, u"5"), u"005");
    // Blanks are trimmed before the digit test, otherwise " 42 " would not count as a number. The
    // trimming happens even when padding is off.
    EXPECT_EQ(ExecutarAjusteTagNro(true, u" 42 "), u"042");
    EXPECT_EQ(ExecutarAjusteTagNro(true, u"123"), u"123");
    EXPECT_EQ(ExecutarAjusteTagNro(true, u"S/N"), u"S/N");
    EXPECT_EQ(ExecutarAjusteTagNro(false, u" 5 "), u"5");
}

TEST(EstaNaLista, ItemMustBeginWithTheTextAndBeClosed) {
    // The text only has to be a prefix of an item, so "det" is found through "detExport", but not
    // the other way round.
    EXPECT_TRUE(EstaNaLista(u"det", u"|detExport|prod|"));
    EXPECT_FALSE(EstaNaLista(u"detExport", u"|det|"));
    EXPECT_TRUE(EstaNaLista(u"prod", u"|detExport|prod|"));
    EXPECT_FALSE(EstaNaLista(u"prod", u"|detExport|prod"));  // last item never closed
    EXPECT_FALSE(EstaNaLista(u"x", u""));
}

TEST(EhNumero, OnlyNonEmptyDigits) {
    EXPECT_FALSE(EhNumero(u""));
    EXPECT_TRUE(EhNumero(u"0123"));
    EXPECT_FALSE(EhNumero(u"12a"));
    // A sign is not a digit, so negative numbers are refused.
    EXPECT_FALSE(EhNumero(u"-1"));
}

TEST(IIf, ChoosesByCondition) {
    EXPECT_EQ(IIf(true, 1, 2), 1);
    // Both choices must share one type, hence the explicit QString. Unlike with the ?: operator,
    // both are evaluated before the choice is made.
    EXPECT_EQ(IIf(false, QString("a"), QString("b")), u"b");
}

}  // namespace
