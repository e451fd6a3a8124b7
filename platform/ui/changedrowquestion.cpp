/*
 * Asks the operator whether to save over a row changed elsewhere, through a resolver handed to the
 * dataset layer; each change gets its on-screen caption before the text is built.
 */
#include "platform/ui/changedrowquestion.h"

#include "platform/db/rowchanges.h"
#include "platform/ui/databasemessages.h"
#include "platform/ui/dialogs.h"

using namespace Qt::StringLiterals;

void installChangedRowQuestion() {
    setChangedRowResolver([](QList<ChangedValue> changes) {
        for (ChangedValue& change : changes) change.field = columnCaption(change.column, change.field);
        const Answer answer = dialogs().ask(
            u"Este registro foi alterado em outro terminal depois que você o abriu:\n\n%1\n\n"
            "Gravar as suas alterações por cima?\n"
            "Sim: grava as suas alterações sobre o registro.\n"
            "Não: descarta as suas alterações e mostra o registro como está gravado."_s.arg(
                changedValuesText(changes)),
            u"Registro alterado em outro terminal"_s, DialogButtons::YesNo, DialogIcon::Warning, Answer::No);
        // Any answer but Yes, however the dialog was closed, keeps the stored row.
        return answer == Answer::Yes ? ChangedRowChoice::SaveOver : ChangedRowChoice::TakeStored;
    });
}
