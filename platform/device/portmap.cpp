/*
 * Turns the port name a caller gives into the place its bytes go: a device path, a file or a print
 * queue. The table is filled through set() or, once a settings path is stored, rebuilt from that
 * file at each resolve(). Both ways trim and upper-case the keys in set(), which is the form
 * resolve() looks up.
 */
#include "platform/device/portmap.h"

#include "platform/settings/inifile.h"

#include <QRegularExpression>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

bool looksLikeDeviceName(const QString& name) {
    static const QRegularExpression device(u"^(LPT|COM)\\d+:?$"_s, QRegularExpression::CaseInsensitiveOption);
    return device.match(name).hasMatch() || name.startsWith(u"\\\\"_s) ||
           name.compare(u"PRN"_s, Qt::CaseInsensitive) == 0;
}

PortTarget parseTarget(const QString& value) {
    // The prefix is cut by its length: "queue: argox" becomes Queue with the path "argox".
    if (value.startsWith(u"queue:"_s, Qt::CaseInsensitive)) return {PortTarget::Kind::Queue, value.mid(6).trimmed()};
    if (value.startsWith(u"file:"_s, Qt::CaseInsensitive)) return {PortTarget::Kind::File, value.mid(5).trimmed()};
    if (value.startsWith(u"/dev/"_s)) return {PortTarget::Kind::Device, value};
    return {PortTarget::Kind::File, value};
}

}  // namespace

PortMap::PortMap(const QMap<QString, QString>& table) {
    for (auto it = table.begin(); it != table.end(); ++it) set(it.key(), it.value());
}

PortMap PortMap::fromIni(const IniFile& ini, const QString& section) {
    PortMap map;
    for (const QString& key : ini.keys(section)) map.set(key, ini.readString(section, key));
    return map;
}

PortMap PortMap::fromSettingsFile(const QString& path, const QString& section) {
    PortMap map;
    map.settingsPath_ = path;
    map.settingsSection_ = section;
    return map;
}

void PortMap::set(const QString& portName, const QString& target) {
    table_.insert(portName.trimmed().toUpper(), target.trimmed());
}

PortTarget PortMap::resolve(const QString& portName) const {
    const QString name = portName.trimmed();
    if (name.isEmpty()) throw std::runtime_error("Porta de impressão não informada.");
    // Held by value, because the map built from the settings file is a temporary that ends with
    // this statement.
    const QMap<QString, QString> table =
        settingsPath_.isEmpty() ? table_ : fromIni(IniFile(settingsPath_), settingsSection_).table_;
    const auto it = table.constFind(name.toUpper());
    // An entry with an empty value counts as unmapped, so "LPT1=" throws below.
    if (it != table.constEnd() && !it.value().isEmpty()) return parseTarget(it.value());
    if (looksLikeDeviceName(name)) throw std::runtime_error(u"Porta %1 não configurada."_s.arg(name).toStdString());
    return {PortTarget::Kind::File, name};
}
