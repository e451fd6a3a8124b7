/*
 * Checks amount refusals by tables of cases, first the rules on amounts already parsed, then the
 * reading of typed text. Both compare the exact message the operator sees, and an empty message
 * means the amount was accepted.
 */
#include "app/typedamount.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// What each rule refuses, and how the message names the field.
TEST(TypedAmountRule, RefusesWhatCannotBeMeantNamingTheField) {
    // A blank passes NotNegative but not Positive, as does zero. Percent includes 100 and refuses
    // 100,01; for -0,01 the sign is judged before the range, so the message is the negative one.
    // An empty caption, or "Valor" itself, leaves the field unnamed.
    const struct {
        std::optional<Currency> amount;
        AmountRule rule;
        const char16_t* caption;
        const char16_t* refusal;
    } cases[] = {
        {Currency(-1), AmountRule::NotNegative, u"", u"O valor não pode ser negativo."},
        {Currency(-1), AmountRule::NotNegative, u"Custo", u"O valor em Custo não pode ser negativo."},
        {Currency(), AmountRule::NotNegative, u"Custo", u""},
        {std::nullopt, AmountRule::NotNegative, u"Custo", u""},
        {Currency(-1), AmountRule::Positive, u"Valor", u"O valor não pode ser negativo."},
        {Currency(), AmountRule::Positive, u"Valor", u"Informe o valor."},
        {std::nullopt, AmountRule::Positive, u"Quantidade", u"Informe o valor em Quantidade."},
        {*Currency::parse(u"0,01"), AmountRule::Positive, u"Quantidade", u""},
        {Currency(100), AmountRule::Percent, u"% Desc", u""},
        {*Currency::parse(u"100,01"), AmountRule::Percent, u"% Desc", u"O valor em % Desc deve estar entre 0 e 100."},
        {*Currency::parse(u"-0,01"), AmountRule::Percent, u"% Desc", u"O valor em % Desc não pode ser negativo."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(amountRefusal(c.amount, c.rule, QString::fromUtf16(c.caption)), QString::fromUtf16(c.refusal))
            << QString::fromUtf16(c.refusal).toStdString();
}

TEST(TypedAmountRule, ATypedTextIsReadOrRefused) {
    // Spaces around the text and the thousands dot are accepted, so " 1.234,5 " reads as 1234,5.
    // "2O,00" has a letter O: its message quotes the text instead of naming the field.
    const struct {
        const char16_t* typed;
        std::optional<Currency> amount;
        const char16_t* refusal;
    } cases[] = {
        {u" 1.234,5 ", *Currency::parse(u"1234,5"), u""},
        {u"2O,00", std::nullopt, u"'2O,00' não é um valor válido."},
        {u"-5", std::nullopt, u"O valor em Preço não pode ser negativo."},
        {u"  ", std::nullopt, u"Informe o valor em Preço."},
    };
    for (const auto& c : cases) {
        const TypedAmount read = readTypedAmount(QString::fromUtf16(c.typed), u"Preço");
        EXPECT_EQ(read.amount, c.amount) << QString::fromUtf16(c.typed).toStdString();
        EXPECT_EQ(read.refusal, QString::fromUtf16(c.refusal));
    }
}

}  // namespace
