// The rules the product label screens share, one table over their variants.

#include "labels/component/labelerror.h"
#include "labels/screens/labelscreenrules.h"
#include "labels/screens/labelsettings.h"
#include "platform/text/currency.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Checks the rules behind the product label screens as plain function calls, with no form,
// database or printer. The three constants pair a screen's name with its policy, and the search
// and Enter tables hold one expected result per policy, so a difference between screens shows
// within a row. The remaining tests cover the way from stored data to a job: description,
// quantity, converted settings and the layout for the printer's language.
struct Screen {
    const char* name;
    LabelScreenPolicy policy;
};

const Screen arqox{"Tfrmarqox", LabelScreenPolicy::arqox()};
const Screen arqox1{"Tfrmarqox1", LabelScreenPolicy::threeAcross()};
const Screen arqox3{"Tfrmarqox3", LabelScreenPolicy::singleAcross()};

}  // namespace

TEST(LabelScreenRules, WhatTheSearchFieldSearches) {
    using F = SearchField;
    struct Case {
        QString typed;
        F arqox, arqox1, arqox3;
    };
    // Spaces around the text are ignored and a value of zero counts as text. From seven digits the
    // second and third policies search bar codes: 123456 is a code, 1234567 a bar code. The first
    // never does so here: it takes 1234567 as a code, and 7891234567895, above 2147483647, as a
    // description.
    const Case cases[] = {
        {u"057"_s, F::Code, F::Code, F::Code},
        {u"123456"_s, F::Code, F::Code, F::Code},
        {u"1234567"_s, F::Code, F::Barcode, F::Barcode},
        {u"7891234567895"_s, F::Description, F::Barcode, F::Barcode},  // beyond 32 bits
        {u" 057 "_s, F::Code, F::Code, F::Code},
        {u"CAFE"_s, F::Description, F::Description, F::Description},
        {u"0"_s, F::Description, F::Description, F::Description},
        {u"000"_s, F::Description, F::Description, F::Description},
        {u""_s, F::Description, F::Description, F::Description},
        {u"12AB"_s, F::Description, F::Description, F::Description},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(searchFieldFor(c.typed, arqox.policy), c.arqox) << c.typed.toStdString();
        EXPECT_EQ(searchFieldFor(c.typed, arqox1.policy), c.arqox1) << c.typed.toStdString();
        EXPECT_EQ(searchFieldFor(c.typed, arqox3.policy), c.arqox3) << c.typed.toStdString();
    }
}

TEST(LabelScreenRules, EnterLooksUpOnlyLongNumbersAsBarcodes) {
    struct Case {
        QString typed;
        bool arqox, arqox1, arqox3;
    };
    // Length alone is not enough: CAFE TORRADO has twelve characters but is no number. Under the
    // first policy Enter never scans here, in line with its search results above.
    const Case cases[] = {
        {u"123456"_s, false, false, false},  // six characters or fewer move on
        {u"7891234567895"_s, false, true, true},  {u"1234567"_s, false, true, true},
        {u"CAFE TORRADO"_s, false, false, false}, {u"0000000"_s, false, false, false},  // zero is no number
    };
    for (const Case& c : cases) {
        EXPECT_EQ(enterScansBarcode(c.typed, arqox.policy), c.arqox) << c.typed.toStdString();
        EXPECT_EQ(enterScansBarcode(c.typed, arqox1.policy), c.arqox1) << c.typed.toStdString();
        EXPECT_EQ(enterScansBarcode(c.typed, arqox3.policy), c.arqox3) << c.typed.toStdString();
    }
}

TEST(LabelScreenRules, DescriptionIsCutAtHyphensAndLineBreaksOutsideQuotes) {
    // Cut pieces are trimmed, empty ones dropped and the rest joined by one space: A--B gives A,
    // nothing and B, hence "A B". Single and double quotes both protect a hyphen.
    const std::pair<QString, QString> cases[] = {
        {u"A - B - C"_s, u"A B C"_s},
        {u"GUARDA-CHUVA"_s, u"GUARDA CHUVA"_s},
        {u"  CAFE  "_s, u"CAFE"_s},
        {u"LINHA\r\nDUAS"_s, u"LINHA DUAS"_s},
        {u"CABO \"A-B\" - 2M"_s, u"CABO \"A-B\" 2M"_s},
        {u"BOTA 'X-1' PRETA"_s, u"BOTA 'X-1' PRETA"_s},
        {u"A--B"_s, u"A B"_s},
        {u" - - "_s, u""_s},
        {u""_s, u""_s},
        {u"-"_s, u""_s},
    };
    for (const auto& [description, printed] : cases)
        EXPECT_EQ(printedDescription(description), printed) << description.toStdString();
}

TEST(LabelScreenRules, QuantityFromStockInItsPlainForm) {
    // Nothing is rounded or refused at this stage; 2,5 passes here and fails only when
    // prepareLabelPrint converts the quantity.
    EXPECT_EQ(quantityFromStock(Currency(12)), u"12"_s);
    EXPECT_EQ(quantityFromStock(*Currency::parse(u"2,5")), u"2,5"_s);
    EXPECT_EQ(quantityFromStock(Currency(-3)), u"-3"_s);
    EXPECT_EQ(quantityFromStock(Currency()), u"0"_s);
}

TEST(LabelScreenRules, SettingsAreConvertedBeforeThePrint) {
    // This object is changed step by step down the test, so each check depends on the assignments
    // above it.
    LabelSettings file = LabelSettingsDefaults::labelScreens();
    file.temperatura = u"x"_s;
    LabelPrint print = prepareLabelPrint(file, u" 3 "_s, arqox3.policy);
    EXPECT_EQ(print.copies, 3);
    EXPECT_EQ(print.fonte, 2);
    EXPECT_EQ(print.avanco, 600);
    EXPECT_FALSE(print.temperatura);  // not read on the one-across screen

    // The quantity is valid, so the error comes from the temperature x, which this policy does
    // read.
    EXPECT_THROW(prepareLabelPrint(file, u"3"_s, arqox.policy), std::invalid_argument);
    file.temperatura = u"8"_s;
    EXPECT_EQ(prepareLabelPrint(file, u"3"_s, arqox.policy).temperatura, 8);

    file.modelo = 2;
    // The three-across policy gives 10 for model 2 although the file says 8, and no temperature
    // for model 1.
    EXPECT_EQ(prepareLabelPrint(file, u"1"_s, arqox1.policy).temperatura, 10);
    file.modelo = 1;
    EXPECT_FALSE(prepareLabelPrint(file, u"1"_s, arqox1.policy).temperatura);

    for (const QString& bad : {u"2,5"_s, u"x"_s}) {
        try {
            prepareLabelPrint(file, bad, arqox1.policy);
            // Without this, a call that does not throw would skip the message check in the catch
            // block and pass.
            ADD_FAILURE() << "no error for " << bad.toStdString();
        } catch (const std::invalid_argument& error) {
            EXPECT_EQ(QString::fromUtf8(error.what()), u"'%1' não é um valor inteiro válido"_s.arg(bad));
        }
    }
    // An empty advance is an error; it does not fall back to the default 600.
    file.avanco = u""_s;
    EXPECT_THROW(prepareLabelPrint(file, u"1"_s, arqox1.policy), std::invalid_argument);
}

TEST(LabelScreenRules, EachLayoutGoesThroughItsOwnLanguage) {
    using M = TZEDuETQModelo;
    EXPECT_EQ(layoutFor(M::etqPpla), LabelLayout::Ppla);
    EXPECT_EQ(layoutFor(M::etqNenhum), LabelLayout::Ppla);  // refused by the component itself
    EXPECT_EQ(layoutFor(M::etqPplb), LabelLayout::Pplb);
    EXPECT_EQ(layoutFor(M::etqEpl2), LabelLayout::Pplb);
    // ZPL II has no layout here and throws, unlike etqNenhum, which gets the PPLA one.
    EXPECT_THROW(layoutFor(M::etqZPLII), LabelError);
}
