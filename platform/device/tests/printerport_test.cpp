/*
 * Checks printer ports and the port table with temporary files, /dev/null and a pseudo-terminal in
 * place of printers. The port cases follow a job from open() to close() and look at what the
 * target holds, including after an abandoned job and a failed commit. The table cases check how
 * names and values resolve, with no port opened. No case submits a job to a real print queue.
 */
#include "platform/device/printerport.h"
#include "platform/device/tests/pseudoterminal.h"
#include "platform/settings/inifile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

TEST(PrinterPort, MappedLptReceivesExactlyTheBytesSent) {
    QTemporaryDir dir;
    const QString out = dir.filePath(u"lpt1.prn"_s);
    PrinterPort port(PortMap({{u"LPT1"_s, u"file:"_s + out}}));
    port.setPortName(u"lpt1"_s);  // names match without case
    port.open();
    // The length is explicit because the third byte is zero and would end a plain literal there.
    const QByteArray bytes("\x1b@\x00\xff\r\n\x0c", 7);
    port.send(bytes);
    port.sendText(u"Ação"_s);
    port.close();
    EXPECT_EQ(readFile(out), bytes + QByteArray("A\xe7\xe3o"));
    // The description keeps the name as it was set, "lpt1", although the lookup used upper case.
    EXPECT_EQ(port.description(), u"lpt1 -> arquivo "_s + out);
}

TEST(PrinterPort, ReopeningAFileReplacesItButADeviceIsAppendedTo) {
    QTemporaryDir dir;
    const QString file = dir.filePath(u"out.txt"_s);
    // Each pass uses a new port on the same path, so the second commit has to replace the file
    // left by the first.
    for (const char* text : {"first", "second"}) {
        PrinterPort port(PortMap{});
        port.setPortName(file);  // a plain file name needs no mapping
        port.open();
        port.send(text);
        port.close();
    }
    EXPECT_EQ(readFile(file), "second");

    // Only opening, sending and closing without an error can be checked here, as /dev/null keeps
    // nothing.
    PrinterPort null(PortMap({{u"LPT2"_s, u"/dev/null"_s}}));
    null.setPortName(u"LPT2"_s);
    EXPECT_NO_THROW(null.open());
    EXPECT_NO_THROW(null.send("x"));
    null.close();

    // A device named as it is, with no mapping, is written in place too.
    PseudoTerminal printer;
    // With an empty table the terminal's path resolves as a File target; open() still writes in
    // place because the path exists and is not a plain file.
    PrinterPort byName(PortMap{});
    byName.setPortName(printer.slaveName());
    byName.open();
    byName.send("cupom");
    byName.close();
    EXPECT_EQ(printer.read(5), "cupom");
}

TEST(PrinterPort, AJobStoppedHalfWayLeavesTheFileThatWasThere) {
    QTemporaryDir dir;
    const QString file = dir.filePath(u"etiquetas.prn"_s);
    {
        PrinterPort port(PortMap{});
        port.setPortName(file);
        port.open();
        port.send("whole job");
        port.close();
    }
    {
        PrinterPort port(PortMap{});  // the job fails after its first label
        port.setPortName(file);
        port.open();
        port.send("first label of a second job");
        // The second job is still open here, and its bytes have not reached the named file.
        EXPECT_EQ(readFile(file), "whole job");
    }
    EXPECT_EQ(readFile(file), "whole job");
    // The abandoned job must leave no temporary file beside the real one.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{u"etiquetas.prn"_s});

    PrinterPort port(PortMap{});  // the file cannot be replaced when the job ends
    port.setPortName(file);
    port.open();
    port.send("third job");
    ASSERT_TRUE(QFile::remove(file));
    // A folder with something in it now holds the file's name, so the rename at commit cannot
    // succeed.
    ASSERT_TRUE(QDir(dir.path()).mkpath(u"etiquetas.prn/busy"_s));
    EXPECT_THROW(port.close(), std::runtime_error);
    // close() clears the open flag before it commits, so the port counts as closed even though it
    // threw.
    EXPECT_FALSE(port.isOpen());
}

TEST(PrinterPort, UnmappedPrinterNamesAndUnwritableTargetsAreErrors) {
    // The first three look like printer, serial or share names and need a mapping; the empty name
    // is refused before the table is consulted.
    for (const QString& name : {u"LPT3"_s, u"COM1"_s, u"\\\\localhost\\argox"_s, u""_s}) {
        PrinterPort port(PortMap{});
        port.setPortName(name);
        EXPECT_THROW(port.open(), std::runtime_error) << name.toStdString();
    }
    // Here the share is mapped and found despite the change of case; the error comes from opening
    // a file in a folder that does not exist.
    PrinterPort port(PortMap({{u"\\\\localhost\\argox"_s, u"/nonexistent/dir/file"_s}}));
    port.setPortName(u"\\\\LOCALHOST\\ARGOX"_s);
    EXPECT_THROW(port.open(), std::runtime_error);
    // A failed open() leaves the port closed, so sending is refused as well.
    EXPECT_THROW(port.send("x"), std::runtime_error);
}

TEST(PortMap, ResolvesEveryKindOfTarget) {
    PortMap map({{u"LPT1"_s, u"queue:argox"_s}, {u"COM2"_s, u"/dev/ttyS1"_s}, {u"\\\\h\\p"_s, u"saida.prn"_s}});
    EXPECT_EQ(map.resolve(u"lpt1"_s).kind, PortTarget::Kind::Queue);
    EXPECT_EQ(map.resolve(u"lpt1"_s).path, u"argox"_s);
    EXPECT_EQ(map.resolve(u"com2"_s).kind, PortTarget::Kind::Device);
    // The value has no prefix and does not start with /dev/, so it is taken whole as a file path.
    EXPECT_EQ(map.resolve(u"\\\\H\\P"_s).path, u"saida.prn"_s);
    EXPECT_EQ(map.resolve(u"etiqueta.txt"_s).kind, PortTarget::Kind::File);
}

TEST(PortMap, ReadsItsTableFromTheSettingsFile) {
    QTemporaryDir dir;
    const QString path = dir.filePath(u"portas.ini"_s);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[PORTAS]\nLPT1=queue:epson\ncom1=/dev/ttyUSB0\n");
    // Closed first so that the buffered text is on disk before IniFile reads it.
    f.close();
    // The section is asked for in lower case although the file has "[PORTAS]", and "com1" is then
    // found as "COM1".
    const PortMap map = PortMap::fromIni(IniFile(path), u"portas"_s);
    EXPECT_EQ(map.resolve(u"lpt1"_s).path, u"epson"_s);
    EXPECT_EQ(map.resolve(u"COM1"_s).kind, PortTarget::Kind::Device);
}
