/*
 * Pins the exact bytes of a receipt list, first in memory and then through a port mapped to a
 * file, so no printer is needed. A changed control byte, encoding or line end shows up as a failed
 * comparison.
 */
#include "platform/device/portmap.h"
#include "reportkit/receiptroll.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

TEST(ReceiptRoll, StartsAsTheSettingsSay) {
    // The literal is broken before "F" because a hex escape takes in every hex digit that follows
    // it. The values 6 and -1 stand for those outside 0 to 5.
    const std::pair<int, QByteArray> byCompacta[] = {
        {0, ""},
        {1, QByteArray("\x12\r\n\x1bP\r\n\x1b"
                       "F\r\n\x1bx0\r\n\x1bM\x0f\r\n")},
        {2, "\x0f\r\n"},
        {3, "\x1b!\x09\r\n"},
        {4, "\x1b!\x04\r\n"},
        {5, "\x1b!\x01\r\n"},
        {6, "\x12\x1bM\x0f\r\n"},
        {-1, "\x12\x1bM\x0f\r\n"},
    };
    for (const auto& [compacta, start] : byCompacta)
        EXPECT_EQ(ReceiptRoll(rollStartByCompacta(compacta)).bytes(), start) << compacta;

    const std::pair<QString, QByteArray> byModel[] = {
        {u"BEMA"_s, "\x1b!\x09\r\n"}, {u"b_ema"_s, "\x1b!\x09\r\n"}, {u"EPSON"_s, "\x12\x1bM\x0f\r\n"}};
    for (const auto& [model, start] : byModel)
        EXPECT_EQ(ReceiptRoll(rollStartByModel(model)).bytes(), start) << model.toStdString();
}

TEST(ReceiptRoll, EndsEachLineWithCrLfInWindows1252AndFeedsBlankLines) {
    ReceiptRoll roll({});
    roll.line(u"AÇÚCAR"_s);
    roll.feed(2);
    // Ç and Ú take one byte each, C7 and DA; the literal is split so that the "C" of "CAR" does
    // not join the escape.
    EXPECT_EQ(roll.bytes(), QByteArray("A\xc7\xda"
                                       "CAR\r\n \r\n \r\n"));
    EXPECT_EQ(padded(u"ABCDEF"_s, 4), u"ABCD"_s);
    EXPECT_EQ(padded(u"AB"_s, 4), u"AB  "_s);
    EXPECT_EQ(rightAligned(u"12,50"_s, 8), u"   12,50"_s);
}

TEST(ReceiptRoll, TheListGoesToThePortOfTheSetting) {
    QTemporaryDir dir;
    const QString file = dir.filePath(u"bobina.txt"_s);
    ReceiptRoll roll(rollStartByCompacta(3));
    roll.line(u"AÇÚCAR"_s);
    // The map holds "LPT1" and the roll asks for "lpt1", so this also checks that port names match
    // whatever their case.
    roll.send(PortMap({{u"LPT1"_s, u"file:"_s + file}}), u"lpt1"_s);
    QFile sent(file);
    ASSERT_TRUE(sent.open(QIODevice::ReadOnly));
    EXPECT_EQ(sent.readAll(), QByteArray("\x1b!\x09\r\nA\xc7\xda"
                                         "CAR\r\n"));
}

TEST(ReceiptRoll, AFailingPortThrows) {
    ReceiptRoll roll({});
    roll.line(u"X"_s);
    // The folder does not exist, so the file behind the port cannot be created.
    EXPECT_THROW(roll.send(PortMap({{u"LPT1"_s, u"file:/nonexistent-folder/roll.txt"_s}}), u"LPT1"_s),
                 std::runtime_error);
}
