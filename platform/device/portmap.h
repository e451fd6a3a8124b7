#pragma once
// Where a port name of the settings ("LPT1", "COM2", "\\host\printer", a file
// name) really goes on this machine. The table comes from the program's own
// settings: key = port name (matched without case), value = one of
//   /dev/...        a device path (written in place, never truncated)
//   queue:NAME      a print queue, fed raw through `lp -d NAME -o raw`
//   file:PATH       a file (created or replaced)
//   any other text  taken as a file path

#include <QMap>
#include <QString>

struct PortTarget {
    enum class Kind { Device, File, Queue };
    Kind kind = Kind::File;
    QString path;  // device path, file path or queue name
};

class IniFile;

class PortMap {
public:
    PortMap() = default;
    explicit PortMap(const QMap<QString, QString>& table);
    // Every key of one section of the program's settings file, as it is now.
    static PortMap fromIni(const IniFile& ini, const QString& section);
    // The keys of a section of the settings file at `path`, read again each
    // time a name is resolved: a port set while the program runs is found
    // at once, with no restart.
    static PortMap fromSettingsFile(const QString& path, const QString& section);

    void set(const QString& portName, const QString& target);

    // Throws std::runtime_error for a printer or serial port name (LPTn, COMn,
    // a share) that the table does not map; an unmapped plain name is a file.
    PortTarget resolve(const QString& portName) const;

private:
    QMap<QString, QString> table_;  // keys in upper case
    QString settingsPath_, settingsSection_;  // read at each resolve when set
};
