// The purchase order screen driven as the operator does: numbering, lines,
// totals, saving, closing, opening from the supplier register, attending.

#include "app/globals.h"
#include "app/menuopen.h"
#include "app/testing/menuentries.h"
#include "app/frmmenu.h"
#include "app/testing/operatorlogin.h"
#include "app/testing/standinscreen.h"
#include "platform/db/dataset.h"
#include "platform/db/valueconversion.h"
#include "platform/testing/screenshot.h"
#include "platform/testing/scripteddialogs.h"
#include "platform/testing/scriptedmodals.h"
#include "platform/ui/dbedit.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dblookupcombobox.h"
#include "platform/ui/screens.h"
#include "purchasing/frmcompra3.h"
#include "purchasing/frmpedcompra.h"
#include "purchasing/frmpesqped.h"
#include "purchasing/purchaseorders.h"
#include "app/frmsendmail.h"
#include "platform/report/reportpreview.h"
#include "purchasing/frmcompra1.h"
#include "purchasing/registration.h"
#include "purchasing/tests/killedat.h"
#include "purchasing/tests/receiptfixture.h"
#include "purchasing/tests/typing.h"

#include <QLabel>
#include <QLineEdit>
#include <QApplication>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace valueconversion;

namespace {

class OrderScreen : public ReceiptFixture {
protected:
    void SetUp() override {
        ReceiptFixture::SetUp();
        registerPurchasing();
        OrigemChamada.clear();
        NumeroOrdem = 0;
        form = openScreen<Tfrmpedcompra>();
    }
    void TearDown() override { form.reset(); }
    Dataset& lines() { return *dmvend->tblitpedcompra; }
    Dataset& header() { return *dmvend->tblpedcompra; }
    // "&Novo Pedido", the company, the proposed number and the supplier.
    void startOrder() {
        form->btngravarClick();
        form->lock1Exit();
        form->Edit1Exit();
        form->DBEdit14->setText(u"7"_s);
        form->DBEdit14Exit(true);
    }
    void typeLine(const QString& code, double quantity, double unit, bool towardsTotal = true) {
        form->EditBarEnter();
        form->EditBar->setText(code);
        form->EditBarExit();
        lines().fieldByName(u"IPC_QUANTIDADE"_s).setValue(quantity);
        lines().fieldByName(u"IPC_UNITARIO"_s).setValue(unit);
        form->dbedit10Exit(towardsTotal);
    }
    double stored(const QString& sql) { return toDouble(db->value(sql)); }
    // Order 1 opened as the supplier register opens it and attended: the
    // receipt it becomes, under the order's number and "PED" (or the invoice
    // number typed), worked by `work`.
    void attend(const std::function<void(TFrmcompra3&)>& work, const QString& invoice = {}) {
        NumeroOrdem = 1;
        EmpresaPagar = u"1"_s;
        OrigemChamada = u"PEDCOMPRA"_s;
        form->RzBitBtn4Click();
        OrigemChamada.clear();
        ScriptedModals modals{modalStep<TFrmcompra3>(work)};
        if (invoice.isEmpty()) {
            ScriptedDialogs answers{Answer::Yes, Answer::Cancel, Answer::Cancel};
            typing::click(form->RzBitBtn5);
        } else {
            ScriptedDialogs answers{Answer::Yes, invoice, u"1"_s};
            typing::click(form->RzBitBtn5);
        }
    }

    // "&Novo Pedido", the company and the number proposed, the supplier:
    // typed as the operator types them.
    void typeNewOrder() {
        typing::click(form->btngravar);
        typing::press(Qt::Key_Tab);  // the company: the number proposed
        typing::press(Qt::Key_Tab);  // the number: the order opens
        typing::fill(form->DBEdit14, u"7"_s);
    }
    // A line typed as the operator types it; leaving the price posts it.
    void typeLineByKeys(const QString& code, const QString& quantity, const QString& price) {
        typing::fill(form->EditBar, code);
        typing::fill(form->DBEdit2, quantity);
        typing::fill(form->dbedit10, price);
    }
    // The search, standing in, hands back order `number` of company 1.
    static void handsBack(StandInScreen& search, int number) {
        search.onShow([number](Form&) {
            EmpresaPagar = u"1"_s;
            NumeroOrdem = number;
        });
    }
    // "Confirma a gravação deste pedido?" Yes, not printed.
    void saveOrder() {
        ScriptedDialogs answers{Answer::Yes, Answer::No};
        form->btngravarClick();
    }
    // The receipt an order became, on account, saved not complete yet (no
    // payables), and left.
    static void saveIncomplete(TFrmcompra3& receipt) {
        ASSERT_TRUE(typing::choose(receipt.dblfin, u"PRAZO"_s));
        {
            ScriptedDialogs answers{Answer::No};
            typing::click(receipt.btngravar);
        }
        typing::click(receipt.RzBitBtn3);
    }

    FormHandle<Tfrmpedcompra> form;
};

TEST_F(OrderScreen, LinesTotalsAndTheSave) {
    ASSERT_TRUE(form);
    startOrder();
    EXPECT_EQ(form->Edit1->text(), u"1"_s);
    EXPECT_EQ(count(u"select count(*) from pedcompra where pco_numero = 1 and pco_data is not null"_s), 1);
    typeLine(u"1"_s, 2, 3);
    typeLine(u"5"_s, 1, 4);
    EXPECT_EQ(form->lbltot->text(), u"10,00"_s);
    // The same product again edits its line.
    typeLine(u"1"_s, 3, 3);
    EXPECT_EQ(count(u"select count(*) from itpedcompra"_s), 2);
    EXPECT_EQ(form->lbltot->text(), u"13,00"_s);
    // Left by a click elsewhere, a new line is discarded.
    typeLine(u"6"_s, 1, 100, false);
    EXPECT_EQ(count(u"select count(*) from itpedcompra"_s), 2);
    // Editing a line from the grid.
    ASSERT_TRUE(lines().locate(u"PRO_CODIGO"_s, 5));
    form->dbgitensDblClick();
    lines().fieldByName(u"IPC_QUANTIDADE"_s).setValue(2.0);
    form->dbedit10Exit(true);
    EXPECT_EQ(form->lbltot->text(), u"17,00"_s);
    {
        ScriptedDialogs answers{Answer::Yes, Answer::No};
        form->btngravarClick();
        EXPECT_EQ(answers.texts(),
                  (QStringList{u"Confirma a gravação deste pedido?"_s, u"Deseja imprimir o pedido?"_s}));
    }
    EXPECT_DOUBLE_EQ(stored(u"select pco_total from pedcompra"_s), 17);
    EXPECT_EQ(toText(db->value(u"select pco_nome from pedcompra"_s)), u"DISTRIBUIDORA"_s);
    EXPECT_EQ(form->btngravar->text(), u"&Novo Pedido"_s);
    EXPECT_EQ(form->orderTotal(), 0);
    EXPECT_TRUE(form->lbltot->text().isEmpty());
    // The next order starts from nothing and takes the next number.
    startOrder();
    EXPECT_EQ(form->Edit1->text(), u"2"_s);
    EXPECT_EQ(form->orderTotal(), 0);
    // No to the save keeps the posted lines and the header.
    typeLine(u"1"_s, 1, 1);
    {
        ScriptedDialogs answers{Answer::No};
        form->btngravarClick();
    }
    EXPECT_EQ(count(u"select count(*) from itpedcompra where pco_numero = 2"_s), 1);
    EXPECT_EQ(count(u"select count(*) from pedcompra where pco_numero = 2"_s), 1);
}

// After a line the focus comes back to the product code box, which still
// shows the last code: the next code is typed over it.
TEST_F(OrderScreen, TheNextCodeIsTypedOverTheLastOne) {
    ASSERT_TRUE(form);
    startOrder();
    typing::fill(form->EditBar, u"1"_s);
    typing::fill(form->DBEdit2, u"2"_s);
    typing::fill(form->dbedit10, u"3"_s);  // leaving the price completes the line
    ASSERT_EQ(QApplication::focusWidget(), form->EditBar);
    QTest::keyClicks(form->EditBar, u"5"_s);
    // The name bar shows no product while the next code is typed, then its own.
    EXPECT_EQ(form->lbldescricao->text(), QString());
    typing::press(Qt::Key_Tab);
    EXPECT_EQ(form->lbldescricao->text().trimmed(),
              db->value(u"select descricao from produtos where pro_codigo = 5"_s).toString().left(35).trimmed());
    QTest::keyClicks(QApplication::focusWidget(), u"1"_s);
    typing::press(Qt::Key_Tab);
    QTest::keyClicks(QApplication::focusWidget(), u"4"_s);
    typing::press(Qt::Key_Tab);
    EXPECT_EQ(count(u"select count(*) from itpedcompra where pro_codigo in (1, 5)"_s), 2);
    EXPECT_EQ(form->lbltot->text(), u"10,00"_s);
}

// The line's quantity and unit price × what leaving the price says: a
// quantity of nothing or less, or a price below zero, is refused where it was
// typed, the line kept as typed and nothing stored; typed right, it is stored.
TEST_F(OrderScreen, ALineOfNoQuantityOrANegativePriceIsRefused) {
    ASSERT_TRUE(form);
    startOrder();
    typing::fill(form->EditBar, u"1"_s);
    const struct {
        const char16_t* quantity;
        const char16_t* unit;
        const char16_t* refusal;
        QLineEdit* focus;
    } cases[] = {
        {u"0", u"3", u"Informe o valor em Quantidade.", form->DBEdit2},
        {u"-2", u"3", u"O valor em Quantidade não pode ser negativo.", form->DBEdit2},
        {u"2", u"-3", u"O valor em Unitário não pode ser negativo.", form->dbedit10},
    };
    for (const auto& c : cases) {
        typing::fill(form->DBEdit2, QString::fromUtf16(c.quantity));
        ScriptedDialogs answers{Answer::Ok};
        typing::fill(form->dbedit10, QString::fromUtf16(c.unit));
        EXPECT_EQ(answers.texts(), QStringList{QString::fromUtf16(c.refusal)});
        EXPECT_EQ(QApplication::focusWidget(), c.focus) << QString::fromUtf16(c.refusal).toStdString();
        EXPECT_EQ(count(u"select count(*) from itpedcompra"_s), 0);
        EXPECT_EQ(form->EditBar->text(), u"1"_s);
    }
    typing::fill(form->dbedit10, u"3"_s);
    EXPECT_EQ(db->value(u"select ipc_quantidade * ipc_unitario from itpedcompra where pro_codigo = 1"_s).toDouble(), 6.0);
}

TEST_F(OrderScreen, NumbersAndTheEmptyOrderOnClosing) {
    form->btngravarClick();
    form->lock1Exit();
    for (const char16_t* invalid : {u"abc", u"0"}) {
        form->Edit1->setText(QString::fromUtf16(invalid));
        ScriptedDialogs answers{Answer::Ok};
        form->Edit1Exit();
        EXPECT_EQ(answers.texts(), QStringList{u"Número de pedido inválido!"_s});
    }
    form->Edit1->setText(u"40"_s);
    form->Edit1Exit();
    EXPECT_EQ(count(u"select count(*) from pedcompra where pco_numero = 40"_s), 1);
    // The product boxes wait for an order: they are open now.
    EXPECT_TRUE(form->EditBar->isEnabled());
    EXPECT_TRUE(form->FormCloseQuery());
    EXPECT_EQ(count(u"select count(*) from pedcompra"_s), 0);
}

TEST_F(OrderScreen, OpenedFromTheSupplierRegisterAndDeleted) {
    db->execute(u"insert into pedcompra (emp_codigo, pco_numero, for_codigo, pco_nome) values (1, 9, 7, 'D')"_s);
    db->execute(u"insert into itpedcompra (emp_codigo, pco_numero, pro_codigo, ipc_total) values (1, 9, 1, 5)"_s);
    form.reset();
    OrigemChamada = u"PEDCOMPRA"_s;
    NumeroOrdem = 9;
    EmpresaPagar = u"1"_s;
    StandInScreen search(u"Tfrmpesqped"_s);
    form = openScreen<Tfrmpedcompra>();
    EXPECT_EQ(search.timesOpened(), 0);
    EXPECT_EQ(form->Edit1->text(), u"9"_s);
    EXPECT_EQ(form->lblfornecedor->text(), u"DISTRIBUIDORA"_s);
    EXPECT_EQ(lines().recordCount(), 1);
    EXPECT_EQ(form->lbltot->text(), u"5,00"_s);
    ScriptedDialogs answers{Answer::Yes};
    form->btnexcluirClick();
    EXPECT_EQ(count(u"select count(*) from pedcompra"_s), 0);
    EXPECT_EQ(count(u"select count(*) from itpedcompra"_s), 0);
}

TEST_F(OrderScreen, AttendingMakesTheReceiptAndASaveMarksTheOrder) {
    startOrder();
    typeLine(u"1"_s, 2, 3);
    StandInScreen receipt(u"TFrmcompra3"_s);
    int mode = 0;
    receipt.onShow([&mode](Form&) {
        mode = ModoCadastro;
        ModoCadastro = 0;  // closed without saving
    });
    {
        ScriptedDialogs answers{Answer::Yes, Answer::Cancel, Answer::Cancel};
        form->RzBitBtn5Click();
    }
    EXPECT_EQ(mode, 9);
    EXPECT_EQ(receipt.timesOpened(), 1);
    EXPECT_EQ(count(u"select count(*) from compra where com_nota = '1' and com_serie = 'PED'"_s), 1);
    EXPECT_EQ(count(u"select count(*) from itenscompra"_s), 1);
    EXPECT_EQ(count(u"select count(*) from pedcompra where coalesce(pco_pedido, 0) = 0"_s), 1);

    // Opened again and attended under the same key: the receipt reopens. A
    // screen that reports a save without one brings nothing in: the order
    // is attended by what its receipts brought, and stays pending.
    NumeroOrdem = 1;
    EmpresaPagar = u"1"_s;
    OrigemChamada = u"PEDCOMPRA"_s;
    form->RzBitBtn4Click();
    receipt.onShow([](Form&) { ModoCadastro = 1; });
    {
        ScriptedDialogs answers{Answer::Yes, Answer::Cancel, Answer::Cancel};
        form->RzBitBtn5Click();
    }
    EXPECT_EQ(receipt.timesOpened(), 2);
    EXPECT_EQ(count(u"select count(*) from itenscompra"_s), 1);
    EXPECT_EQ(toInt64(db->value(u"select pco_pedido from pedcompra"_s)), 0);
    EXPECT_EQ(form->btngravar->text(), u"&Novo Pedido"_s);
}

// The goods receipt is "Entrada de Mercadorias": an operator without that
// right is refused before a receipt is written from the order.
TEST_F(OrderScreen, AttendingNeedsTheGoodsReceiptsRightAndWritesNothingWithoutIt) {
    startOrder();
    typeLine(u"1"_s, 2, 3);
    StandInScreen receipt(u"TFrmcompra3"_s);
    OperatorLogin login({});
    {
        ScriptedDialogs answers{Answer::Ok};
        form->RzBitBtn5Click();
        EXPECT_EQ(answers.texts(), QStringList{u"Seu usuário não tem permissão para \"Entrada de Mercadorias\"."_s});
    }
    EXPECT_EQ(receipt.timesOpened(), 0);
    EXPECT_EQ(count(u"select count(*) from compra"_s), 0);
    EXPECT_EQ(count(u"select count(*) from itenscompra"_s), 0);

    login.giveOnly({u"frmmenu/EntradadeMercadorias1"_s});
    {
        ScriptedDialogs answers{Answer::Yes, Answer::Cancel, Answer::Cancel};
        form->RzBitBtn5Click();
    }
    EXPECT_EQ(receipt.timesOpened(), 1);
    EXPECT_EQ(count(u"select count(*) from compra"_s), 1);
}

// F2 in the code box registers a product in the product register: only for
// an operator given "Produtos"; refused, the order is left as it was.
TEST_F(OrderScreen, F2OpensTheProductRegisterOnlyWithItsRight) {
    // The screen is left with its order in entry, its header before its lines.
    exemptFromBooks(Invariant::OrphanRows);

    startOrder();
    StandInScreen productRegister(u"TFrmproduto"_s);
    OperatorLogin login({});
    login.menu().show();  // the register opens in its area
    for (const bool given : {false, true}) {
        SCOPED_TRACE(given ? "with the right" : "without the right");
        login.giveOnly(given ? QStringList{u"frmmenu/Produtos1"_s} : QStringList{});
        OrigemChamada.clear();
        ScriptedDialogs answers(given ? std::initializer_list<ScriptedAnswer>{}
                                      : std::initializer_list<ScriptedAnswer>{Answer::Ok});
        form->EditBarKeyDown(Qt::Key_F2);  // F2 in the code box
        EXPECT_EQ(productRegister.timesOpened(), given ? 1 : 0);
        EXPECT_EQ(OrigemChamada, given ? u"COMPRAX"_s : QString());
    }
}

// The receipt an order became, completed and saved on the plain receipt
// screen as the operator does; then its first line deleted from the grid.
TEST_F(OrderScreen, AttendedGoodsEnterStockOnceWhenTheirReceiptIsSaved) {
    startOrder();
    typeLine(u"1"_s, 4, 6);
    saveOrder();
    // Until the receipt is saved the order's line waits: nothing enters stock.
    attend([&](TFrmcompra3& receipt) {
        EXPECT_EQ(amountOf(Rice, u"QTDATUAL"_s), Currency(10));
        EXPECT_TRUE(db->value(u"select ico_applied from itenscompra"_s).isNull());
        EXPECT_TRUE(db->value(u"select com_lancado from compra"_s).isNull());
        saveIncomplete(receipt);
    });
    EXPECT_EQ(amountOf(Rice, u"QTDATUAL"_s), Currency(14));
    EXPECT_EQ(amountOf(Rice, u"CUSTO"_s), Currency(6));
    EXPECT_EQ(count(u"select count(*) from prodfor where produto = 1 and fornecedor = 7"_s), 1);
    EXPECT_EQ(toInt64(db->value(u"select pco_pedido from pedcompra"_s)), 1);
    // Attended again: refused, nothing is received twice.
    {
        NumeroOrdem = 1;
        EmpresaPagar = u"1"_s;
        OrigemChamada = u"PEDCOMPRA"_s;
        form->RzBitBtn4Click();
        OrigemChamada.clear();
        ScriptedDialogs answers{Answer::Ok};
        typing::click(form->RzBitBtn5);
        EXPECT_EQ(answers.texts(),
                  QStringList{u"Este pedido já foi atendido: todas as suas mercadorias foram recebidas."_s});
    }
    EXPECT_EQ(amountOf(Rice, u"QTDATUAL"_s), Currency(14));
    EXPECT_EQ(count(u"select count(*) from compra"_s), 1);
}

// Order 1 of 4 rice and 2 beans; the first invoice brings 3 rice (the line
// mended on the receipt screen as it arrived) and both beans: each line keeps
// what came in, the order stays pending and "Procurar" still lists it. The
// second invoice proposes the 1 rice still due, and once it is saved the
// order is attended and the goods entered stock once.
TEST_F(OrderScreen, AnOrderReceivedInPartIsAttendedForTheRestOnly) {
    startOrder();
    typeLine(u"1"_s, 4, 6);
    typeLine(u"5"_s, 2, 7);
    saveOrder();
    attend(
        [&](TFrmcompra3& receipt) {
            ASSERT_EQ(receipt.dbgitens->model()->rowCount(), 2);
            typing::focus(receipt.dbgitens);
            typing::press(Qt::Key_Home);  // the rice, first by code
            typing::press(Qt::Key_Return);
            typing::fill(receipt.DBEDIT9, u"3"_s);
            typing::focus(receipt.DBEdit11);
            typing::press(Qt::Key_Tab);  // on to "&Confirmar": the line is committed
            saveIncomplete(receipt);
        },
        u"1001"_s);
    EXPECT_EQ(amountOf(Rice, u"QTDATUAL"_s), Currency(13));
    EXPECT_EQ(amountOf(Part1, u"QTDATUAL"_s), Currency(12));
    EXPECT_EQ(toDouble(db->value(u"select ipc_atendido from itpedcompra where pro_codigo = 1"_s)), 3.0);
    EXPECT_EQ(toDouble(db->value(u"select ipc_atendido from itpedcompra where pro_codigo = 5"_s)), 2.0);
    EXPECT_EQ(toInt64(db->value(u"select pco_pedido from pedcompra"_s)), 0);
    EXPECT_EQ(db->query(allPendingOrdersSql()).rows.size(), 1);
    // Opened again, each line shows what came.
    NumeroOrdem = 1;
    EmpresaPagar = u"1"_s;
    OrigemChamada = u"PEDCOMPRA"_s;
    form->RzBitBtn4Click();
    OrigemChamada.clear();
    const QAbstractItemModel& grid = *form->dbgitens->model();
    ASSERT_EQ(grid.headerData(5, Qt::Horizontal).toString(), u"Atendido"_s);
    EXPECT_EQ(grid.index(0, 5).data().toString(), u"3,000"_s);
    EXPECT_EQ(grid.index(1, 5).data().toString(), u"2,000"_s);
    saveScreenshot(*form, u"tfrmpedcompra_atendido"_s);
    form->btncancelarClick();

    attend(
        [&](TFrmcompra3& receipt) {
            ASSERT_EQ(receipt.dbgitens->model()->rowCount(), 1);
            EXPECT_EQ(toCurrency(db->value(u"select ico_quantidade from itenscompra where com_nota = '1002' "
                                           "and pro_codigo = 1"_s)),
                      Currency(1));
            saveIncomplete(receipt);
        },
        u"1002"_s);
    EXPECT_EQ(amountOf(Rice, u"QTDATUAL"_s), Currency(14));
    EXPECT_EQ(amountOf(Part1, u"QTDATUAL"_s), Currency(12));
    EXPECT_EQ(toInt64(db->value(u"select pco_pedido from pedcompra"_s)), 1);
}

// Order 1 of 5 rice, received as 8 on its receipt: the quantity is refused
// as it is left, naming what the order waits for, and the line keeps the
// focus; mended to 5 it goes in. Nothing beyond the order entered stock.
TEST_F(OrderScreen, AReceiptLineAboveItsOrderLineIsRefused) {
    startOrder();
    typeLine(u"1"_s, 5, 6);
    saveOrder();
    attend([&](TFrmcompra3& receipt) {
        typing::focus(receipt.dbgitens);
        typing::press(Qt::Key_Home);
        typing::press(Qt::Key_Return);
        {
            ScriptedDialogs answers{Answer::Ok};
            typing::fill(receipt.DBEDIT9, u"8"_s);  // and Tab
            EXPECT_EQ(answers.texts(),
                      QStringList{u"Quantidade acima da pedida! O pedido 1 espera 5 deste produto; altere o pedido "
                                  "para receber mais."_s});
        }
        EXPECT_EQ(QApplication::focusWidget(), receipt.DBEDIT9);
        EXPECT_EQ(amountOf(Rice, u"QTDATUAL"_s), Currency(10));
        typing::fill(receipt.DBEDIT9, u"5"_s);
        typing::focus(receipt.DBEdit11);
        typing::press(Qt::Key_Tab);  // on to "&Confirmar": the line is committed
        saveIncomplete(receipt);
    });
    EXPECT_EQ(amountOf(Rice, u"QTDATUAL"_s), Currency(15));
    EXPECT_EQ(toInt64(db->value(u"select pco_pedido from pedcompra"_s)), 1);
    // The rule refuses it too, for any screen that writes a line.
    const ResultSet receipt = db->query(u"select emp_codigo, for_codigo, com_nota, com_serie from compra"_s);
    const QVariantList& k = receipt.rows.first();
    const ReceiptKey key{int(toInt64(k[0])), int(toInt64(k[1])), toText(k[2]), toText(k[3])};
    const std::optional<OrderRoom> room = orderRoomFor(*db, key, Rice, 2);
    ASSERT_TRUE(room);
    EXPECT_EQ(room->room, Currency());
    EXPECT_FALSE(orderRoomRefusal(room, Currency(1)).isEmpty());
}

// A new order given up ("&Desistir" or "&Sair") asks before it goes: "Não"
// keeps it on screen with its lines, "Sim" takes the order and its lines
// away, and the search does not find it.
TEST_F(OrderScreen, ANewOrderGivenUpGoesWithItsLines) {
    for (const bool bySair : {false, true}) {
        SCOPED_TRACE(bySair ? "Sair" : "Desistir");
        if (!form) form = openScreen<Tfrmpedcompra>();
        QPushButton* giveUp = bySair ? form->RzBitBtn3 : form->btncancelar;
        typeNewOrder();
        typeLineByKeys(u"1"_s, u"2"_s, u"3"_s);
        typing::fill(form->EditBar, u"6"_s);
        QTest::keyClicks(form->DBEdit2, u"9"_s);  // a second line begun
        {
            ScriptedDialogs answers{Answer::No};
            typing::click(giveUp);
            EXPECT_EQ(answers.texts(), QStringList{u"Descartar as alterações não gravadas?"_s});
        }
        EXPECT_TRUE(form->isVisible());
        EXPECT_EQ(form->btngravar->text(), u"&Confirmar"_s);
        EXPECT_EQ(count(u"select count(*) from itpedcompra"_s), 1);
        {
            ScriptedDialogs answers{Answer::Yes};
            typing::click(giveUp);
        }
        EXPECT_EQ(count(u"select count(*) from pedcompra"_s), 0);
        EXPECT_EQ(count(u"select count(*) from itpedcompra"_s), 0);
        EXPECT_TRUE(db->query(allPendingOrdersSql()).rows.isEmpty());
        EXPECT_EQ(form->isVisible(), !bySair);
        form.reset();
    }
}

// A stored order opened, its lines changed, added and deleted and its
// supplier changed, then given up with "Sim": it is again as it was stored.
TEST_F(OrderScreen, AStoredOrderGivenUpIsAsItWasStored) {
    db->execute(
        u"insert into pedcompra (emp_codigo, pco_numero, for_codigo, pco_nome, pco_total, pco_data) "
        "values (1, 9, 7, 'DISTRIBUIDORA', 11, '2026-12-01')"_s);
    db->execute(u"insert into itpedcompra (emp_codigo, pco_numero, pro_codigo, pro_descricao, ipc_quantidade, "
                "ipc_unitario, ipc_total) values (1, 9, 1, 'ARROZ', 2, 3, 6)"_s);
    db->execute(u"insert into itpedcompra (emp_codigo, pco_numero, pro_codigo, pro_descricao, ipc_quantidade, "
                "ipc_unitario, ipc_total) values (1, 9, 5, 'FEIJAO', 1, 5, 5)"_s);
    const auto rows = [this] {
        QStringList all;
        for (const QString& sql : {u"select * from pedcompra"_s, u"select * from itpedcompra order by pro_codigo"_s})
            for (const QVariantList& row : db->query(sql).rows)
                for (const QVariant& value : row) all << value.toString();
        return all;
    };
    const QStringList stored = rows();
    StandInScreen search(u"Tfrmpesqped"_s);
    handsBack(search, 9);
    typing::click(form->RzBitBtn4);
    ASSERT_EQ(form->Edit1->text(), u"9"_s);
    typeLineByKeys(u"1"_s, u"4"_s, u"3"_s);  // changed
    typeLineByKeys(u"6"_s, u"1"_s, u"2"_s);  // added
    ASSERT_TRUE(lines().locate(u"PRO_CODIGO"_s, 5));
    {
        ScriptedDialogs answers{Answer::Yes};
        typing::click(form->RzBitBtn2);  // deleted
    }
    ASSERT_NE(rows(), stored);
    {
        ScriptedDialogs answers{Answer::Yes};
        typing::click(form->btncancelar);
        EXPECT_EQ(answers.texts(), QStringList{u"Descartar as alterações não gravadas?"_s});
    }
    EXPECT_EQ(rows(), stored);
    EXPECT_EQ(form->btngravar->text(), u"&Novo Pedido"_s);
    // Opened again and left unchanged, it goes without a question.
    typing::click(form->RzBitBtn4);
    {
        ScriptedDialogs none;
        typing::click(form->btncancelar);
    }
    EXPECT_EQ(rows(), stored);
}

// "&Confirmar" says what the order lacks and asks nothing until it has a
// number, a supplier and a line; "Excluir &Item" with no line asks nothing.
TEST_F(OrderScreen, TheSaveSaysWhatIsMissingAndNothingIsAskedOfNothing) {
    typing::click(form->btngravar);  // "&Novo Pedido"
    const auto confirm = [this](const QString& said, QWidget* focus) {
        ScriptedDialogs answers{Answer::Ok};
        typing::click(form->btngravar);
        EXPECT_EQ(answers.texts(), QStringList{said});
        EXPECT_EQ(QApplication::focusWidget(), focus) << said.toStdString();
    };
    confirm(u"Informe o número do pedido antes de gravar!"_s, form->Edit1);
    typing::press(Qt::Key_Tab);  // the number proposed: the order opens
    confirm(u"Informe o fornecedor do pedido antes de gravar!"_s, form->DBEdit14);
    typing::fill(form->DBEdit14, u"7"_s);
    {
        ScriptedDialogs answers{Answer::Ok};
        typing::click(form->RzBitBtn2);
        EXPECT_EQ(answers.texts(), QStringList{u"O pedido não tem itens a excluir."_s});
    }
    confirm(u"Inclua os itens do pedido antes de gravar!"_s, form->EditBar);
    EXPECT_EQ(count(u"select count(*) from itpedcompra"_s), 0);
    EXPECT_EQ(form->btngravar->text(), u"&Confirmar"_s);
    // "Não" to the save keeps the order on screen as typed.
    typeLineByKeys(u"1"_s, u"2"_s, u"3"_s);
    {
        ScriptedDialogs answers{Answer::No};
        typing::click(form->btngravar);
    }
    EXPECT_EQ(form->btngravar->text(), u"&Confirmar"_s);
    EXPECT_EQ(form->Edit1->text(), u"1"_s);
    saveOrder();
    EXPECT_EQ(stored(u"select pco_total from pedcompra where pco_numero = 1"_s), 6);
}

// What waits for its save in another receipt of the order (the program was
// killed with it open) is named when the order is attended: its number and
// series, and where to finish or delete it.
TEST_F(OrderScreen, AReceiptLeftWaitingIsNamedWhenTheOrderIsAttended) {
    startOrder();
    typeLine(u"1"_s, 4, 6);
    saveOrder();
    ASSERT_EQ(receiptFromOrder(*db, {1, 1}, {1, 7, u"1002"_s, u"1"_s}), OrderReceipt::Created);
    NumeroOrdem = 1;
    EmpresaPagar = u"1"_s;
    OrigemChamada = u"PEDCOMPRA"_s;
    form->RzBitBtn4Click();
    OrigemChamada.clear();
    StandInScreen receipt(u"TFrmcompra3"_s);
    {
        ScriptedDialogs answers{Answer::Yes, u"1003"_s, u"1"_s, Answer::Ok};
        typing::click(form->RzBitBtn5);
        ASSERT_EQ(answers.texts().size(), 4);
        EXPECT_EQ(answers.texts().at(3),
                  u"Nada resta a receber deste pedido: o que falta já está na nota 1002, série 1, ainda não "
                  "gravada. Em Entrada de Mercadorias, abra essa nota pelo fornecedor, número e série para "
                  "completá-la e gravá-la, ou para excluí-la."_s);
    }
    EXPECT_EQ(receipt.timesOpened(), 0);
    EXPECT_EQ(count(u"select count(*) from compra"_s), 1);
}

// The receipt an order has just become, left with "&Sair" before its save:
// asked, "Não" stays on it; "Sim" takes it away, and the order is attended
// again from nothing. Its lines entered no stock.
TEST_F(OrderScreen, AReceiptLeftBeforeItsSaveAsksAndGoesOnYes) {
    startOrder();
    typeLine(u"1"_s, 4, 6);
    saveOrder();
    attend([this](TFrmcompra3& receipt) {
        {
            ScriptedDialogs answers{Answer::No};
            typing::click(receipt.RzBitBtn3);
            EXPECT_EQ(answers.texts(), QStringList{u"A nota 1, série PED, não foi gravada. Descartar a nota?"_s});
        }
        EXPECT_TRUE(receipt.isVisible());
        EXPECT_EQ(count(u"select count(*) from itenscompra"_s), 1);
        {
            ScriptedDialogs answers{Answer::Yes};
            typing::click(receipt.RzBitBtn3);
        }
        EXPECT_FALSE(receipt.isVisible());
    });
    EXPECT_EQ(count(u"select count(*) from compra"_s), 0);
    EXPECT_EQ(count(u"select count(*) from itenscompra"_s), 0);
    EXPECT_EQ(amountOf(Rice, u"QTDATUAL"_s), Currency(10));
    EXPECT_EQ(toInt64(db->value(u"select coalesce(pco_pedido, 0) from pedcompra"_s)), 0);
    // Attended again, the receipt is made anew, its total taken from its
    // line: saved complete, it asks for no total and owes 24,00.
    attend([](TFrmcompra3& receipt) {
        EXPECT_EQ(receipt.DBEdit29->text(), u"24,00"_s);
        ASSERT_TRUE(typing::choose(receipt.dblfin, u"PRAZO"_s));
        {
            ScriptedDialogs answers{Answer::Yes, Answer::No};  // complete; no instalments typed
            typing::click(receipt.btngravar);
            EXPECT_EQ(answers.texts(),
                      (QStringList{u"Esta nota está completa?"_s, u"Deseja lançar as parcelas de pagamento?"_s}));
        }
        typing::click(receipt.RzBitBtn3);
    });
    EXPECT_EQ(toCurrency(db->value(u"select sum(ctp_debito) from pagar"_s)), Currency(24));
    EXPECT_EQ(amountOf(Rice, u"QTDATUAL"_s), Currency(14));
}

// The program killed at "Deseja lançar as parcelas de pagamento?" of the
// receipt an order became: nothing of that save was written, the order's
// line has not entered stock, and from the next start the receipt screen
// names the receipt incomplete; saved whole, its stock and payable come
// together.
TEST_F(OrderScreen, AnOrdersReceiptKilledBeforeItsPayablesIsNamedIncomplete) {
    startOrder();
    typeLine(u"1"_s, 4, 6);
    {
        ScriptedDialogs answers{Answer::Yes, Answer::No};  // saved, not printed
        form->btngravarClick();
    }
    attend([](TFrmcompra3& receipt) {
        ASSERT_TRUE(typing::choose(receipt.dblfin, u"PRAZO"_s));
        typing::fill(receipt.DBEdit29, u"24,00"_s);
        {
            KilledAt kill(u"Deseja lançar as parcelas de pagamento?"_s, {Answer::Yes});  // complete
            typing::click(receipt.btngravar);
            EXPECT_TRUE(kill.killed());
        }
        receipt.hide();  // the dead program's screen goes with it, asking nothing
    });
    form.reset();
    startDataModule();  // the next start, on the same database
    EXPECT_EQ(amountOf(Rice, u"QTDATUAL"_s), Currency(10));
    EXPECT_EQ(count(u"select count(*) from pagar"_s), 0);
    {
        FormHandle<TFrmcompra1> receipts = openScreen<TFrmcompra1>();
        EXPECT_TRUE(receipts->lblincomplete->text().contains(u"1/PED DISTRIBUIDORA (empresa 1)"_s))
            << receipts->lblincomplete->text().toStdString();
    }
    form = openScreen<Tfrmpedcompra>();
    attend([this](TFrmcompra3& receipt) {
        {
            ScriptedDialogs answers{Answer::Yes, Answer::No};  // complete; no instalments typed
            typing::click(receipt.btngravar);
        }
        // Attended with the save itself: no order stays pending, even if the
        // program stops before this screen closes.
        EXPECT_EQ(toInt64(db->value(u"select pco_pedido from pedcompra"_s)), 1);
        EXPECT_FALSE(receipt.lblincomplete->isVisible());
        typing::click(receipt.RzBitBtn3);
    });
    EXPECT_EQ(amountOf(Rice, u"QTDATUAL"_s), Currency(14));
    EXPECT_EQ(toCurrency(db->value(u"select sum(ctp_debito) from pagar"_s)), Currency(24));
    EXPECT_EQ(toInt64(db->value(u"select pco_pedido from pedcompra"_s)), 1);
}

// The order the search hands back is taken once: a search left without a
// choice opens nothing, and no order number stays behind for the screens
// that read NumeroOrdem as a service order's.
TEST_F(OrderScreen, TheSearchsOrderIsTakenOnce) {
    // Orders written by hand, one without lines.
    exemptFromBooks(Invariant::OrphanRows);

    db->execute(
        u"insert into pedcompra (emp_codigo, pco_numero, for_codigo, pco_nome, pco_data) values (1, 3, 7, "
        "'DISTRIBUIDORA', '2026-12-01')"_s);
    StandInScreen search(u"Tfrmpesqped"_s);
    handsBack(search, 3);
    typing::click(form->RzBitBtn4);
    EXPECT_EQ(form->Edit1->text(), u"3"_s);
    EXPECT_EQ(NumeroOrdem, 0);
    EXPECT_TRUE(EmpresaPagar.isEmpty());
    form.reset();
    form = openScreen<Tfrmpedcompra>();
    search.onShow([](Form&) {});  // closed with its window's button: nothing chosen
    typing::click(form->RzBitBtn4);
    EXPECT_EQ(search.timesOpened(), 2);
    EXPECT_TRUE(form->Edit1->text().isEmpty());
}

// The order's print sent by e-mail: the mail is the order's alone, nothing of
// the last customer's quote mail (its subject, greeting, message, address)
// goes with it.
TEST_F(OrderScreen, TheOrdersMailTakesNothingFromAnotherScreensMail) {
    AssuntoEmail = u"Orçamento 000123"_s;
    SaudacaoEmail = u"Prezado Sr(a) JOAO"_s;
    MensagemEmail = u"Em anexo seu orçamento conforme combinado"_s;
    db->execute(u"update cliente set cli_email = 'joao@exemplo.com.br'"_s);
    dmvend->tblcliente->reopen({{u"cli"_s, 1}});
    startOrder();
    typeLine(u"1"_s, 2, 3);
    QString subject, recipients;
    ScriptedModals modals{modalStep<ReportPreview>([](ReportPreview& preview) {
                              EXPECT_EQ(preview.windowTitle(), u"Pedido de Compra"_s);
                              typing::click(preview.sendButton());
                              preview.close();
                          }),
                          modalStep<Tfrmsendmail>([&](Tfrmsendmail& mail) {
                              subject = mail.EditAssunto->text();
                              recipients = mail.EditDestinatarios->text();
                              mail.close();
                          })};
    {
        ScriptedDialogs answers{Answer::Yes, Answer::Yes};  // saved; printed
        typing::click(form->btngravar);
    }
    EXPECT_TRUE(subject.isEmpty()) << subject.toStdString();
    EXPECT_TRUE(recipients.isEmpty()) << recipients.toStdString();
    EXPECT_TRUE(SaudacaoEmail.isEmpty());
    EXPECT_TRUE(MensagemEmail.isEmpty());
    EXPECT_EQ(TextoEmail, u"Em anexo meu pedido de compra"_s);
}

TEST_F(OrderScreen, LeavingWithALineBeingTypedAsksOnce) {
    typeNewOrder();
    typing::fill(form->EditBar, u"1"_s);
    QTest::keyClicks(form->DBEdit2, u"3"_s);  // the quantity typed, the price not reached
    for (const Answer answer : {Answer::No, Answer::Yes}) {
        ScriptedDialogs answers{answer};
        typing::click(form->RzBitBtn3);
        EXPECT_EQ(answers.texts().size(), 1);
        EXPECT_EQ(form->isVisible(), answer == Answer::No);
    }
    EXPECT_EQ(count(u"select count(*) from itpedcompra"_s), 0);
}

// "&Excluir Item" clicked while a new line is being typed drops that line
// only: the line posted before it stays.
TEST_F(OrderScreen, DeletingTheLineBeingTypedLeavesThePostedOne) {
    typeNewOrder();
    typeLineByKeys(u"1"_s, u"2"_s, u"3"_s);
    ASSERT_EQ(count(u"select count(*) from itpedcompra"_s), 1);
    typing::fill(form->EditBar, u"5"_s);
    ASSERT_EQ(lines().state(), Dataset::State::Insert);
    {
        ScriptedDialogs answers{Answer::Yes};
        typing::click(form->RzBitBtn2);
        EXPECT_EQ(answers.texts(), QStringList{u"Deseja excluir o item selecionado?"_s});
    }
    EXPECT_EQ(count(u"select count(*) from itpedcompra where pro_codigo = 1"_s), 1);
    EXPECT_EQ(lines().state(), Dataset::State::Browse);
    EXPECT_EQ(form->lbltot->text(), u"6,00"_s);
}

TEST_F(OrderScreen, F2OpensTheProductRegisterForTheOrder) {
    // The screen is left with its order in entry, its header before its lines.
    exemptFromBooks(Invariant::OrphanRows);

    startOrder();
    StandInScreen product(u"TFrmproduto"_s);
    int tag = 0;
    QString origin;
    product.onShow([&](Form& register_) {
        tag = register_.Tag;
        origin = OrigemChamada;
    });
    form->EditBarKeyDown(Qt::Key_F2);
    EXPECT_EQ(product.timesOpened(), 1);
    EXPECT_EQ(tag, int(TagProduto));
    EXPECT_EQ(origin, u"COMPRAX"_s);
}

TEST_F(OrderScreen, AttendingNeedsAnOrderWithASupplier) {
    ScriptedDialogs answers{Answer::Ok};
    form->RzBitBtn5Click();
    EXPECT_EQ(answers.shown().size(), 1u);
    EXPECT_EQ(count(u"select count(*) from compra"_s), 0);
}

TEST_F(OrderScreen, TheSearchListsAndDeletes) {
    // Orders written by hand, one without lines.
    exemptFromBooks(Invariant::OrphanRows);

    db->execute(
        u"insert into pedcompra (emp_codigo, pco_numero, for_codigo, pco_nome, pco_data) values (1, 3, 7, "
        "'DISTRIBUIDORA', '2026-12-01')"_s);
    db->execute(u"insert into pedcompra (emp_codigo, pco_numero, pco_data) values (1, 4, '2026-12-01')"_s);
    db->execute(u"insert into itpedcompra (emp_codigo, pco_numero, pro_codigo) values (1, 3, 1)"_s);
    FormHandle<Tfrmpesqped> search = openScreen<Tfrmpesqped>();
    ASSERT_TRUE(search);
    EXPECT_EQ(search->qrypedido->recordCount(), 1);
    search->resize(1280, 800);
    saveScreenshot(*search, u"tfrmpesqped"_s);
    ScriptedDialogs answers{Answer::Yes};
    search->BitBtn3Click();
    EXPECT_EQ(count(u"select count(*) from itpedcompra"_s), 0);
    EXPECT_EQ(count(u"select count(*) from pedcompra"_s), 1);
}

TEST_F(OrderScreen, MenuOpensTheScreenAndItFits) {
    startOrder();
    typeLine(u"1"_s, 2, 3);
    form->resize(1280, 800);
    saveScreenshot(*form, u"tfrmpedcompra"_s);
    EXPECT_LE(form->minimumSizeHint().width(), 1280);
    EXPECT_LE(form->minimumSizeHint().height(), 800);
    form.reset();
    StandInScreen standIn(u"Tfrmpedcompra"_s);
    const MenuEntry* entry = menuEntry(u"Pedido de Compra"_s);
    ASSERT_TRUE(entry);
    ScriptedDialogs none;
    openMenuScreen(*entry);
    EXPECT_EQ(standIn.timesOpened(), 1);
}

}  // namespace
