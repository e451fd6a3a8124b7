// The NF-e settings on a real display: the certificate picker given up
// leaves the company and the folder chosen before it as they were, on the
// screen and in what "Gravar" stores.

#include "acceptance/display/lanefixture.h"
#include "app/datamodule.h"
#include "app/globals.h"
#include "app/subsystems.h"
#include "app/testing/datamodulefixture.h"
#include "nfe/screens/tfrmconfnfe.h"
#include "nfe/transmission/frmseletorcertificado.h"
#include "platform/db/dataset.h"
#include "platform/ui/dbedit.h"
#include "platform/ui/dblookupcombobox.h"
#include "platform/ui/screens.h"

#include <QTimer>

#include <X11/keysym.h>

namespace {

// Works through the NF-e settings with the mouse and keyboard: a new row, a company from the list,
// a folder, the certificate picker left with Esc, and then the save. The screens are modal and are
// found again through the active window at each step, since one covers the other on the way. The
// choices are compared twice, on the screen once the picker is gone and in confnfe after the walk.
class NFeSettingsOnDisplay : public StartedDataModule {
protected:
    void SetUp() override {
        StartedDataModule::SetUp();
        ASSERT_TRUE(x.connected()) << "no XTest on the lane's display";
        registerSubsystems();
        gPastaSistema = database.folder() + u"/"_s;
    }
    XInput x;
};

// Opened from its menu entry, modal, as the operator opens it.
TEST_F(NFeSettingsOnDisplay, GivingUpTheCertificatePickerKeepsTheCompanyAndFolder) {
    // A modal screen holds its caller until it closes, so the opening is put off to the event
    // loop. Called directly here, it would keep the steps below from ever being queued.
    QTimer::singleShot(0, [] { openScreen(u"Tfrmconfnfe"_s); });
    // Looked up at each call, because the screen does not exist yet when the steps are written.
    // The result is null while no such screen is active.
    const auto settings = [] { return screen::active<Tfrmconfnfe>(); };
    const auto picker = [] { return screen::active<TfrmSeletorCertificado>(); };
    const QString save = u"Deseja gravar este registro?"_s;
    QString company;
    Walkthrough steps;
    steps.then(
        u"the settings in front"_s, [&] { return settings() && settings()->btnincluir->isEnabled(); },
        [&] {
            // Taken from the list itself, so the test need not know the company's name. The later
            // steps capture the variable by reference and read it only after this action has
            // filled it.
            company = settings()->dblempresa->itemText(0);
            x.click(settings()->btnincluir);
        });
    // The company box becoming enabled is the sign that the new row has begun; a click before that
    // would be lost on a disabled box.
    steps.then(
        u"a new row"_s, [&] { return settings() && settings()->dblempresa->isEnabled(); },
        [&] { x.click(settings()->dblempresa); });
    steps.then(
        u"the company list open"_s, [&] { return settings() && listItem(settings()->dblempresa, company); },
        [&] { x.click(*listItem(settings()->dblempresa, company)); });
    steps
        .then(
            u"the company chosen"_s,
            [&] { return settings() && settings()->dblempresa->currentText() == company; },
            [&] { x.click(settings()->edtenvio); })
        .then(
            u"the folder with the keys"_s, [&] { return settings() && screen::hasKeys(settings()->edtenvio); },
            [&] { x.type(u"/srv/nfe"_s); })
        .then(
            u"the folder typed"_s, [&] { return settings()->edtenvio->text() == u"/srv/nfe"; },
            [&] { x.click(settings()->btncertificado); })
        .then(
            u"the certificate picker in front"_s, [&] { return picker() != nullptr; }, [&] { x.key(XK_Escape); })
        .then(
            u"the settings in front again, as chosen"_s,
            [&] {
                // Both values are compared before "Gravar" is pressed, so a loss caused by the
                // picker shows here and not only in the stored row.
                return settings() && settings()->dblempresa->currentText() == company &&
                       settings()->edtenvio->text() == u"/srv/nfe";
            },
            [&] { x.click(settings()->btngravar); })
        .then(
            u"the question to save"_s, [&] { return screen::question(save) != nullptr; },
            [&] { x.key(XK_Return); })
        .then(
            u"the settings stored"_s,
            [&] { return settings() && dmvend->tblconfnfe->state() == Dataset::State::Browse; },
            [&] { x.click(settings()->BitBtn1); })
        .then(u"the settings closed"_s, [] { return QApplication::activeModalWidget() == nullptr; });
    walk(steps);
    // Read from the table and not from the screen, which could show the right values without
    // having stored them.
    EXPECT_EQ(module->zsqlite->value(u"select cfg_envio from confnfe"_s).toString(), u"/srv/nfe"_s);
    EXPECT_EQ(module->zsqlite->value(u"select emp_codigo from confnfe"_s).toInt(), 1);
}

}  // namespace
