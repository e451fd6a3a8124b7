#pragma once
// The registry values the program keeps (e.g. the label printer's serial
// port settings), held in an INI file of the program's own: each key path
// ("HKEY_LOCAL_MACHINE\Software\Quenz\ComPort") is a section and each value
// name a key in it. Key paths and value names match without regard to case,
// as in the registry.

#include "platform/settings/inifile.h"

class RegistryStore {
public:
    explicit RegistryStore(QString path);

    QString readString(QStringView keyPath, QStringView name, const QString& defaultValue = {}) const;
    int readInteger(QStringView keyPath, QStringView name, int defaultValue) const;
    void writeString(QStringView keyPath, QStringView name, QStringView value);
    void writeInteger(QStringView keyPath, QStringView name, int value);
    void deleteValue(QStringView keyPath, QStringView name);

    bool keyExists(QStringView keyPath) const;
    // Opening a key with creation allowed: an empty key is made when missing.
    void createKey(QStringView keyPath);
    bool valueExists(QStringView keyPath, QStringView name) const;
    QStringList valueNames(QStringView keyPath) const;

private:
    // "Software\\Quenz\\" and "Software\Quenz" name the same key.
    static QString normalizedPath(QStringView keyPath);

    IniFile file_;
};
