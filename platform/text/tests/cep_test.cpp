/*
 * Checks that bankCep() and printedCep() read the same stored text alike, one giving eight plain
 * digits and the other the hyphenated form, and that missingCepMessage() builds its list of payers
 * correctly.
 */
#include "platform/text/cep.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

TEST(Cep, EightDigitsZeroFilledOnTheLeftOrNone) {
    struct Case {
        const char16_t* stored;
        const char16_t* bank;
        const char16_t* printed;
    };
    // Fewer than eight digits are filled with zeros on the left, but an all-zero number, a ninth
    // digit or a letter gives an empty text in both forms.
    const Case cases[] = {
        {u"14400000", u"14400000", u"14400-000"},
        {u"14400-000", u"14400000", u"14400-000"},
        {u" 14.400-000 ", u"14400000", u"14400-000"},
        {u"1234567", u"01234567", u"01234-567"},  // kept without its leading zero
        {u"1234-567", u"01234567", u"01234-567"},
        {u"12345", u"00012345", u"00012-345"},
        {u"", u"", u""},
        {u"     -   ", u"", u""},  // the mask's blank
        {u"N", u"", u""},  // a setting's "no CEP" stored as one
        {u"00000-000", u"", u""},
        {u"144000001", u"", u""},  // nine digits: no CEP of ours
        {u"14400-00A", u"", u""},
    };
    for (const Case& c : cases) {
        const QString stored = QString::fromUtf16(c.stored);
        EXPECT_EQ(bankCep(stored), QString::fromUtf16(c.bank)) << stored.toStdString();
        EXPECT_EQ(printedCep(stored), QString::fromUtf16(c.printed)) << stored.toStdString();
    }
}

// The repeated name appears once, at its first place, and the trailing blank of the second is
// trimmed before the comma.
TEST(Cep, TheRefusalNamesEachPayerOnce) {
    EXPECT_EQ(missingCepMessage({u"JOSE DA SILVA"_s, u"PADARIA LTDA "_s, u"JOSE DA SILVA"_s}),
              u"Sem CEP válido no endereço de JOSE DA SILVA, PADARIA LTDA: o banco recusa boleto sem o CEP do "
              "pagador. Informe o CEP no cadastro do cliente."_s);
}

}  // namespace
