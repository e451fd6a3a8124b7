#include "platform/db/tests/dbfixture.h"

#include <QFile>

namespace {

// Creating a database takes about a second; each test copies one empty file
// made once per run.
QString emptyDatabase() {
    static QTemporaryDir folder;
    static const QString path = [] {
        const QString file = folder.filePath(QStringLiteral("empty.fdb"));
        FirebirdConnection::createDatabase(file);
        return file;
    }();
    return path;
}

}  // namespace

void FirebirdTest::SetUp() {
    ASSERT_TRUE(dir.isValid());
    path = dir.filePath(QStringLiteral("test.fdb"));
    ASSERT_TRUE(QFile::copy(emptyDatabase(), path));
    db = std::make_unique<FirebirdConnection>(path);
    db->open();
}

std::unique_ptr<FirebirdConnection> FirebirdTest::openAnother() const {
    auto other = std::make_unique<FirebirdConnection>(path);
    other->open();
    return other;
}
