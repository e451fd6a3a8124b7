/*
 * Adds one checkbox to AccountantExportForm, choosing between the mail client and the other way of
 * sending. The choice is kept in the settings file: FormShow reads it, and btnenviarClick saves it
 * before NFeXmlExport runs, so it is remembered even if the export throws.
 */
#include "nfe/screens/tfrmenviarcont.h"

#include "app/globals.h"
#include "app/settings.h"
#include "nfe/screens/nfexmlexport.h"
#include "platform/settings/inifile.h"
#include "platform/ui/make.h"
#include "platform/ui/maskedit.h"
#include "platform/ui/waitcursor.h"

#include <QCheckBox>

using namespace Qt::StringLiterals;

namespace {
const QString Banco = u"BANCO"_s;
const QString EnviarCont = u"ENVIARCONT"_s;
}  // namespace

Tfrmenviarcont::Tfrmenviarcont(QWidget* parent) : AccountantExportForm(parent) {
    setObjectName(u"frmenviarcont"_s);
    chkcliente = make<QCheckBox>(fields_, u"chkcliente"_s, u"Enviar pelo &cliente de e-mail padrão"_s);
    rows_.row(QString(), chkcliente);
    finishLayout(chkcliente);
    resize(520, 220);
}

void Tfrmenviarcont::FormShow() {
    AccountantExportForm::FormShow();
    const IniFile settings(settingsFilePath(gPastaSistema));
    // Only W ticks the box; a missing entry reads as N.
    chkcliente->setChecked(settings.readString(Banco, EnviarCont, u"N"_s) == u"W"_s);
}

void Tfrmenviarcont::btnenviarClick() {
    IniFile settings(settingsFilePath(gPastaSistema));
    // Unticked writes N in every case. Ticked turns N or a missing entry into W and leaves another
    // stored value as it is.
    if (!chkcliente->isChecked()) settings.writeString(Banco, EnviarCont, u"N");
    else if (settings.readString(Banco, EnviarCont, u"N"_s) == u"N"_s) settings.writeString(Banco, EnviarCont, u"W");
    {
        // The inner block ends the wait cursor and the export object before the status is cleared
        // and the window closes.
        WaitCursor busy;
        NFeXmlExport work(company(), conf(), gPastaSistema);
        work.caFile = smtpCaFile;
        work.OnStatus = [this](const QString& text) { showStatus(text); };
        work.run(edtmes->text(), chkcliente->isChecked());
    }
    showStatus({});
    close();
}
