/*
 * Checks how a scale's answers become weights or states, first by handing byte strings to
 * parseAnswer, then by whole exchanges over a port served by a simulator. The fixture keeps an
 * active scale object wired to the simulator and collects what LePeso reports, so a test can
 * compare the returned value, lastReading() and the reported list. The timing cases rest on
 * interval() being 200 ms: an answer delayed by 300 ms misses that wait, yet falls within the
 * three time-outs (600 ms) in which a late answer is still awaited.
 */
#include "platform/device/zedubal.h"

#include "platform/device/tests/scalesimulator.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

TEST(ZEDuBAL, AnswersAreWeightsInKilogramsOrStates) {
    struct Case {
        const char* answer;
        Currency weight;
    };
    // The literals are split because a hex escape takes every hex digit that follows: "\x0201500"
    // would be read as one escape, not as STX and five digits.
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
    // The entry with a NUL inside gives its size, 7, since the constructor would otherwise stop at
    // the NUL and the length check would refuse it before the digit check is reached. Failures
    // print as hex because the bytes include control characters.
    for (const QByteArray& answer : noise)
        EXPECT_EQ(TZEDuBAL::parseAnswer(answer), Currency(TZEDuBAL::NoLoad)) << answer.toHex().toStdString();
}

class ScaleOnAPort : public ::testing::Test {
protected:
    void SetUp() override {
        bal.setModel(1);
        bal.device().portName = u"COM1"_s;
        // The object is told "COM1" and the map leads that name to the simulator's port, so the
        // name lookup is exercised as well.
        bal.setPorts(PortMap({{u"COM1"_s, scale.portName()}}));
        bal.activate();
        ASSERT_TRUE(bal.isActive());
        QObject::connect(&bal, &TZEDuBAL::LePeso, [this](Currency weight, const QByteArray&) { reported << weight; });
    }
    using Reading = TZEDuBAL::Reading;

    // Declared before the scale object, so the simulator's port exists before that object is made
    // and until after it is destroyed.
    ScaleSimulator scale;
    TZEDuBAL bal;
    QList<Currency> reported;
};

TEST_F(ScaleOnAPort, EachRequestIsAnsweredAndReported) {
    scale.answer({"02345", "SSSSS", "IIIII"});
    EXPECT_EQ(bal.readWeight(bal.interval()), Currency::fromScaled(2345, 3));
    EXPECT_EQ(bal.lastReading(), Reading::Weight);
    EXPECT_EQ(bal.readWeight(bal.interval()), Currency(TZEDuBAL::Overload));
    EXPECT_EQ(bal.lastReading(), Reading::Overload);
    EXPECT_EQ(bal.lastWeight(), Currency(TZEDuBAL::Overload));
    EXPECT_EQ(bal.readWeight(bal.interval()), Currency(TZEDuBAL::NoLoad));
    EXPECT_EQ(bal.lastReading(), Reading::NoLoad);
    scale.silence();
    // The wait is short because no answer will come. The value is the same 0 as for "IIIII"; only
    // lastReading() tells silence from an empty scale.
    EXPECT_EQ(bal.readWeight(50), Currency(TZEDuBAL::NoLoad));
    EXPECT_EQ(bal.lastReading(), Reading::NoAnswer);
    EXPECT_EQ(scale.requests(), 4);
    // A reading without an answer is reported too, so four requests give four entries; -10 is
    // Overload and the last two are both 0.
    EXPECT_EQ(reported, (QList<Currency>{Currency::fromScaled(2345, 3), Currency(-10), Currency(), Currency()}));
    bal.deactivate();
    EXPECT_FALSE(bal.isActive());
}

// The exchange carries no number: an answer that came after its reading gave
// up, or that nobody asked for, is thrown away, never read as the weight of
// the next request.
TEST_F(ScaleOnAPort, ALateOrStrayAnswerIsNeverTheNextReading) {
    using namespace std::chrono_literals;
    scale.push(
        "\x02"
        "02000"
        "\x03");  // left in the port
    // The pushed 2 kg is dropped by readPending() before ENQ goes out. No request is owed an
    // answer here, so the reading does not wait for one.
    scale.answer({"00500"});
    EXPECT_EQ(bal.readWeight(bal.interval()), Currency::fromScaled(500, 3));
    EXPECT_EQ(bal.lastReading(), Reading::Weight);

    scale.answer({"02000"}, 300ms);  // after the reading's wait
    EXPECT_EQ(bal.readWeight(bal.interval()), Currency(TZEDuBAL::NoLoad));
    EXPECT_EQ(bal.lastReading(), Reading::NoAnswer);
    // The reading before gave up at 200 ms, so this one may wait up to 3 * 200 - 200 = 400 ms for
    // the owed answer, throws it away, and only then asks. Since its own answer arrives in time,
    // the result is Weight and not LateAnswer.
    scale.answer({"00500"});  // the next item, answered in time
    EXPECT_EQ(bal.readWeight(bal.interval()), Currency::fromScaled(500, 3));
    EXPECT_EQ(bal.lastReading(), Reading::Weight);

    // Always late: every reading throws the answer before it away and tells so.
    scale.answer({"02000"}, 300ms);
    // This reading stays outside the loop because the one before it was answered: with nothing
    // late to throw away, it ends as NoAnswer. The loop's readings each find the answer owed to
    // their predecessor.
    bal.readWeight(bal.interval());
    for (int reading = 0; reading < 2; ++reading) {
        EXPECT_EQ(bal.readWeight(bal.interval()), Currency(TZEDuBAL::NoLoad));
        EXPECT_EQ(bal.lastReading(), Reading::LateAnswer);
    }
    EXPECT_FALSE(reported.contains(Currency(2)));
}

// A link to the device made for the scale, outside /dev/, is the scale's port.
TEST(ZEDuBAL, APortLinkedOutsideDevIsUsed) {
    ScaleSimulator scale;
    scale.answer({"01234"});
    QTemporaryDir dir;
    const QString link = dir.filePath(u"balanca"_s);
    ASSERT_TRUE(QFile::link(scale.portName(), link));
    // The link is reached in two ways: given directly as the port name with an empty map, and as
    // the target of a mapped "COM2". Each pass uses its own scale object, gone before the next one
    // opens the same port.
    for (const auto& [name, ports] : {std::pair{link, PortMap()}, std::pair{u"COM2"_s, PortMap({{u"COM2"_s, link}})}}) {
        TZEDuBAL bal;
        bal.setModel(1);
        bal.device().portName = name;
        bal.setPorts(ports);
        bal.activate();
        EXPECT_EQ(bal.readWeight(bal.interval()), Currency::fromScaled(1234, 3)) << name.toStdString();
    }
    // A plain file is no serial port.
    QFile plain(dir.filePath(u"arquivo"_s));
    // Opening for writing creates the file, so the refusal below is about what the path is and not
    // about a missing path.
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    TZEDuBAL bal;
    bal.setModel(1);
    bal.device().portName = plain.fileName();
    EXPECT_THROW(bal.activate(), std::runtime_error);
}

TEST(ZEDuBAL, AScaleWithoutModelOrPortDoesNotActivate) {
    TZEDuBAL bal;
    bal.device().portName = u"/dev/does-not-exist"_s;
    // The model is checked before the port, so this throw comes from model 0. Once a model is set,
    // the next one comes from opening the port.
    EXPECT_THROW(bal.activate(), std::runtime_error);
    bal.setModel(1);
    EXPECT_THROW(bal.activate(), std::runtime_error);
    EXPECT_FALSE(bal.isActive());
}
