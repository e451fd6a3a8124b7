// A comanda's tab on a real display: started with the customer's code, an
// item paid 10,00 in cash and the rest put on the tab (F11); brought back
// with his code and F6, one more item, F9 to close it again.

#include "acceptance/display/lanefixture.h"
#include "app/globals.h"
#include "app/subsystems.h"
#include "finance/cashclosing.h"
#include "platform/clock/shopclock.h"
#include "platform/db/dataset.h"
#include "platform/db/valueconversion.h"
#include "platform/ui/amountedit.h"
#include "platform/ui/dbgrid.h"
#include "sales/counter/frmbalcao0.h"
#include "sales/counter/tests/counterfixture.h"

#include <QLineEdit>

#include <X11/keysym.h>

using namespace Qt::StringLiterals;

namespace {

// The default counter keeping comandas on CREDIARIO (form 2, on account);
// JOAO, customer 20, keeps one.
class TabOnDisplay : public CounterFixture {
protected:
    // One product at 30 makes the figures easy to follow: the first item is paid with 10 in cash
    // and 20 on the tab, the second adds 30, so sales come to 60 and the debt to 50.
    void SetUp() override {
        CounterFixture::SetUp();
        registerSubsystems();
        db->execute(u"insert into cfo (cfo_codigo, cfo_receber, cfo_imposto) values ('5102', 'S', 'S')"_s);
        // Matching on the code makes this work whether or not form 2 is already there.
        db->execute(
            u"update or insert into formapg (fpg_codigo, fpg_descricao, fpg_credito) values (2, 'CREDIARIO', 'N') "
            "matching (fpg_codigo)"_s);
        db->execute(u"insert into cliente (cli_codigo, cli_nome, cli_situacao, cli_libera) values (20, 'JOAO', 'N', 0)"_s);
        // The row went in by plain SQL, past the dataset, which has to read the table again to
        // show it.
        dmvend->tblcfo->refresh();
        addProduct({.code = 10, .description = u"ARROZ AGULHINHA"_s, .preco = 30});
        writeParecf(u"[PARAM]\nSIMOUNAO=3\nCONVENIENCIA=2\n"_s);
    }

    // JOAO's code typed in the code box and `key` pressed.
    void customerKey(Walkthrough& steps, Tfrmbalcao0& counter, const QString& what, unsigned long key) {
        // The same box takes customer and product codes, so the step also waits until no document
        // is open. sellOneItem() waits for the opposite before typing its product.
        steps.then(
            what, [&counter] { return screen::hasKeys(counter.editbar) && DocumentoAberto == 0; },
            [this, key] {
                // No Enter follows the code: the key passed in, F2 to start a tab or F6 to recall
                // it, is what acts on it.
                x.type(u"20"_s);
                x.key(key);
            });
    }

    // Scans the product, then Enter through the line's boxes until the item
    // is posted (the `items`th of the tab) and the code box has the keys.
    void sellOneItem(Walkthrough& steps, Tfrmbalcao0& counter, int items) {
        // The `items` argument is the number of rows the tab must reach, not how many to add: 1
        // for the first sale, 2 for the one after the recall. Enter is pressed once each time the
        // focus moves, so the number of boxes in between does not matter.
        steps
            .then(
                u"the tab open, the code box with the keys"_s,
                [&counter] { return DocumentoAberto == 1 && screen::hasKeys(counter.editbar); },
                [this] { x.type(u"10\n"_s); })
            .until(
                u"the item posted, back in the code box"_s,
                [&counter, items] {
                    // Both halves are needed: the code box also has the keys before the item is
                    // posted, and the row alone would not show that the box is ready for the next
                    // key.
                    return screen::hasKeys(counter.editbar) && counter.dbgitens->model()->rowCount() == items;
                },
                [this] { x.key(XK_Return); });
    }

    // In the open payment panel: `form` typed in its box, `amount` in the
    // amount received, each left with Tab.
    void receive(Walkthrough& steps, Tfrmbalcao0& counter, const QString& form, const QString& amount) {
        // Each entry waits for the focus before typing and the form is read back before Tab, so no
        // key lands in the wrong box. The closing step only types the amount; its effect is
        // awaited by whatever is queued next, a second receive() or tabClosed().
        steps
            .then(
                u"the payment form box"_s, [&counter] { return counter.Panel5->isVisible(); },
                [this, &counter] { x.click(counter.edit3); })
            .then(
                u"the payment form "_s + form + u" with the keys"_s, [&counter] { return screen::hasKeys(counter.edit3); },
                [this, form] { x.typeOver(form); })
            .then(
                u"the payment form "_s + form + u" typed"_s,
                [&counter, form] { return counter.edit3->text() == form && screen::hasKeys(counter.edit3); },
                [this] { x.key(XK_Tab); })
            .then(u"the payment form taken"_s, [&counter] { return !counter.edit3->hasFocus(); })
            .then(
                u"the amount received box"_s, [&counter] { return counter.recebido->isEnabled(); },
                [this, &counter] { x.click(counter.recebido); })
            .then(
                u"the amount "_s + amount + u" with the keys"_s, [&counter] { return screen::hasKeys(counter.recebido); },
                [this, amount] { x.typeOver(amount + u"\t"_s); });
    }
    // Only waits, and serves both closings: the one by payment after F11 and the one by F9.
    void tabClosed(Walkthrough& steps, Tfrmbalcao0& counter) {
        steps.then(u"the tab closed, the panel gone"_s,
                   [&counter] { return DocumentoAberto == 0 && !counter.Panel5->isVisible(); });
    }

    XInput x;
};

TEST_F(TabOnDisplay, ATabRecalledAddedToAndClosedAgain) {
    FormHandle<Tfrmbalcao0> counter = openScreen<Tfrmbalcao0>();
    ASSERT_TRUE(counter);
    Walkthrough steps;
    // Filled in while the walk runs, through the reference the recall step holds.
    int pedido = 0;
    customerKey(steps, *counter, u"JOAO's code and F2: his tab starts"_s, XK_F2);
    sellOneItem(steps, *counter, 1);
    steps.then(
        u"F11 to the payment"_s, [&] { return screen::hasKeys(counter->editbar); }, [&] { x.key(XK_F11); });
    // The two amounts add up to the item's price, 10,00 + 20,00 = 30,00, which is what lets the
    // tab close.
    receive(steps, *counter, u"1"_s, u"10,00"_s);  // cash now
    receive(steps, *counter, u"2"_s, u"20,00"_s);  // the rest on his tab
    tabClosed(steps, *counter);
    customerKey(steps, *counter, u"JOAO's code and F6: his tab back"_s, XK_F6);
    // The condition also notes the order number at each poll, so the last value read is from the
    // moment the tab is back. It has to be taken before F9, to prove that closing again does not
    // give the tab a new number.
    steps.then(u"the tab back with its item"_s, [&] {
        pedido = db->value(u"select max(orc_pedido) from orcamento"_s).toInt();
        return DocumentoAberto == 1 && counter->dbgitens->model()->rowCount() == 1;
    });
    sellOneItem(steps, *counter, 2);
    // No form or amount is typed this time: the added 30 must go on the tab by itself, next to the
    // 20 already there.
    steps.then(u"F9 closes it again"_s, [&] { return screen::hasKeys(counter->editbar); }, [&] { x.key(XK_F9); });
    tabClosed(steps, *counter);
    walk(steps);

    const ResultSet tabs = db->query(u"select orc_numero, orc_pedido, orc_formapg from orcamento"_s);
    ASSERT_EQ(tabs.rows.size(), 1) << "one tab all along";
    const Params tab{{u"n"_s, tabs.rows[0][0]}};
    EXPECT_GT(pedido, 0);
    EXPECT_EQ(tabs.rows[0][1].toInt(), pedido) << "closed again, it keeps its number";
    EXPECT_EQ(tabs.rows[0][2].toInt(), 2);
    EXPECT_EQ(db->value(u"select count(*) from itensorca where orc_numero = :n"_s, tab).toInt(), 2);
    // Row count and sum are joined in one text, so a second cash row fails the check even if the
    // sum were right. The cast fixes the two decimals that the comparison expects.
    EXPECT_EQ(db->value(u"select count(*) || ':' || cast(sum(opg_real) as numeric(9,2)) from orcapg "
                        "where orc_numero = :n and fpg_codigo = 1"_s,
                        tab)
                  .toString(),
              u"1:10.00"_s)
        << "the cash taken stays";
    // Sales of 60 less 10 in cash leave 50. Without the coalesce, a row with a null credit would
    // give a null difference and drop out of the sum.
    EXPECT_EQ(valueconversion::toCurrency(
                  db->value(u"select sum(ctr_debito - coalesce(ctr_credito, 0)) from receber where orc_numero = :n"_s,
                            tab)),
              Currency(50))
        << "JOAO owes the rest";
    // The closing must count both items, 2 x 30 = 60, although the tab was closed twice.
    const CashClosing closing = loadCashClosing(*db, shopToday(), 7, 1);
    EXPECT_EQ(closing.salesTotal(), Currency(60));
    for (const ClosingFormLine& line : closing.sales)
        if (line.description == u"DINHEIRO"_s) EXPECT_EQ(line.total, Currency(10)) << "the cash counted once";
}

}  // namespace
