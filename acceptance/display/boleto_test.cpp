// Dates typed as digits on the boleto issue screen, with real keys.

#include "acceptance/display/screenstate.h"
#include "acceptance/display/walkthrough.h"
#include "acceptance/display/xinput.h"
#include "app/testing/datamodulefixture.h"
#include "boleto/screens/tfrmselbol.h"
#include "platform/ui/screens.h"

#include <QDateEdit>

#include <X11/keysym.h>

using namespace Qt::StringLiterals;

namespace {

class BoletoIssueOnDisplay : public StartedDataModule {
protected:
    XInput x;
};

TEST_F(BoletoIssueOnDisplay, TheEndDateTakesADateTypedAsDigits) {
    FormHandle<Tfrmselbol> form = openScreen<Tfrmselbol>();
    ASSERT_TRUE(form);
    QDateEdit* end = form->maskdatafin;
    Walkthrough walk;
    walk.then(u"the issue screen in front"_s, [&] { return form->isActiveWindow(); },
              [&] { x.click(form->maskdatain); })
        .then(u"the start date with the keys"_s, [&] { return screen::hasKeys(form->maskdatain); },
              [&] { x.key(XK_Tab); })
        .then(u"the end date with the keys"_s, [&] { return screen::hasKeys(end); }, [&] { x.type(u"31032027"_s); })
        .then(u"the end date typed"_s, [&] { return end->date() == QDate(2027, 3, 31); });
    EXPECT_TRUE(walk.run(5)) << walk.failure().toStdString() << " (shows " << end->text().toStdString() << ")";
}

}  // namespace
