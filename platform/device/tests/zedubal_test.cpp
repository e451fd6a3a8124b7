#include "platform/device/zedubal.h"

#include "platform/device/tests/pseudoterminal.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

TEST(ZEDuBAL, AnswersAreWeightsInKilogramsOrStates) {
    struct Case {
        const char* answer;
        Currency weight;
    };
    const Case cases[] = {
        {"\x02"
         "01500"
         "\x03",
         Currency::fromScaled(1500, 3)},
        {"\x02"
         "00005"
         "\x03",
         Currency::fromScaled(5, 3)},
        {"\x02"
         "SSSSS"
         "\x03",
         Currency(TZEDuBAL::Overload)},
        {"\x02"
         "IIIII"
         "\x03",
         Currency(TZEDuBAL::NoLoad)},
        {"\x02"
         "00000"
         "\x03",
         Currency(TZEDuBAL::NoLoad)},
        {"\x02"
         "015"
         "\x03",
         Currency(TZEDuBAL::NoLoad)},  // cut short
        {"", Currency(TZEDuBAL::NoLoad)},
    };
    for (const Case& c : cases) EXPECT_EQ(TZEDuBAL::parseAnswer(c.answer), c.weight) << c.answer;

    // Noise is no reading: only STX, five digits, ETX is a weight.
    const QByteArray noise[] = {
        QByteArray("\x02 0500\x03"),
        QByteArray("\x02+0500\x03"),
        QByteArray("\x02-0500\x03"),
        QByteArray("\x02" "0\t500" "\x03"),
        QByteArray("\x02" "05\x01" "00" "\x03"),
        QByteArray("\x02" "04\0" "00" "\x03", 7),
        QByteArray("\x02" "00500"),
        QByteArray("\x02" "00500" "\x03\x03"),
        QByteArray("x\x02" "00500" "\x03"),
        QByteArray("\x02\x02" "00500" "\x03"),
        QByteArray("\x02" "05,00" "\x03"),
        QByteArray("\x02" "SSSS0" "\x03"),
    };
    for (const QByteArray& answer : noise)
        EXPECT_EQ(TZEDuBAL::parseAnswer(answer), Currency(TZEDuBAL::NoLoad)) << answer.toHex().toStdString();
}

TEST(ZEDuBAL, ReadsTheScaleOnAPseudoTerminalAndReportsEachReading) {
    PseudoTerminal scale;
    TZEDuBAL bal;
    bal.setModel(1);
    bal.device().portName = u"COM1"_s;
    bal.setPorts(PortMap({{u"COM1"_s, scale.slaveName()}}));
    bal.activate();
    ASSERT_TRUE(bal.isActive());
    QList<Currency> reported;
    QObject::connect(&bal, &TZEDuBAL::LePeso, [&](Currency weight, const QByteArray&) { reported << weight; });

    scale.write(
        "\x02"
        "02345"
        "\x03");
    EXPECT_EQ(bal.readWeight(bal.interval()), Currency::fromScaled(2345, 3));
    EXPECT_EQ(scale.read(1), QByteArray("\x05"));  // the request
    scale.write(
        "\x02"
        "SSSSS"
        "\x03");
    EXPECT_EQ(bal.readWeight(bal.interval()), Currency(TZEDuBAL::Overload));
    EXPECT_EQ(bal.lastWeight(), Currency(TZEDuBAL::Overload));
    EXPECT_EQ(bal.readWeight(20), Currency(TZEDuBAL::NoLoad));  // no answer within the time-out
    EXPECT_EQ(reported, (QList<Currency>{Currency::fromScaled(2345, 3), Currency(-10), Currency()}));
    bal.deactivate();
    EXPECT_FALSE(bal.isActive());
}

TEST(ZEDuBAL, AScaleWithoutModelOrPortDoesNotActivate) {
    TZEDuBAL bal;
    bal.device().portName = u"/dev/does-not-exist"_s;
    EXPECT_THROW(bal.activate(), std::runtime_error);
    bal.setModel(1);
    EXPECT_THROW(bal.activate(), std::runtime_error);
    EXPECT_FALSE(bal.isActive());
}
