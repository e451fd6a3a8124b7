/*
 * Exercises a RegistryStore on a file in a temporary folder. One test writes values, lets the
 * store go and reads them back through a second store on the same path; the other deletes a value
 * and expects the caller's default in its place.
 */
#include "platform/settings/registrystore.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

TEST(RegistryStoreTest, ValuesByKeyPathAndNameSurviveReopening) {
    QTemporaryDir dir;
    const QString path = dir.filePath(u"registro.ini"_s);
    const QString port = u"HKEY_LOCAL_MACHINE\\Software\\Quenz\\ComPort"_s;
    {
        // The inner block destroys this store before the second one opens the same path.
        RegistryStore registry(path);
        EXPECT_FALSE(registry.keyExists(port));
        EXPECT_EQ(registry.readInteger(port, u"BaudRate", 9600), 9600);
        registry.createKey(port);
        EXPECT_TRUE(registry.keyExists(port));
        EXPECT_TRUE(registry.valueNames(port).isEmpty());
        registry.writeString(port, u"Port", u"\\\\.\\COM3");
        registry.writeInteger(port, u"BaudRate", 19200);
    }
    const RegistryStore registry(path);
    // Other letter case and a trailing backslash must still name the same key.
    const QString sameKey = u"hkey_local_machine\\SOFTWARE\\Quenz\\ComPort\\"_s;
    EXPECT_EQ(registry.readString(sameKey, u"port"), u"\\\\.\\COM3"_s);
    EXPECT_EQ(registry.readInteger(sameKey, u"BAUDRATE", 0), 19200);
    EXPECT_EQ(registry.valueNames(port), (QStringList{"Port", "BaudRate"}));
    // Creating a key does not make its parent count as existing.
    EXPECT_FALSE(registry.keyExists(u"HKEY_LOCAL_MACHINE\\Software\\Quenz"));
}

TEST(RegistryStoreTest, DeletedValueReadsAsDefault) {
    QTemporaryDir dir;
    RegistryStore registry(dir.filePath(u"registro.ini"_s));
    registry.writeString(u"HKEY_CURRENT_USER\\Software\\X", u"Nome", u"valor");
    registry.deleteValue(u"HKEY_CURRENT_USER\\Software\\X", u"NOME");
    EXPECT_FALSE(registry.valueExists(u"HKEY_CURRENT_USER\\Software\\X", u"Nome"));
    EXPECT_EQ(registry.readString(u"HKEY_CURRENT_USER\\Software\\X", u"Nome", u"-"_s), u"-"_s);
}

}  // namespace
