// The purchasing screens that write rows while they are typed, left by
// every way that is not a save, with something typed in each box of the
// line or header: the purchase order, the three goods receipts, the stock
// adjustment and the transfers. The database stays as it was when the entry
// began, or the screen asks first and puts it back on "Sim".

#include "app/globals.h"
#include "app/testing/entrywaysout.h"
#include "app/testing/standinscreen.h"
#include "platform/ui/screens.h"
#include "purchasing/registration.h"
#include "purchasing/tests/receiptfixture.h"
#include "purchasing/tests/transferfixture.h"
#include "purchasing/tests/typing.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// The name must match the widget's object name exactly, letter case included: "DBEDIT9" and
// "dbedit10" are both right as they stand. findChild gives null for a name it does not find, and
// the typing functions use the pointer at once.
QWidget* box(Form& form, const char* name) { return form.findChild<QWidget*>(QString::fromLatin1(name)); }

// Captions are compared without their "&" shortcut marks, and hidden buttons are passed over, so
// the first visible match gets the click. When none matches, the test is marked as failed but the
// steps after it still run.
void clickButton(Form& form, const QString& caption) {
    for (QAbstractButton* button : form.findChildren<QAbstractButton*>())
        if (button->text().remove(u'&').trimmed() == caption && button->isVisible()) return typing::click(button);
    ADD_FAILURE() << "no button " << caption.toStdString();
}

// The boxes typed in turn, each left with Tab.
std::function<void(Form&)> filled(std::initializer_list<std::pair<const char*, QString>> boxes,
                                  const char* then = nullptr) {
    // The array behind an initializer_list dies with the call, while the function returned runs
    // later, so the pairs are copied. The names are copied as pointers only and must be literals
    // or live as long.
    const QList<std::pair<const char*, QString>> steps(boxes);
    return [steps, then](Form& form) {
        for (const auto& [name, text] : steps) typing::fill(box(form, name), text);
        if (then) typing::focus(box(form, then));
    };
}

// The order's line typed box by box after `before`: its code, its quantity, its price.
QList<EntryBox> orderLine(const std::function<void(Form&)>& before, const QString& code) {
    // Each entry holds a box, the text for it and the steps that lead up to it. For code 5 the
    // last entry runs `before`, fills EditBar with 5 and DBEdit2 with 3, and leaves dbedit10
    // untouched for its own 4.
    return {{u"EditBar"_s, code, before},
            {u"DBEdit2"_s, u"3"_s,
             [before, code](Form& form) {
                 before(form);
                 typing::fill(box(form, "EditBar"), code);
             }},
            {u"dbedit10"_s, u"4"_s,
             [before, code](Form& form) {
                 before(form);
                 filled({{"EditBar", code}, {"DBEdit2", u"3"_s}})(form);
             }}};
}

class PurchasingWaysOut : public ReceiptFixture {
protected:
    void SetUp() override {
        ReceiptFixture::SetUp();
        registerPurchasing();
        OrigemChamada.clear();
        NumeroOrdem = 0;
    }
};

// Two passes over the same screen: a new order first, then a stored one, whose rows are inserted
// only after the first pass is done.
TEST_F(PurchasingWaysOut, APurchaseOrderGivenUpLeavesNothing) {
    const auto create = [] { return createScreen(u"Tfrmpedcompra"_s); };
    const QStringList giveUps{u"Desistir"_s, u"Sair"_s};
    // A new order: its number typed makes its header, its supplier and lines follow.
    const auto numbered = [](Form& form) {
        typing::focus(box(form, "dblock1"));
        typing::press(Qt::Key_Tab);  // the number proposed
        typing::press(Qt::Key_Tab);  // the order opens
    };
    // The steps nest: a line box reached through this one replays the number, then supplier 7,
    // then the line boxes before it. Each lambda captures the earlier one by value, so it can be
    // called after this scope's variables are gone.
    const auto withSupplier = [numbered](Form& form) {
        numbered(form);
        typing::fill(box(form, "DBEdit14"), u"7"_s);
    };
    const EntryScreen created{u"Pedido de Compra, new order"_s,
                              create,
                              [](Form& form) { clickButton(form, u"Novo Pedido"_s); },
                              QList<EntryBox>{{u"Edit1"_s, u"5"_s},
                                              {u"JvDBDateEdit1"_s, u"20122026"_s, numbered},
                                              {u"DBEdit14"_s, u"7"_s, numbered}} +
                                  orderLine(withSupplier, u"1"_s) +
                                  // A second line, after one posted.
                                  orderLine(
                                      [withSupplier](Form& form) {
                                          // The first line is typed through to its last box,
                                          // product 1 with 3 at 2, before orderLine begins product
                                          // 5. Giving up then has a whole line to undo as well as
                                          // the half-typed one.
                                          withSupplier(form);
                                          filled({{"EditBar", u"1"_s}, {"DBEdit2", u"3"_s}, {"dbedit10", u"2"_s}})(form);
                                      },
                                      u"5"_s),
                              giveUps};
    expectNoFault(waysOutFaults(*db, created));

    // A stored order brought by "Procurar", a line changed and another added.
    db->execute(
        u"insert into pedcompra (emp_codigo, pco_numero, for_codigo, pco_nome, pco_total, pco_data) "
        "values (1, 9, 7, 'DISTRIBUIDORA', 6, '2026-12-01')"_s);
    // Two at 3 make 6, the same as the header's pco_total, so the stored order adds up before
    // anything is typed.
    db->execute(u"insert into itpedcompra (emp_codigo, pco_numero, pro_codigo, pro_descricao, ipc_quantidade, "
                "ipc_unitario, ipc_total) values (1, 9, 1, 'ARROZ', 2, 3, 6)"_s);
    StandInScreen search(u"Tfrmpesqped"_s);
    // The search hands back its choice through globals. Company 1 and order 9 are the key of the
    // rows inserted above and must change together with them.
    search.onShow([](Form&) {
        EmpresaPagar = u"1"_s;
        NumeroOrdem = 9;
    });
    // Product 1 is the line stored as 2 at 3. Typed again it goes to 5 at the same price, and
    // orderLine then adds product 5 as a second line.
    const auto changedLine = filled({{"EditBar", u"1"_s}, {"DBEdit2", u"5"_s}, {"dbedit10", u"3"_s}});
    const EntryScreen stored{
        u"Pedido de Compra, stored order"_s,
        create,
        [](Form& form) { clickButton(form, u"Procurar"_s); },
        orderLine(changedLine, u"5"_s),
        giveUps};
    expectNoFault(waysOutFaults(*db, stored));
}

// The three goods receipts: the header typed up to its key (which stores
// it), then a line typed in each of its boxes, not yet committed.
TEST_F(PurchasingWaysOut, AGoodsReceiptGivenUpLeavesNothing) {
    // Each with its line's last edit.
    const struct {
        // The three receipts are run against one database, so each has a note number of its own.
        // The line's last box is DBEdit30 on the second screen and DBEdit11 on the other two.
        const char* screen;
        const char* number;
        const char* lastEdit;
    } screens[] = {{"TFrmcompra1", "555", "DBEdit11"}, {"TFrmcompra2", "556", "DBEdit30"},
                   {"TFrmcompra3", "557", "DBEdit11"}};
    for (const auto& [screen, number, lastEdit] : screens) {
        const QString name = QString::fromLatin1(screen);
        const QString note = QString::fromLatin1(number);
        // Supplier, note and dbedit5 are filled in this order, and the Tab out of dbedit5
        // completes the key. Steps that need a stored header start from here.
        const auto keyed = [note](Form& form) {
            typing::focus(box(form, "dblock1"));
            typing::press(Qt::Key_Tab);
            filled({{"dbedit14", QString::number(Supplier)}, {"dbenota", note}, {"dbedit5", u"1"_s}})(form);
        };
        // The parameter hides the outer `name`: inside this lambda it is the box to reach, outside
        // it the screen.
        const auto lineBox = [keyed](const char* name) {
            return [keyed, name](Form& form) {
                keyed(form);
                typing::fill(box(form, "EditBar"), QString::number(Rice));
                // The box is clicked into but not filled, because its text stands beside it in the
                // list below.
                typing::focus(box(form, name));
            };
        };
        const EntryScreen receipt{
            name,
            [name] { return createScreen(name); },
            [](Form& form) { clickButton(form, u"Nova Nota"_s); },
            {{u"dbedit14"_s, QString::number(Supplier)},
             {u"dbenota"_s, note,
              [](Form& form) {
                  // Only the supplier is filled here; `keyed` would type the note too, and the
                  // note is the box being tried.
                  typing::focus(box(form, "dblock1"));
                  typing::press(Qt::Key_Tab);
                  typing::fill(box(form, "dbedit14"), QString::number(Supplier));
              }},
             {u"dbedit5"_s, u"1"_s,
              [](Form& form) {
                  typing::focus(box(form, "dblock1"));
                  typing::press(Qt::Key_Tab);
                  // dbedit5 is the box being tried, so the steps before it stop at the note and
                  // the key is still incomplete.
                  filled({{"dbedit14", QString::number(Supplier)}, {"dbenota", u"500"_s}})(form);
              }},
             {u"EditBar"_s, QString::number(Rice), keyed},
             {u"DBEDIT9"_s, u"3"_s, lineBox("DBEDIT9")},
             {u"dbedit10"_s, u"4"_s, lineBox("dbedit10")},
             {QString::fromLatin1(lastEdit), u"1"_s, lineBox(lastEdit)}},
            {u"Cancelar"_s, u"Sair"_s}};
        expectNoFault(waysOutFaults(*db, receipt));
    }
}

TEST_F(PurchasingWaysOut, AStockCountGivenUpLeavesNothing) {
    // The other boxes of the count are tried with a product already entered, so this step comes
    // before each of them.
    const auto found = filled({{"dbedit6", QString::number(Rice)}});
    // The third member is empty, where the order and the receipts press a button first: the count
    // is typed straight into the screen as it opens.
    const EntryScreen count{u"Ajuste do Estoque"_s,
                            [] { return createScreen(u"Tfrmajuste"_s); },
                            {},
                            {{u"dbedit6"_s, QString::number(Rice)},
                             {u"CurrencyEdit1"_s, u"7"_s, found},
                             {u"DBEdit4"_s, u"ARROZ TIPO 2"_s,
                              [found](Form& form) {
                                  found(form);
                                  // Tab out of dbedit6 leaves the focus wherever the screen sends
                                  // it, so this box is clicked into explicitly.
                                  typing::focus(box(form, "DBEdit4"));
                              }},
                             {u"Edit1"_s, u"QUEBRA"_s,
                              [found](Form& form) {
                                  found(form);
                                  typing::focus(box(form, "Edit1"));
                              }}},
                            {u"Cancelar"_s, u"Sair"_s}};
    expectNoFault(waysOutFaults(*db, count));
}

class TransferWaysOut : public TransferFixture {
protected:
    // The base fixture comes first here too, but unlike the purchasing fixture this one leaves the
    // globals as they are.
    void SetUp() override {
        TransferFixture::SetUp();
        registerPurchasing();
    }
};

TEST_F(TransferWaysOut, ATransferGivenUpLeavesNothing) {
    const auto recipient = filled({{"dbecliente", QString::number(Branch)}});
    // The company has to be left with Tab before the recipient is typed, since that is what starts
    // the document the recipient belongs to.
    const auto started = [recipient](Form& form) {
        typing::focus(box(form, "dblempresa"));
        typing::press(Qt::Key_Tab);  // the company: the document starts
        recipient(form);
    };
    // Company, recipient and product are in place after this. dbeqtd is tried from here, and
    // dbeunit with a quantity of 3 typed on top.
    const auto resolved = [started](Form& form) {
        started(form);
        typing::fill(box(form, "editbar"), QString::number(Rice));
    };
    const EntryScreen transfer{u"Transferências e Perdas"_s,
                               [] { return createScreen(u"Tfrmorcares2"_s); },
                               {},
                               {{u"dbecliente"_s, QString::number(Branch),
                                 [](Form& form) {
                                     // `started` cannot serve here: it would fill dbecliente, the
                                     // very box being tried, so only its company step is repeated.
                                     typing::focus(box(form, "dblempresa"));
                                     typing::press(Qt::Key_Tab);
                                 }},
                                {u"editbar"_s, QString::number(Rice),
                                 [started](Form& form) {
                                     started(form);
                                     typing::focus(box(form, "editbar"));
                                 }},
                                {u"dbeqtd"_s, u"3"_s, resolved},
                                {u"dbeunit"_s, u"2"_s,
                                 [resolved](Form& form) {
                                     resolved(form);
                                     typing::fill(box(form, "dbeqtd"), u"3"_s);
                                 }}},
                               {u"Desistir"_s, u"Sair"_s}};
    expectNoFault(waysOutFaults(*db, transfer));
}

}  // namespace
