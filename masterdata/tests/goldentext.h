#pragma once
// Golden files of the masterdata prints, in tests/golden. UPDATE_GOLDEN=1 in
// the environment writes them anew from what the code prints (then look at them).

#include <QByteArray>
#include <QFile>
#include <QString>

inline QString goldenMismatch(const QString& name, const QByteArray& actual) {
    QFile file(QStringLiteral(MASTERDATA_GOLDEN_DIR "/") + name);
    if (qEnvironmentVariableIntValue("UPDATE_GOLDEN") == 1) {
        if (!file.open(QIODevice::WriteOnly)) return QStringLiteral("cannot write ") + name;
        file.write(actual);
        return {};
    }
    if (!file.open(QIODevice::ReadOnly)) return QStringLiteral("missing ") + name;
    const QByteArray expected = file.readAll();
    if (expected == actual) return {};
    qsizetype at = 0;
    while (at < expected.size() && at < actual.size() && expected[at] == actual[at]) ++at;
    return QStringLiteral("%1 differs at byte %2:\n%3").arg(name).arg(at).arg(QString::fromUtf8(actual.mid(at, 200)));
}
