#include "app/globals.h"
#include "app/settings.h"
#include "app/testing/standinscreen.h"
#include "platform/db/dataset.h"
#include "platform/db/firebirdconnection.h"
#include "platform/testing/scripteddialogs.h"
#include "platform/ui/dbedit.h"
#include "sales/counter/tests/counterfixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

using namespace Qt::StringLiterals;

namespace {

class CounterScreen : public CounterFixture {};

TEST_F(CounterScreen, ScanningAPricedProductInAutoModePostsIt) {
    addProduct({.code = 12345, .description = u"ARROZ"_s, .preco = 4});
    auto form = openCounter();
    ASSERT_TRUE(form);
    EXPECT_EQ(QApplication::focusWidget(), form->editbar);
    scan(*form, u"12345"_s);
    EXPECT_EQ(DocumentoAberto, 1);
    EXPECT_EQ(count(u"select count(*) from itensorca"_s), 1);
    EXPECT_EQ(form->lbltotal->text(), u"4,00 "_s);
}

}  // namespace
