// The service desk on a real display: an item typed up to its "Unitário"
// and given up with a click on "Cancelar", or on another window, stores
// nothing; moved on with Enter, it is stored.

#include "acceptance/display/lanefixture.h"
#include "app/subsystems.h"
#include "platform/db/dataset.h"
#include "platform/ui/amountedit.h"
#include "platform/ui/dbgrid.h"
#include "service/frmos1.h"
#include "service/tests/serviceorderfixture.h"

#include <QLineEdit>

#include <X11/keysym.h>

using namespace Qt::StringLiterals;

namespace {

class ServiceItemOnDisplay : public ServiceOrderFixture {
protected:
    void SetUp() override {
        ServiceOrderFixture::SetUp();
        registerSubsystems();
        storeOrder(2);
        addItem(2, Part, Currency(1));
    }
    int items() { return count(u"select count(*) from itos where ord_numero = :ord"_s, 2); }

    // Order 2 chosen in the list of open orders, part 10 typed with 3 and 50
    // in "Unitário", the focus left there.
    void typeUpToTheUnitPrice(Walkthrough& steps, Tfrmos1& desk) {
        steps
            .then(
                u"the list of open orders"_s, [&desk] { return desk.isActiveWindow() && rowOf(desk); },
                [&] { x.click(*rowOf(desk)); })
            .then(
                u"the order chosen"_s, [&desk] { return screen::hasKeys(desk.DBGrid2); }, [&] { x.key(XK_Return); })
            .then(
                u"the code box with the keys"_s, [&desk] { return screen::hasKeys(desk.editbar); },
                [&] { x.type(u"10\n"_s); })
            .then(
                u"the quantity with the keys"_s, [&desk] { return screen::hasKeys(desk.dbeqtd); },
                [&] { x.typeOver(u"3\n"_s); })
            .then(
                u"the unit price with the keys"_s, [&desk] { return screen::hasKeys(desk.dbeunit); },
                [&] { x.typeOver(u"50"_s); });
    }
    // The middle of the list's first row.
    static std::optional<QPoint> rowOf(const Tfrmos1& desk) {
        const QAbstractItemModel* model = desk.DBGrid2->model();
        if (model->rowCount() == 0) return std::nullopt;
        const QRect shown = desk.DBGrid2->visualRect(model->index(0, 0));
        return desk.DBGrid2->viewport()->mapToGlobal(shown.center());
    }

    XInput x;
};

TEST_F(ServiceItemOnDisplay, AnItemGivenUpFromItsUnitPriceIsNotStored) {
    FormHandle<Tfrmos1> desk = openScreen<Tfrmos1>();
    ASSERT_TRUE(desk);
    Behind other;
    other.show();
    desk->activateWindow();
    Walkthrough steps;
    typeUpToTheUnitPrice(steps, *desk);
    steps
        .then(u"50 typed"_s, [&] { return desk->dbeunit->text().startsWith(u"50"_s); },
              [&] { x.click(other.box); })
        .then(
            u"the other window with the keys"_s, [&] { return screen::hasKeys(other.box); },
            [&] { x.click(desk->dbeunit); })
        .then(
            u"back in the unit price"_s, [&] { return screen::hasKeys(desk->dbeunit); },
            [&] { x.click(desk->BitBtn5); })
        .then(u"the screen emptied by Cancelar"_s, [&] { return !dmvend->tblos->isActive(); });
    walk(steps);
    EXPECT_EQ(items(), 1);
    EXPECT_EQ(stock(Part), Currency(99));

    // Moved on with Enter, the item is stored.
    Walkthrough again;
    typeUpToTheUnitPrice(again, *desk);
    again.then(u"50 typed again"_s, [&] { return desk->dbeunit->text().startsWith(u"50"_s); },
               [&] { x.key(XK_Return); })
        .then(u"the item stored"_s, [&] { return items() == 2; });
    walk(again);
    EXPECT_EQ(stock(Part), Currency(96));
}

}  // namespace
