/*
 * Saves a form's row, numbering it through postWithNextCode when it is new and leaving an edited
 * row to the base form.
 */
#include "masterdata/registersave.h"

#include "app/frmpai.h"
#include "app/nextcode.h"
#include "masterdata/registerrules.h"
#include "platform/ui/datasource.h"
#include "platform/ui/dialogs.h"

using namespace Qt::StringLiterals;

void saveWithNextCode(Tfrmpai& form, const NextCodeQuery& codes) {
    Dataset& rows = *form.dts->dataset();
    if (rows.state() != Dataset::State::Insert) {
        // The qualified name calls the base version even where a form overrides btngravarClick, so
        // an override can call this function without looping.
        form.Tfrmpai::btngravarClick();
        return;
    }
    form.Tag = 0;
    if (dialogs().ask(u"Deseja gravar este registro?"_s, u"Confirmação"_s, DialogButtons::YesNo,
                      DialogIcon::Question) == Answer::Yes)
        postWithNextCode(rows, codes);
    else rows.cancel();
    form.DesabilitarCampos();
}
