/*
 * Checks ProtectedStore with real key files, each store in a temporary folder of its own. Because
 * a store keeps its key once read, a test that depends on the key file's state opens a new store
 * on the same folder. Failures are told apart by parts of the Portuguese messages, so rewording
 * those in the store breaks tests here.
 */
#include "platform/settings/protectedstore.h"

#include <QFile>
#include <QTemporaryDir>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace {

using ::testing::HasSubstr;

// Mixes characters of two and three UTF-8 bytes with ";", "=" and backslashes, which have a
// meaning in INI files or paths.
const QString Secret = u"s3nh@;çã€=\\\\srv"_s;

mode_t modeOf(const QString& path) {
    struct stat info {};
    EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &info), 0);
    return info.st_mode & 0777;
}

// Gives the message of the expected error. Without one it records a failure and returns an empty
// string; any other exception passes through and fails the test.
std::string errorOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const ProtectedStoreError& error) {
        return error.what();
    }
    ADD_FAILURE() << "no ProtectedStoreError";
    return {};
}

TEST(ProtectedStoreTest, RoundTripWithAPrivateKeyFileMadeOnFirstUse) {
    QTemporaryDir dir;
    ProtectedStore store(dir.path());
    EXPECT_FALSE(QFile::exists(store.keyFilePath()));

    const QString stored = store.protect(Secret);
    EXPECT_TRUE(stored.startsWith(u"enc:v1:"));
    EXPECT_FALSE(stored.contains(u"s3nh"));
    EXPECT_NE(store.protect(Secret), stored);  // a new nonce each time
    EXPECT_EQ(store.reveal(stored), Secret);
    EXPECT_EQ(modeOf(store.keyFilePath()), mode_t(0600));

    // Has no key in memory, so this proves that the key file alone is enough.
    const ProtectedStore later(dir.path());
    EXPECT_EQ(later.reveal(stored), Secret);
    EXPECT_EQ(later.reveal(store.protect(QString())), QString());
}

TEST(ProtectedStoreTest, ValueIsUnreadableWithoutItsKey) {
    QTemporaryDir dir, otherDir, emptyDir;
    ProtectedStore store(dir.path());
    const QString stored = store.protect(Secret);

    ProtectedStore other(otherDir.path());
    // Creates the second key file, so the reveal fails on the tag check and not on a missing key.
    other.protect(u"x");  // a key of its own
    EXPECT_THAT(errorOf([&] { other.reveal(stored); }), HasSubstr("outra chave"));

    const ProtectedStore noKey(emptyDir.path());
    EXPECT_THAT(errorOf([&] { noKey.reveal(stored); }), HasSubstr("não foi encontrado"));
    // A failed read must not leave a new key behind.
    EXPECT_FALSE(QFile::exists(noKey.keyFilePath()));
}

TEST(ProtectedStoreTest, RefusesAKeyFileOthersCanRead) {
    QTemporaryDir dir;
    ProtectedStore store(dir.path());
    const QString stored = store.protect(Secret);
    ASSERT_EQ(::chmod(QFile::encodeName(store.keyFilePath()).constData(), 0644), 0);

    // `store` already holds its key and would not look at the file again; only a new object meets
    // the changed mode.
    const ProtectedStore reopened(dir.path());
    const std::string message = errorOf([&] { reopened.reveal(stored); });
    EXPECT_THAT(message, HasSubstr("644"));
    EXPECT_THAT(message, HasSubstr("chmod 600"));
}

TEST(ProtectedStoreTest, LegacyPlainValueIsReturnedAsIs) {
    QTemporaryDir dir;
    const ProtectedStore store(dir.path());
    EXPECT_EQ(store.reveal(u"senha antiga"), u"senha antiga"_s);
    EXPECT_EQ(store.reveal(u""), QString());
    EXPECT_FALSE(QFile::exists(store.keyFilePath()));
}

TEST(ProtectedStoreTest, TamperedValuesAreRefused) {
    QTemporaryDir dir;
    ProtectedStore store(dir.path());
    const QString stored = store.protect(Secret);
    // The prefix "enc:v1:" has 7 characters.
    QByteArray sealed = QByteArray::fromBase64(stored.mid(7).toLatin1());

    // Flips one bit and encodes again, so the base64 and the length stay valid and only the tag
    // check can refuse the value.
    const auto flipped = [&](qsizetype at) {
        QByteArray copy = sealed;
        copy[at] = char(copy[at] ^ 0x01);
        return u"enc:v1:"_s + QString::fromLatin1(copy.toBase64());
    };
    // Ciphertext starts at byte 12, so 14 lies inside it. The cut value still decodes to 42 bytes
    // (47 before), enough to get past the length check and fail on the tag; "AAAA" gives only 3 of
    // the 28 needed.
    const QString cases[] = {
        flipped(0),  // nonce
        flipped(14),  // ciphertext
        flipped(sealed.size() - 1),  // tag
        stored.left(stored.size() - 8),  // cut short
        u"enc:v1:AAAA"_s,  // too short to hold nonce and tag
        u"enc:v1:não-base64"_s,
    };
    for (const QString& value : cases) EXPECT_THROW(store.reveal(value), ProtectedStoreError) << value.toStdString();
}

}  // namespace
