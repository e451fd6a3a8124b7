#include "platform/ui/entryleaving.h"

#include "platform/db/dataset.h"
#include "platform/ui/dialogs.h"

using namespace Qt::StringLiterals;

namespace {

// A new row, or a row being edited whose values changed.
bool hasUnsavedChanges(const Dataset& rows) {
    if (rows.state() == Dataset::State::Insert) return true;
    for (int i = 0; i < rows.fieldCount(); ++i)
        if (rows.field(i).value() != rows.field(i).oldValue()) return true;
    return false;
}

}  // namespace

bool mayLeaveEntry(const Dataset& rows, const std::function<void()>& discard) {
    if (rows.state() != Dataset::State::Insert && rows.state() != Dataset::State::Edit) return true;
    if (hasUnsavedChanges(rows) && dialogs().ask(u"Descartar as alterações não gravadas?"_s, u"Confirmação"_s,
                                                 DialogButtons::YesNo, DialogIcon::Question, Answer::No) != Answer::Yes)
        return false;
    discard();
    return true;
}
