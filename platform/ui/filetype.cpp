/*
 * Reads the extensions out of a chooser's type text and fits a file name to them.
 */
#include "platform/ui/filetype.h"

#include <QFileInfo>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

QStringList typeSuffixes(const QString& type) {
    // A "*" cannot be part of an extension, so "*.*" gives none.
    static const QRegularExpression pattern(u"\\*\\.([^\\s*?()\\[\\]]+)"_s);
    QStringList suffixes;
    for (auto it = pattern.globalMatch(type); it.hasNext();) suffixes << it.next().captured(1);
    return suffixes;
}

QString pathForType(const QString& path, const QString& type, const QString& defaultSuffix) {
    const QStringList suffixes = typeSuffixes(type);
    const QString suffix = QFileInfo(path).suffix();
    if (suffixes.isEmpty()) return suffix.isEmpty() && !defaultSuffix.isEmpty() ? path + u'.' + defaultSuffix : path;
    // Case is ignored: "VENDAS.PDF" under "(*.pdf)" stays as it is.
    if (suffixes.contains(suffix, Qt::CaseInsensitive)) return path;
    return path + u'.' + suffixes.constFirst();
}
