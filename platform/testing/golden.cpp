/*
 * Compares bytes with a golden file and describes the first difference; in update mode it
 * overwrites the file and reports a match without comparing.
 */
#include "platform/testing/golden.h"

#include <QFile>

using namespace Qt::StringLiterals;

QString goldenMismatchIn(const QString& folder, const QString& name, const QByteArray& actual) {
    QFile file(folder + u'/' + name);
    if (qEnvironmentVariableIntValue("UPDATE_GOLDEN") == 1) {
        if (!file.open(QIODevice::WriteOnly)) return u"cannot write "_s + file.fileName();
        file.write(actual);
        return {};
    }
    if (!file.open(QIODevice::ReadOnly)) return u"missing "_s + file.fileName();
    const QByteArray expected = file.readAll();
    if (expected == actual) return {};
    // Stops at the end of the shorter side too: expected "abc" against "abcd" differs at byte 3,
    // with nothing expected there.
    qsizetype at = 0;
    while (at < expected.size() && at < actual.size() && expected[at] == actual[at]) ++at;
    return u"%1 differs at byte %2: expected \"%3\", got \"%4\""_s.arg(name).arg(at).arg(
        QString::fromLatin1(expected.mid(at, 40)), QString::fromLatin1(actual.mid(at, 40)));
}
