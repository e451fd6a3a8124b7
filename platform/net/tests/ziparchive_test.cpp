/*
 * Checks the ZIP functions on real files in temporary folders: entries are added, replaced, listed
 * and read back, and a failed update changes nothing. Each test builds an archive through
 * addFilesToZip and inspects it with the two reading functions.
 */
#include "platform/net/ziparchive.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// The file is closed on return, so its bytes are on disk before an archive reads them. Writing the
// same name again replaces the content.
QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& data) {
    const QString path = dir.filePath(name);
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(data);
    return path;
}

}  // namespace

TEST(ZipArchive, WritesUpdatesAndReadsBack) {
    QTemporaryDir dir;
    const QString zip = dir.filePath(u"xml_122026.zip"_s);
    const QByteArray nfe(20000, 'x');
    addFilesToZip(zip, {writeFile(dir, u"35261200000000000000550010000000011000000010-nfe.xml"_s, nfe),
                        writeFile(dir, u"ação.xml"_s, "<a/>")});
    // This overwrites the local ação.xml too; in the listing below the replaced entry keeps its
    // second place and only cfe.xml is new.
    addFilesToZip(zip, {writeFile(dir, u"ação.xml"_s, "<b/>"), writeFile(dir, u"cfe.xml"_s, "<c/>")});

    EXPECT_EQ(zipEntryNames(zip),
              (QStringList{u"35261200000000000000550010000000011000000010-nfe.xml"_s, u"ação.xml"_s, u"cfe.xml"_s}));
    EXPECT_EQ(readZipEntry(zip, u"35261200000000000000550010000000011000000010-nfe.xml"_s), nfe);
    EXPECT_EQ(readZipEntry(zip, u"ação.xml"_s), "<b/>");  // replaced by the update
    // 20000 equal bytes shrink to a small fraction, so staying under 2000 shows that entries are
    // not merely stored.
    EXPECT_LT(QFileInfo(zip).size(), 2000);  // compressed
}

TEST(ZipArchive, MissingFilesLeaveTheArchiveAsItWas) {
    QTemporaryDir dir;
    const QString zip = dir.filePath(u"a.zip"_s);
    addFilesToZip(zip, {writeFile(dir, u"um.txt"_s, "1")});
    // The existing file comes first in the list, so a function that added as it went would leave
    // dois.txt behind.
    EXPECT_THROW(addFilesToZip(zip, {writeFile(dir, u"dois.txt"_s, "2"), dir.filePath(u"nao.txt"_s)}),
                 std::runtime_error);
    EXPECT_EQ(zipEntryNames(zip), QStringList{u"um.txt"_s});
    EXPECT_THROW(readZipEntry(zip, u"dois.txt"_s), std::runtime_error);
    EXPECT_THROW(zipEntryNames(dir.filePath(u"nenhum.zip"_s)), std::runtime_error);
}
