/*
 * Checks IniFile against real files in a temporary folder. Most tests write exact bytes with
 * writeFile(), act through an IniFile, then compare either the values read or the raw bytes from
 * contentOf(), so that line ends, order and encoding count too. Where a test must show that a
 * change reached the disk, it opens a second IniFile on the same path.
 */
#include "platform/settings/inifile.h"
#include "platform/text/currency.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// googletest builds a new fixture for each test, so each gets its own empty folder, removed when
// the fixture is destroyed.
class IniFileTest : public ::testing::Test {
protected:
    QString pathOf(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }

    // Opened without text mode, so CR LF and invalid UTF-8 reach the disk as given. An existing
    // file of that name is emptied first, and the file is closed on return, before an IniFile
    // reads it.
    QString writeFile(const QByteArray& content, const char* name = "juxdados.ini") const {
        const QString path = pathOf(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        return path;
    }

    static QByteArray contentOf(const QString& path) {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    }

    QTemporaryDir dir;
};

// Besides ordinary values it holds the awkward ones: blanks around key and value, an empty value,
// a second "=", numbers that do not parse, and a second [banco] whose TERMINAL=99 must lose to the
// 12 of the first. Several tests share it, so a new line here can change their expected results.
const QByteArray Sample =
    "; configuracao do terminal\r\n"
    "[BANCO]\r\n"
    "BAN=servidor:C:\\Dados\\juxdados.fdb\r\n"
    "BOBINA=\\\\caixa1\\epson\r\n"
    "FORMULA=ABC,DEF,GHI\r\n"
    "  TERMINAL  =  12  \r\n"
    "VENCIDOS=1.5\r\n"
    "COMPACTA= 12x\r\n"
    "AVANCOVEN=\r\n"
    "IGUAL==S\r\n"
    "ASPAS=\"entre aspas\"\r\n"
    "VIASBOBINA=0x1F\r\n"
    "NEGATIVO=-7\r\n"
    "GRANDE=99999999999\r\n"
    "\r\n"
    "[CONFIG]\r\n"
    "; comentario\r\n"
    "COMPRAREF=S\r\n"
    "TIPOCPROD=2\r\n"
    "[banco]\r\n"
    "TERMINAL=99\r\n";

TEST_F(IniFileTest, ReadsValuesVerbatimWithNamesInAnyCase) {
    const IniFile ini(writeFile(Sample));
    struct Case {
        const char* section;
        const char* key;
        QString expected;
    };
    // The default "padrao" occurs nowhere in the sample, so AVANCOVEN, present but empty, is told
    // apart from a missing key. IGUAL shows that the line is split at its first "=" only.
    const Case cases[] = {
        {"BANCO", "BAN", u"servidor:C:\\Dados\\juxdados.fdb"_s},
        {"BANCO", "BOBINA", u"\\\\caixa1\\epson"_s},
        {"BANCO", "FORMULA", u"ABC,DEF,GHI"_s},
        {"banco", "bobina", u"\\\\caixa1\\epson"_s},
        {"Banco", "Terminal", u"12"_s},
        {"BANCO", "IGUAL", u"=S"_s},
        {"BANCO", "ASPAS", u"\"entre aspas\""_s},
        {"BANCO", "AVANCOVEN", QString()},
        {"config", "compraref", u"S"_s},
        {"BANCO", "NAOEXISTE", u"padrao"_s},
        {"NAOEXISTE", "BAN", u"padrao"_s},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ini.readString(QString::fromLatin1(c.section), QString::fromLatin1(c.key), u"padrao"_s), c.expected)
            << c.section << "/" << c.key;
}

TEST_F(IniFileTest, IntegersFallBackToTheDefaultOnBadText) {
    const IniFile ini(writeFile(Sample));
    struct Case {
        const char* key;
        int expected;
    };
    // 18000 is not in the sample either, so getting it proves the default was used. 0x1F is 16 +
    // 15 = 31, and 99999999999 is above the int limit of 2147483647.
    const Case cases[] = {
        {"TERMINAL", 12},  // blanks around key and value
        {"VENCIDOS", 18000},  // "1.5"
        {"COMPACTA", 18000},  // " 12x"
        {"AVANCOVEN", 18000},  // empty
        {"BAN", 18000},  // text
        {"VIASBOBINA", 31},  // hexadecimal
        {"NEGATIVO", -7},     {"GRANDE", 18000},  // beyond the int range
        {"NAOEXISTE", 18000},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ini.readInteger(u"BANCO", QString::fromLatin1(c.key), 18000), c.expected) << c.key;
    // The default 1 differs from the stored 2, so a failed read would show.
    EXPECT_EQ(ini.readInteger(u"CONFIG", u"TIPOCPROD", 1), 2);
}

TEST_F(IniFileTest, MissingFileGivesEveryDefaultAndIsCreatedOnWrite) {
    const QString path = pathOf("novo.ini");
    IniFile ini(path);
    EXPECT_EQ(ini.readString(u"BANCO", u"BAN", u"1"_s), u"1"_s);
    EXPECT_EQ(ini.readInteger(u"BANCO", u"TERMINAL", 0), 0);
    EXPECT_TRUE(ini.readBool(u"BANCO", u"ETQATACADO", true));
    EXPECT_TRUE(ini.sections().isEmpty());
    // Opening and reading must leave no file behind; only the write below creates it, with its
    // section line and LF ends.
    EXPECT_FALSE(QFile::exists(path));

    ini.writeString(u"BANCO", u"BAN", u"C:\\juxdados.fdb");
    EXPECT_EQ(contentOf(path), QByteArray("[BANCO]\nBAN=C:\\juxdados.fdb\n"));
}

TEST_F(IniFileTest, WritingKeepsOtherLinesOrderAndComments) {
    const QString path = writeFile(Sample);
    IniFile ini(path);
    // The line keeps its own spelling, BOBINA, although the call says "bobina".
    ini.writeString(u"banco", u"bobina", u"LPT2");  // existing key, other case
    // Expected directly after TIPOCPROD, the last line of [CONFIG], and so before the second
    // [banco] line.
    ini.writeInteger(u"CONFIG", u"ULTETQ", 3);  // new key in an existing section
    ini.writeString(u"CARNE", u"LINHAS", u"10,20");  // new section
    ini.deleteKey(u"BANCO", u"NEGATIVO");

    // Built from the sample by the same four edits, so any other byte that changed makes the
    // comparison fail.
    QByteArray expected = Sample;
    expected.replace("BOBINA=\\\\caixa1\\epson", "BOBINA=LPT2");
    expected.replace("TIPOCPROD=2\r\n", "TIPOCPROD=2\r\nULTETQ=3\r\n");
    expected.replace("NEGATIVO=-7\r\n", "");
    expected += "[CARNE]\r\nLINHAS=10,20\r\n";
    EXPECT_EQ(contentOf(path), expected);

    // A fresh reader sees the same values.
    const IniFile again(path);
    EXPECT_EQ(again.readString(u"BANCO", u"BOBINA"), u"LPT2"_s);
    EXPECT_EQ(again.readInteger(u"CONFIG", u"ULTETQ", 0), 3);
}

// Both objects load the file before either writes, so `first` knows only X=1. Its write must read
// the file again, or saving its own lines would drop Y=2.
TEST_F(IniFileTest, WriteDoesNotLoseChangesMadeByAnotherWriter) {
    const QString path = writeFile("[A]\nX=1\n");
    IniFile first(path);
    IniFile second(path);
    second.writeString(u"A", u"Y", u"2");
    first.writeString(u"A", u"Z", u"3");
    EXPECT_EQ(contentOf(path), QByteArray("[A]\nX=1\nY=2\nZ=3\n"));
}

TEST_F(IniFileTest, SectionsKeysAndExistence) {
    const QString path = writeFile(Sample);
    IniFile ini(path);
    // [BANCO] and [banco] count as one section, listed once in the spelling of the first.
    EXPECT_EQ(ini.sections(), (QStringList{"BANCO", "CONFIG"}));
    EXPECT_EQ(ini.keys(u"config"), (QStringList{"COMPRAREF", "TIPOCPROD"}));
    EXPECT_TRUE(ini.sectionExists(u"Config"));
    EXPECT_FALSE(ini.sectionExists(u"CARNE"));
    EXPECT_TRUE(ini.valueExists(u"BANCO", u"avancoven"));
    EXPECT_FALSE(ini.valueExists(u"BANCO", u"NAOEXISTE"));

    // The section ends at the next "[" line, so the second [banco] after it is not erased with it.
    ini.eraseSection(u"config");
    EXPECT_FALSE(ini.sectionExists(u"CONFIG"));
    EXPECT_EQ(ini.readString(u"BANCO", u"TERMINAL"), u"12"_s);
    EXPECT_EQ(IniFile(path).sections(), (QStringList{"BANCO"}));

    // Backslashes must be accepted in section names: RegistryStore uses whole key paths as
    // sections.
    ini.addSection(u"HKEY\\Software\\Porta");
    EXPECT_TRUE(IniFile(path).sectionExists(u"hkey\\software\\porta"));
}

TEST_F(IniFileTest, BoolDecimalAndDateValues) {
    const QString path = pathOf("tipos.ini");
    IniFile ini(path);
    ini.writeBool(u"BANCO", u"ETQATACADO", true);
    // A unit is a ten-thousandth: 125000 / 10000 = 12.5, written as "12,5" without trailing zeros.
    ini.writeDecimal(u"BANCO", u"DESCONTO", Currency::fromUnits(125000));
    ini.writeDate(u"BANCO", u"DATA", QDate(2024, 3, 5));
    EXPECT_EQ(contentOf(path), QByteArray("[BANCO]\nETQATACADO=1\nDESCONTO=12,5\nDATA=05/03/2024\n"));

    EXPECT_TRUE(ini.readBool(u"BANCO", u"ETQATACADO", false));
    EXPECT_EQ(ini.readDecimal(u"BANCO", u"DESCONTO", Currency(0)), Currency::fromUnits(125000));
    EXPECT_EQ(ini.readDate(u"BANCO", u"DATA", QDate()), QDate(2024, 3, 5));

    // Three texts that do not parse: "S" is no number, "1.234,5" has a grouping point, and
    // February has no 31st. Each read must give its default.
    ini.writeString(u"BANCO", u"ETQATACADO", u"S");
    ini.writeString(u"BANCO", u"DESCONTO", u"1.234,5");
    ini.writeString(u"BANCO", u"DATA", u"31/02/2024");
    // Read with both defaults, since one alone could not tell "S taken as true" or "S taken as
    // false" from "default returned".
    EXPECT_TRUE(ini.readBool(u"BANCO", u"ETQATACADO", true));
    EXPECT_FALSE(ini.readBool(u"BANCO", u"ETQATACADO", false));
    EXPECT_EQ(ini.readDecimal(u"BANCO", u"DESCONTO", Currency(7)), Currency(7));
    EXPECT_EQ(ini.readDate(u"BANCO", u"DATA", QDate(2000, 1, 1)), QDate(2000, 1, 1));
}

TEST_F(IniFileTest, RefusesNamesAndValuesThatWouldBreakTheFile) {
    const QString path = writeFile("[A]\nX=1\n");
    IniFile ini(path);
    // Written as it stands, this value would add a section and a key of its own.
    EXPECT_THROW(ini.writeString(u"A", u"X", u"1\n[B]\nY=2"), std::invalid_argument);
    EXPECT_THROW(ini.writeString(u"A", u"K=V", u"1"), std::invalid_argument);
    EXPECT_THROW(ini.writeString(u"A", u";K", u"1"), std::invalid_argument);
    EXPECT_THROW(ini.writeString(u"A]", u"K", u"1"), std::invalid_argument);
    EXPECT_THROW(ini.writeString(u"A", u"", u"1"), std::invalid_argument);
    // Each refusal must come before anything is saved, so the file is still byte for byte the
    // same.
    EXPECT_EQ(contentOf(path), QByteArray("[A]\nX=1\n"));
}

TEST_F(IniFileTest, ReadsLegacyWindows1252AndUtf8Files) {
    // The bytes E7 E3 are not valid UTF-8, which makes the file a legacy one. 80 is the euro sign
    // in Windows-1252 but a control character in Latin-1, so it tells the two apart.
    const IniFile legacy(writeFile("[BANCO]\nCORBAIXADO=A\xe7\xe3o \x80\n", "legado.ini"));
    EXPECT_EQ(legacy.readString(u"BANCO", u"CORBAIXADO"), u"Ação €"_s);

    // The mark must be dropped before the lines are parsed; left in front of "[BANCO]" it would
    // hide the section.
    const IniFile utf8(writeFile("\xef\xbb\xbf[BANCO]\nCORBAIXADO=A\xc3\xa7\xc3\xa3o\n", "utf8.ini"));
    EXPECT_EQ(utf8.readString(u"BANCO", u"CORBAIXADO"), u"Ação"_s);
}

TEST_F(IniFileTest, ReadsFilesSavedAsUnicodeWithByteOrderMark) {
    const QString text = u"[BANCO]\r\nTERMINAL=7\r\nCORBAIXADO=Ação\r\n"_s;
    QByteArray littleEndian("\xFF\xFE");
    // utf16() gives the units in the machine's own byte order, so this half of the test relies on
    // a little-endian machine. size() counts 16-bit units, hence the factor 2.
    littleEndian += QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    QByteArray bigEndian("\xFE\xFF");
    // High byte first: "ç", U+00E7, becomes 00 E7.
    for (QChar c : text) bigEndian += char(c.unicode() >> 8), bigEndian += char(c.unicode() & 0xFF);
    for (const QByteArray& bytes : {littleEndian, bigEndian}) {
        const QString path = writeFile(bytes, "unicode.ini");
        IniFile ini(path);
        EXPECT_EQ(ini.readInteger(u"BANCO", u"TERMINAL", 0), 7);
        EXPECT_EQ(ini.readString(u"BANCO", u"CORBAIXADO"), u"Ação"_s);
        // One write converts the whole file: the mark goes, the text becomes UTF-8, and the CR LF
        // ends stay.
        ini.writeInteger(u"BANCO", u"TERMINAL", 8);
        EXPECT_EQ(contentOf(path), QByteArray("[BANCO]\r\nTERMINAL=8\r\nCORBAIXADO=A\xc3\xa7\xc3\xa3o\r\n"));
    }
}

// With four decimals in an int64, the largest value is 922337203685477,5807, which is INT64_MAX
// units. ALEM lies above it, and MENOR is one unit below the smallest, -922337203685477,5808. Both
// must give the default rather than wrap or be clamped.
TEST_F(IniFileTest, DecimalsBeyondTheirRangeGiveTheDefault) {
    const IniFile ini(
        writeFile("[BANCO]\nMAIOR=922337203685477,5807\nALEM=922337203685477,9999\n"
                  "MENOR=-922337203685477,5809\nENORME=99999999999999999999999999\n"));
    EXPECT_EQ(ini.readDecimal(u"BANCO", u"MAIOR", Currency(1)), Currency::fromUnits(INT64_MAX));
    for (const char16_t* key : {u"ALEM", u"MENOR", u"ENORME"})
        EXPECT_EQ(ini.readDecimal(u"BANCO", key, Currency(1)), Currency(1)) << QString::fromUtf16(key).toStdString();
}

// A save replaces the file, so the new one has to take over the mode of the old; otherwise a file
// narrowed to its owner could become readable by others.
TEST_F(IniFileTest, WritingKeepsTheFilePermissions) {
    const QString path = writeFile("[A]\nX=1\n");
    const auto privateMode = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    ASSERT_TRUE(QFile::setPermissions(path, privateMode));
    IniFile(path).writeString(u"A", u"SENHA", u"enc:v1:AAAA");
    const auto groupAndOthers =
        QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther | QFileDevice::WriteOther;
    // Qt also reports flags for the current user, such as ReadUser, so the result is masked to the
    // owner, group and other bits under test.
    EXPECT_EQ(QFile::permissions(path) & (privateMode | groupAndOthers), privateMode);
    EXPECT_TRUE(IniFile(path).valueExists(u"A", u"SENHA"));
}

TEST_F(IniFileTest, FailedSaveLeavesTheFileAndReportsIt) {
    // The folder does not exist. Opening still works, as the file is merely missing, but the save
    // has nowhere to write.
    const QString path = pathOf("sem-pasta/arquivo.ini");
    IniFile ini(path);
    EXPECT_THROW(ini.writeString(u"A", u"X", u"1"), std::runtime_error);
    // The value that could not be saved must not stay in memory either, or reads would disagree
    // with the disk.
    EXPECT_FALSE(ini.valueExists(u"A", u"X"));
}

}  // namespace
