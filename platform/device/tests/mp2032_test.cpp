/*
 * Drives the printer functions against a port mapped to a temporary file and compares the file
 * with the exact command bytes. A second case checks that a port that cannot be resolved is
 * reported as status 0, not as an exception. The file is read only after FechaPorta(), since a
 * file target is replaced when the port closes.
 */
#include "platform/device/mp2032.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

QByteArray fileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

TEST(Mp2032, RollPrintOfABookletGivesTheExpectedBytes) {
    QTemporaryDir dir;
    const QString out = dir.filePath(u"usb.prn"_s);
    Mp2032 printer(PortMap({{u"USB"_s, out}}));
    EXPECT_EQ(printer.ConfiguraModeloImpressora(0), 1);
    EXPECT_EQ(printer.FechaPorta(), 1);  // closing a port never opened is fine
    ASSERT_EQ(printer.IniciaPorta(u"USB"_s), 1);
    EXPECT_EQ(printer.FormataTX(u"Carnê nº 12\n"_s, 1, 0, 0, 0, 0), 1);
    EXPECT_EQ(printer.FormataTX(u"TOTAL"_s, 2, 1, 1, 1, 1), 1);
    EXPECT_EQ(printer.ImprimeCodigoBarrasEAN13(u"000012000345"_s), 1);
    EXPECT_EQ(printer.ImprimeCodigoBarrasEAN13(u"12AB"_s), 0);  // refused, nothing sent
    EXPECT_EQ(printer.AcionaGuilhotina(0), 1);
    EXPECT_EQ(printer.FechaPorta(), 1);

    // Literals are split after \x1b where the next character (4, 5, E or F) would be read as
    // another hex digit. The lengths 26 and 13 are given explicitly; the first piece holds zero
    // bytes that would otherwise end it early.
    const QByteArray expected = QByteArray("\x1b@") +
                                "\x0f"
                                "Carn\xea n\xba 12\n" +
                                QByteArray(
                                    "\x12\x1b"
                                    "4\x1b-\x01\x1bW\x01\x1b"
                                    "ETOTAL\x1b"
                                    "F\x1bW\x00\x1b-\x00\x1b"
                                    "5",
                                    26) +
                                QByteArray("\x1dh\x50\x1dw\x03\x1dH\x02\x1dk\x43\x0c", 13) + "000012000345\n" + "\x1bm";
    // Compared as hex text so that a mismatch shows readable byte values.
    EXPECT_EQ(fileBytes(out).toHex(' ').toStdString(), expected.toHex(' ').toStdString());
}

TEST(Mp2032, AnUnknownPortGivesStatusZero) {
    Mp2032 printer(PortMap{});
    EXPECT_EQ(printer.IniciaPorta(u"LPT9"_s), 0);
    EXPECT_EQ(printer.FormataTX(u"x"_s, 1, 0, 0, 0, 0), 0);
}
