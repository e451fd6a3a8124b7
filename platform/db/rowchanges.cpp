/*
 * Holds the one function, shared by the whole program, that decides about a row changed meanwhile,
 * and writes changed values out as text.
 */
#include "platform/db/rowchanges.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace {

ChangedRowResolver& installed() {
    // Made on the first call, so it can be set even while other globals are being built.
    static ChangedRowResolver resolver;
    return resolver;
}

QString shown(const QString& value) { return value.isEmpty() ? u"(vazio)"_s : value; }

}  // namespace

void setChangedRowResolver(ChangedRowResolver resolver) { installed() = std::move(resolver); }

ChangedRowChoice resolveChangedRow(const QList<ChangedValue>& changes) {
    return installed() ? installed()(changes) : ChangedRowChoice::Refuse;
}

QString changedValuesText(const QList<ChangedValue>& changes) {
    QStringList lines;
    // The three texts go into one `arg` call, so a `%2` inside a value stays as it is.
    for (const ChangedValue& change : changes)
        lines << u"%1: %2 → %3"_s.arg(change.field, shown(change.read), shown(change.stored));
    return lines.join(u'\n');
}
