/*
 * Only the answer Yes returns true, so any other outcome of the dialog counts as staying on the
 * screen.
 */
#include "purchasing/unsavedexit.h"

#include "platform/ui/dialogs.h"

using namespace Qt::StringLiterals;

bool leaveWithoutSaving() {
    return dialogs().ask(u"O que foi digitado não foi gravado e será descartado. Deseja sair assim mesmo?"_s,
                         u"Atenção"_s, DialogButtons::YesNo, DialogIcon::Question, Answer::No) == Answer::Yes;
}
