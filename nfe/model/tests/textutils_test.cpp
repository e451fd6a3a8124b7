/*
 * Checks the text helpers for numbers, Base64 and gzip against fixed results and round trips.
 * Amounts come in as Currency, counted in units of 0.0001, or as Decimal10 with ten decimals, and
 * both must round alike when written.
 */
#include "nfe/model/decimal10.h"
#include "nfe/model/textutils.h"
#include "platform/text/currency.h"
#include "nfe/model/tests/qtprinters.h"

#include <gtest/gtest.h>

namespace {

TEST(TextUtils, PadsWithZeros) {
    EXPECT_EQ(padZeros(u"42", 5), u"00042");
    // The width is a minimum: longer text is not cut.
    EXPECT_EQ(padZeros(u"123456", 3), u"123456");
}

TEST(TextUtils, FormatNumberRoundsHalfAwayFromZero) {
    // 12345 units are 1.2345 and give 1.23, while 12350 units are exactly halfway and go up to
    // 1.24. The negative half moves away from zero too, to -1.24.
    EXPECT_EQ(formatNumber(Currency::fromUnits(12345), 2), u"1.23");
    EXPECT_EQ(formatNumber(Currency::fromUnits(12350), 2), u"1.24");
    EXPECT_EQ(formatNumber(Currency::fromUnits(-12350), 2, u','), u"-1,24");
    EXPECT_EQ(formatNumber(*Decimal10::parse(u"0.1234567891"), 10), u"0.1234567891");
    EXPECT_EQ(formatNumber(*Decimal10::parse(u"2.00005"), 4), u"2.0001");
    EXPECT_EQ(formatNumber(Decimal10(7), 0), u"7");
}

TEST(TextUtils, Decimal10TextRoundsHalfAwayFromZeroAtAnySize) {
    // A negative value that rounds to zero loses its sign. 922337203.6854775808 is 2^63 in units
    // of the tenth decimal, one more than a signed 64-bit integer holds, and the last row carries
    // into a twelfth integer digit.
    const struct {
        const char16_t* valor;
        int casas;
        QChar separador;
        const char16_t* texto;
    } casos[] = {
        {u"0", 2, u'.', u"0.00"},
        {u"0.005", 2, u'.', u"0.01"},
        {u"-0.005", 2, u',', u"-0,01"},
        {u"-0.004", 2, u'.', u"0.00"},
        {u"12.5", 0, u'.', u"13"},
        {u"0.0000000001", 10, u'.', u"0.0000000001"},
        {u"922337203.6854775808", 3, u'.', u"922337203.685"},  // beyond 64 bits in units
        {u"-99999999999.9999999999", 10, u'.', u"-99999999999.9999999999"},
        {u"99999999999.995", 2, u'.', u"100000000000.00"},
    };
    for (const auto& caso : casos)
        EXPECT_EQ(Decimal10::parse(caso.valor)->toText(caso.casas, caso.separador), QString::fromUtf16(caso.texto))
            << QString::fromUtf16(caso.valor).toStdString();
}

TEST(TextUtils, Decimal10HoldsElevenIntegerAndTenDecimalDigits) {
    const auto big = Decimal10::parse(u"99999999999.9999999999");
    ASSERT_TRUE(big);
    EXPECT_EQ(big->toText(10), u"99999999999.9999999999");
    // A comma is accepted as the decimal separator, but not together with a thousands point.
    EXPECT_EQ(Decimal10::parse(u"1,5")->toShortText(), u"1.5");
    EXPECT_FALSE(Decimal10::parse(u"1.234,5"));
    EXPECT_FALSE(Decimal10::parse(u"abc"));
    // 2.34565 is 23456.5 units and goes to the even 23456, whereas writing it as text with four
    // decimals would give 2.3457.
    EXPECT_EQ(Decimal10::parse(u"2.34565")->toCurrency(), Currency::fromUnits(23456));  // half-even
}

TEST(TextUtils, Base64RoundTrip) {
    EXPECT_EQ(encodeBase64("NF-e"), u"TkYtZQ==");
    EXPECT_EQ(decodeBase64(u"TkYtZQ=="), QByteArray("NF-e"));
    EXPECT_TRUE(decodeBase64(u"@@@").isEmpty());
}

TEST(TextUtils, GzipRoundTripAndForeignData) {
    // 1600 repetitive bytes, enough for the packed form to be smaller despite the gzip header and
    // trailer.
    const QByteArray xml = QByteArray("<resNFe>").repeated(200);
    const QByteArray packed = gzipCompress(xml);
    ASSERT_FALSE(packed.isEmpty());
    EXPECT_EQ(quint8(packed[0]), 0x1f);  // gzip magic
    EXPECT_EQ(quint8(packed[1]), 0x8b);
    EXPECT_LT(packed.size(), xml.size());
    EXPECT_EQ(gzipDecompress(packed), xml);
    EXPECT_TRUE(gzipDecompress("not compressed").isEmpty());
    // A stream cut short gives nothing at all, not the part that could be unpacked.
    EXPECT_TRUE(gzipDecompress(packed.left(packed.size() / 2)).isEmpty());
}

}  // namespace
