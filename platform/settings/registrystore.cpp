/*
 * Offers registry-style reads and writes on top of an INI file. Each call that takes a key path
 * puts it through normalizedPath() first, so that different spellings reach the same section, and
 * then hands the work to the one IniFile, whose rules for defaults, exceptions and saving apply
 * unchanged.
 */
#include "platform/settings/registrystore.h"

RegistryStore::RegistryStore(QString path) : file_(std::move(path)) {}

// Drops empty parts and rejoins the rest with single backslashes: "\Software\\Quenz\" becomes
// "Software\Quenz". Blanks go only at the two ends, and case is kept because IniFile ignores it
// when matching.
QString RegistryStore::normalizedPath(QStringView keyPath) {
    const auto parts = keyPath.trimmed().split(u'\\', Qt::SkipEmptyParts);
    QString path;
    for (QStringView part : parts) {
        if (!path.isEmpty()) path += u'\\';
        path += part;
    }
    return path;
}

QString RegistryStore::readString(QStringView keyPath, QStringView name, const QString& defaultValue) const {
    return file_.readString(normalizedPath(keyPath), name, defaultValue);
}

int RegistryStore::readInteger(QStringView keyPath, QStringView name, int defaultValue) const {
    return file_.readInteger(normalizedPath(keyPath), name, defaultValue);
}

void RegistryStore::writeString(QStringView keyPath, QStringView name, QStringView value) {
    file_.writeString(normalizedPath(keyPath), name, value);
}

void RegistryStore::writeInteger(QStringView keyPath, QStringView name, int value) {
    file_.writeInteger(normalizedPath(keyPath), name, value);
}

void RegistryStore::deleteValue(QStringView keyPath, QStringView name) {
    file_.deleteKey(normalizedPath(keyPath), name);
}

bool RegistryStore::keyExists(QStringView keyPath) const { return file_.sectionExists(normalizedPath(keyPath)); }

void RegistryStore::createKey(QStringView keyPath) { file_.addSection(normalizedPath(keyPath)); }

bool RegistryStore::valueExists(QStringView keyPath, QStringView name) const {
    return file_.valueExists(normalizedPath(keyPath), name);
}

QStringList RegistryStore::valueNames(QStringView keyPath) const { return file_.keys(normalizedPath(keyPath)); }
