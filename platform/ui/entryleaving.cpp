/*
 * Decides whether a screen may close while a row is being typed. Changes are found by comparing
 * current values either with the fields' old values or with a snapshot held by EntryStart.
 * mayLeaveEntry takes that result and calls discard only when an entry is really being dropped.
 */
#include "platform/ui/entryleaving.h"

#include "platform/db/dataset.h"
#include "platform/ui/dialogs.h"

using namespace Qt::StringLiterals;

bool inEntry(const Dataset& rows) {
    return rows.state() == Dataset::State::Insert || rows.state() == Dataset::State::Edit;
}

bool entryChanged(const Dataset& rows) {
    if (rows.state() == Dataset::State::Insert) return true;
    if (rows.state() != Dataset::State::Edit) return false;
    for (int i = 0; i < rows.fieldCount(); ++i)
        if (rows.field(i).value() != rows.field(i).oldValue()) return true;
    return false;
}

namespace {

QVariantList valuesOf(const Dataset& rows) {
    QVariantList values;
    for (int i = 0; i < rows.fieldCount(); ++i) values.append(rows.field(i).value());
    return values;
}

}  // namespace

void EntryStart::take(const Dataset& rows, const QString& box) {
    values_ = valuesOf(rows);
    box_ = box;
}

bool EntryStart::changed(const Dataset& rows, const QString& box) const {
    // Values are compared by position, so the fields must keep the order they had in take. Without
    // an earlier take, a row with fields counts as changed.
    return inEntry(rows) && (box != box_ || valuesOf(rows) != values_);
}

bool mayLeaveEntry(bool entering, bool changed, const std::function<void()>& discard) {
    if (!entering) return true;
    // The question is skipped for an unchanged entry; Enter alone answers No.
    if (changed && dialogs().ask(u"Descartar as alterações não gravadas?"_s, u"Confirmação"_s, DialogButtons::YesNo,
                                 DialogIcon::Question, Answer::No) != Answer::Yes)
        return false;
    discard();
    return true;
}

bool mayLeaveEntry(const Dataset& rows, const std::function<void()>& discard) {
    return mayLeaveEntry(inEntry(rows), entryChanged(rows), discard);
}
