/*
 * Gives each test a database of its own by copying an empty one into its temporary directory;
 * further connections open the same file by `path`.
 */
#include "platform/db/tests/dbfixture.h"

#include "platform/testing/emptydatabase.h"

using namespace Qt::StringLiterals;

void FirebirdTest::SetUp() {
    ASSERT_TRUE(dir.isValid());
    path = dir.filePath(u"test.fdb"_s);
    ASSERT_TRUE(copyEmptyDatabase(path));
    db = std::make_unique<FirebirdConnection>(path);
    db->open();
}

std::unique_ptr<FirebirdConnection> FirebirdTest::openAnother() const {
    auto other = std::make_unique<FirebirdConnection>(path);
    other->open();
    return other;
}
