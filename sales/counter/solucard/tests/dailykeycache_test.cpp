/*
 * Saves daily keys through a ProtectedStore and loads them back, then feeds the loader an older
 * packet written by hand. The path is setKey, save, load, storedKey, and reveal turns what was
 * stored back into the key. Both tests work in a temporary folder, and the store that reveals is
 * made on the folder of the cache file.
 */
#include "sales/counter/solucard/dailykeycache.h"

#include "platform/settings/protectedstore.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// The file closes when this returns, so the bytes are on disk before load reads the path. A second
// call replaces the content.
void write(const QString& path, const QByteArray& data) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(data);
}

TEST(DailyKeyCache, KeepsOneProtectedRowPerDay) {
    QTemporaryDir dir;
    ProtectedStore store(dir.path());
    const QString path = dir.filePath(u"chavedia.xml"_s);
    // No file yet gives an empty cache, not an exception.
    EXPECT_TRUE(DailyKeyCache::load(path).rows().empty());

    DailyKeyCache cache;
    cache.setKey(QDate(2026, 12, 14), u"K14"_s, store);
    cache.setKey(QDate(2026, 12, 15), u"K15"_s, store);
    // Same day again: the row of the 15th is replaced, so three calls leave two rows and K15B.
    cache.setKey(QDate(2026, 12, 15), u"K15B"_s, store);
    cache.save(path);

    const DailyKeyCache loaded = DailyKeyCache::load(path);
    ASSERT_EQ(loaded.rows().size(), 2u);
    EXPECT_EQ(store.reveal(*loaded.storedKey(QDate(2026, 12, 14))), u"K14"_s);
    EXPECT_EQ(store.reveal(*loaded.storedKey(QDate(2026, 12, 15))), u"K15B"_s);
    EXPECT_FALSE(loaded.storedKey(QDate(2026, 12, 16)));
}

TEST(DailyKeyCache, ReadsAnOlderInstallationsPlainPacketWithItsChangeLog) {
    QTemporaryDir dir;
    const QString path = dir.filePath(u"chavedia.xml"_s);
    // The third row has no date: its key belongs to the second row's day, so the 11th gives
    // ANTIGA11 and not ERRADA. The row of the 12th must give no key.
    write(path,
          "<?xml version=\"1.0\" standalone=\"yes\"?><DATAPACKET Version=\"2.0\"><METADATA><FIELDS>"
          "<FIELD attrname=\"DATA\" fieldtype=\"date\"/><FIELD attrname=\"CHAVE\" fieldtype=\"string\" "
          "WIDTH=\"20\"/></FIELDS><PARAMS CHANGE_LOG=\"1 0 4 2 0 4 3 2 8\"/></METADATA><ROWDATA>"
          "<ROW RowState=\"4\" DATA=\"20261210\" CHAVE=\"ANTIGA10\"/>"
          "<ROW RowState=\"4\" DATA=\"20261211\" CHAVE=\"ERRADA\"/>"
          "<ROW RowState=\"8\" CHAVE=\"ANTIGA11\"/>"
          "<ROW RowState=\"2\" DATA=\"20261212\" CHAVE=\"APAGADA\"/>"
          "</ROWDATA></DATAPACKET>");
    const DailyKeyCache cache = DailyKeyCache::load(path);
    ProtectedStore store(dir.path());
    EXPECT_EQ(store.reveal(*cache.storedKey(QDate(2026, 12, 10))), u"ANTIGA10"_s);
    EXPECT_EQ(store.reveal(*cache.storedKey(QDate(2026, 12, 11))), u"ANTIGA11"_s);
    EXPECT_FALSE(cache.storedKey(QDate(2026, 12, 12)));

    write(path, "<html/>");
    EXPECT_THROW(DailyKeyCache::load(path), std::runtime_error);
}

}  // namespace
