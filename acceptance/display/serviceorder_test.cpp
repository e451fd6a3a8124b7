// The service desk on a real display: a discount typed under "Alterar"
// outlives a closing refused for its delivery date, and what the labels say
// is what the closing stores.

#include "acceptance/display/lanefixture.h"
#include "platform/db/valueconversion.h"
#include "platform/ui/dbedit.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/screens.h"
#include "service/frmos1.h"
#include "service/registration.h"
#include "service/tests/serviceorderfixture.h"

#include <QLabel>
#include <QPushButton>

#include <X11/keysym.h>

using namespace Qt::StringLiterals;
using namespace valueconversion;

namespace {

// The base fixture's order 1 carries a single item worth 30,00, the sum that the labels and the
// stored totals are measured against: a discount of 5,00 must leave 25,00 everywhere.
class ServiceDeskOnDisplay : public ServiceOrderFixture {
protected:
    void SetUp() override {
        ServiceOrderFixture::SetUp();
        registerService();
        storeOrder(1);
        addItem(1, Part, Currency(3));  // 30,00
    }
    // Answers the question in front by Alt+N ("Não").
    void answerNo(Walkthrough& steps, const QString& question) {
        // The text is captured by copy because the step runs later, in walk(), when the caller's
        // temporary string is gone. It must match the box's text exactly, or the step waits until
        // its time runs out.
        steps.then(
            u"the question \""_s + question + u"\""_s, [question] { return screen::question(question) != nullptr; },
            [this] { x.key(XK_n, {XK_Alt_L}); });
    }
    XInput x;
};

TEST_F(ServiceDeskOnDisplay, ADiscountTypedUnderAlterarOutlivesARefusedClosing) {
    FormHandle<Tfrmos1> desk = openScreen<Tfrmos1>();
    ASSERT_TRUE(desk);
    // Gives the point to click on the first row, or nothing while the list is empty or the row is
    // not laid out. It is worked out again at the click, so a list that moved since the wait is
    // still hit.
    const auto firstOpenOrder = [&desk]() -> std::optional<QPoint> {
        const QAbstractItemModel* model = desk->DBGrid2->model();
        if (model->rowCount() == 0) return std::nullopt;
        const QRect shown = desk->DBGrid2->visualRect(model->index(0, 2));
        if (shown.isEmpty()) return std::nullopt;
        return desk->DBGrid2->viewport()->mapToGlobal(shown.center());
    };
    Walkthrough steps;
    // These calls only queue steps; no input is sent before walk(steps). The lambdas hold the
    // test's locals by reference, so those must live until the walk ends.
    steps
        .then(
            u"the order in the list of open orders"_s, [&] { return desk->isActiveWindow() && firstOpenOrder(); },
            [&] { x.doubleClick(*firstOpenOrder()); })
        .then(
            u"the order shown"_s, [&] { return desk->label17->text() == u"000001" && desk->BitBtn4->isEnabled(); },
            [&] { x.click(desk->BitBtn4); })  // "Alterar"
        .then(
            u"altering, the entry date with the keys"_s, [&] { return screen::hasKeys(desk->DBEdit9); },
            [&] { x.click(desk->DBEdit7); })
        .then(
            u"the discount with the keys"_s, [&] { return screen::hasKeys(desk->DBEdit7); },
            [&] { x.typeOver(u"5\t"_s); })
        .then(
            u"the labels showing 5,00 off 30,00"_s,
            [&] { return desk->label25->text() == u"5,00" && desk->label28->text() == u"25,00"; },
            [&] { x.click(desk->BitBtn3); });  // "Fechar OS"
    // This closing has to be refused: the discount is typed but no delivery date is. The box runs
    // its own modal loop, and the steps go on inside it.
    answerWithEnter(steps, x, u"Preencha a data de entrega!"_s);
    steps.then(
        u"the delivery date proposed, the discount and the labels as typed"_s,
        [&] {
            // The refusal must leave 30,00 - 5,00 = 25,00 on the labels and the keys in the
            // delivery date. Only then is "Fechar OS" clicked a second time, so a discount lost in
            // the refusal stops the walk here.
            return screen::hasKeys(desk->DBEdit8) && desk->DBEdit7->text() == u"5,00" &&
                   desk->label25->text() == u"5,00" && desk->label28->text() == u"25,00";
        },
        [&] { x.click(desk->BitBtn3); });
    // The two questions must come up in this order, each being waited for by its own text.
    answerNo(steps, u"Deseja lançar as parcelas de pagamento?"_s);
    answerNo(steps, u"Deseja emitir a OS?"_s);
    // The emptied number label marks the closing as over; the tables are read only after that.
    steps.then(u"the desk emptied"_s, [&] { return desk->label17->text().isEmpty(); });
    walk(steps);
    // The same figures are checked in the service order, in its sale and in what the customer
    // owes. The debits are summed, so the check holds however many rows the 25,00 is split into.
    EXPECT_EQ(toCurrency(db->value(u"select ord_desconto from ordemserv where ord_numero = 1"_s)), Currency(5));
    EXPECT_EQ(toCurrency(db->value(u"select ord_total from ordemserv where ord_numero = 1"_s)), Currency(25));
    EXPECT_EQ(toCurrency(db->value(u"select onf_total from orcamento where ord_numero = 1"_s)), Currency(25));
    EXPECT_EQ(toCurrency(db->value(u"select orc_desconto from orcamento where ord_numero = 1"_s)), Currency(5));
    EXPECT_EQ(toCurrency(db->value(u"select sum(ctr_debito) from receber where ord_numero = 1"_s)), Currency(25));
}

}  // namespace
