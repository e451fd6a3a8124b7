// What the counters leave after a sale given up ("&Desistir") and after a
// refused reopening, driven as the operator does it and read back from the
// database and the cash closing: a sale given up leaves the screen and is
// never closed, paid or numbered; a refusal leaves nothing behind.

#include "app/datamodule.h"
#include "app/globals.h"
#include "app/testing/standinscreen.h"
#include "finance/cashclosing.h"
#include "platform/clock/shopclock.h"
#include "platform/db/dataset.h"
#include "platform/db/firebirdconnection.h"
#include "platform/db/valueconversion.h"
#include "platform/testing/amounts.h"
#include "platform/text/numberformat.h"
#include "platform/testing/screenshot.h"
#include "platform/testing/scripteddialogs.h"
#include "platform/ui/amountedit.h"
#include "platform/ui/dbedit.h"
#include "platform/ui/dbgrid.h"
#include "sales/counter/frmbalcao5.h"
#include "sales/counter/tests/closedorderrecall.h"
#include "sales/counter/tests/counterfixture.h"
#include "sales/counter/tests/counterscreensteps.h"
#include "sales/counter/tests/weighingfixture.h"
#include "sales/counter/tests/windoweddialogs.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;

// Amounts in the failures as they read.
inline void PrintTo(const Currency& amount, std::ostream* os) { *os << amount.toPlain().toStdString(); }

namespace {

QString refusalOf(int number) {
    return u"O documento %1 foi cancelado em %2 e não pode ser fechado, recebido nem numerado."_s
        .arg(number, 5, 10, QChar(u'0'))
        .arg(shopToday().toString(u"dd/MM/yyyy"_s));
}

// Comandas on account (payment form 5) and JOAO, customer 20, who keeps one.
void addComanda(Connection& db) {
    db.execute(u"insert into formapg (fpg_codigo, fpg_descricao, fpg_credito) values (5, 'COMANDA', 'N')"_s);
    db.execute(u"insert into cliente (cli_codigo, cli_nome, cli_situacao, cli_libera) values (20, 'JOAO', 'N', 0)"_s);
}

// The terminal's second shift of the day, cashier 7's, opened.
void openSecondShift(Connection& db, int terminal) {
    db.execute(u"insert into caixa (cax_data, cax_terminal, cax_turno, cax_codigo, emp_codigo) "
               "values (cast(shop_now() as date), :term, 2, 7, 1)"_s,
               {{u"term"_s, terminal}});
}

// Document `number` given up yesterday with one unit of product 3 at 30,00.
void addGivenUpDocument(Connection& db, int number) {
    const Params key{{u"orc"_s, number}};
    db.execute(
        u"insert into orcamento (emp_codigo, orc_numero, cli_codigo, orc_nome, orc_pedido, orc_formapg, "
        "orc_tipo, orc_data, orc_datacancel) values (1, :orc, 1, 'CONSUMIDOR', 0, 1, 'O', "
        "cast(shop_now() as date) - 1, cast(shop_now() as date) - 1)"_s,
        key);
    db.execute(
        u"insert into itensorca (emp_codigo, orc_numero, pro_codigo, ite_item, ite_quantidade, "
        "ite_unitario, ite_total, orc_pedido) values (1, :orc, 3, 1, 1, 30, 30, 0)"_s,
        key);
}

// A counter as a comanda's round trip drives it: JOAO's code typed and a
// key pressed, one unit of product 3 sold, a key in the code field.
struct ComandaCounter {
    std::function<void(int key, const QString& code)> typedKey;
    std::function<void()> sell;
    std::function<void(int key)> key;
    int recallKey = 0;  // what brings JOAO's tab back
    std::function<QVariant(const QString& sql)> value;  // read from the database
    QWidget* paymentPanel = nullptr;
    QAbstractItemView* items = nullptr;
    std::function<void()> giveUp;  // "&Desistir"
    std::function<Currency()> cashSales;  // the day's sales in the cash closing
    Currency price;  // of the unit sold
    std::function<void(Currency amount)> payInCash;  // F11, DINHEIRO and the amount
    std::function<void(int form)> payRest;  // the rest with `form` in the open panel
    AmountEdit* discount = nullptr;  // the discount on the total in the panel
    std::function<void()> ctrlEnd;  // Ctrl+End in the code field
    std::function<CashClosing(int turn)> closing;  // the day's closing of cashier 7
    std::function<void()> nextShift;  // the terminal's next shift of the day opened
    QList<QWidget*> idleButtons;  // "&Procurar", "&Caixa", "&Sair"
    QList<QLabel*> totals;  // "Total a Pagar", "Total dos Produtos"

    // The customer's code typed, JOAO's unless another is named, and `key`.
    void customerKey(int key, const QString& code = QStringLiteral("20")) const { typedKey(key, code); }
    // A column of the tab's header (the newest document), its rows in a table.
    QVariant tab(const QString& column) const {
        return value(u"select first 1 %1 from orcamento order by orc_numero desc"_s.arg(column));
    }
    int rows(const char* table) const {
        return value(u"select count(*) from %1 where orc_numero = (select max(orc_numero) from orcamento)"_s.arg(
                         QLatin1String(table)))
            .toInt();
    }
};

// F9 closes JOAO's tab under the comanda's form and leaves the screen; the
// tab is neither given up nor cancelled: F6 (F2) with his code brings it
// back with its items, and F9 closes it again, one tab all along, with one
// order number; each closing charges what was added since the last.
void expectComandaRoundTrip(const ComandaCounter& c) {
    c.customerKey(Qt::Key_F2);  // no tab yet: the sale starts one
    const int tab = NumeroOrcamento;
    ASSERT_GT(tab, 0);
    c.sell();
    int pedido = 0;
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        c.key(Qt::Key_F9);
        EXPECT_FALSE(c.paymentPanel->isVisible());
        EXPECT_EQ(DocumentoAberto, 0);
        EXPECT_EQ(NumeroOrcamento, 0);
        EXPECT_TRUE(c.tab(u"orc_datacancel"_s).isNull());
        if (round == 1) pedido = c.tab(u"orc_pedido"_s).toInt();
        EXPECT_GT(pedido, 0);
        EXPECT_EQ(c.tab(u"orc_pedido"_s).toInt(), pedido);
        EXPECT_EQ(c.tab(u"orc_formapg"_s).toInt(), 5);
        EXPECT_EQ(c.tab(u"cli_codigo"_s).toInt(), 20);
        EXPECT_EQ(c.rows("itensorca"), round);
        EXPECT_EQ(c.rows("receber"), round);
        EXPECT_EQ(c.tab(u"(select sum(ctr_debito) from receber) - onf_total"_s).toInt(), 0);

        c.customerKey(c.recallKey);
        EXPECT_EQ(NumeroOrcamento, tab);
        EXPECT_EQ(DocumentoAberto, 1);
        EXPECT_EQ(c.items->model()->rowCount(), round);
        if (round == 1) c.sell();
    }
    EXPECT_EQ(c.tab(u"(select count(*) from orcamento)"_s).toInt(), 1);
}

// JOAO's tab closed with F9, brought back with his code, one more item
// added and given up: the sale stays as it was closed, with its items, order
// number, receivable and stock, and the cash closing counts it once.
void expectRecalledTabGivenUpStaysClosed(const ComandaCounter& c) {
    c.customerKey(Qt::Key_F2);
    const int tab = NumeroOrcamento;
    c.sell();
    c.key(Qt::Key_F9);
    // The tab's order number, cancellation, items, receivables, payment
    // lines and the product's stock.
    const QString closed =
        u"select o.orc_pedido || '/' || coalesce(cast(o.orc_datacancel as varchar(24)), '-') "
        "|| '/' || (select count(*) from itensorca i where i.orc_numero = o.orc_numero) || '/' || "
        "(select count(*) || ':' || coalesce(sum(ctr_debito), 0) from receber r "
        "where r.orc_numero = o.orc_numero) || '/' || "
        "(select count(*) from orcapg p where p.orc_numero = o.orc_numero) || '/' || "
        "(select qtdatual from produtos where pro_codigo = 3) from orcamento o "
        "where o.orc_numero = (select max(orc_numero) from orcamento)"_s;
    const std::string asClosed = c.value(closed).toString().toStdString();
    const Currency sales = c.cashSales();
    ASSERT_GT(c.tab(u"orc_pedido"_s).toInt(), 0);

    c.customerKey(c.recallKey);
    EXPECT_EQ(NumeroOrcamento, tab);
    EXPECT_EQ(c.items->model()->rowCount(), 1);
    EXPECT_EQ(c.value(closed).toString().toStdString(), asClosed);  // nothing undone before it is closed again
    c.sell();  // one more item, then given up after all
    c.giveUp();
    EXPECT_EQ(NumeroOrcamento, 0);
    EXPECT_EQ(c.value(closed).toString().toStdString(), asClosed);
    EXPECT_EQ(c.cashSales(), sales);
}

// The total of `description`'s payment lines in a cash closing (0 when none).
Currency closingLine(const CashClosing& closing, const QString& description) {
    Currency total;
    for (const ClosingFormLine& line : closing.sales)
        if (line.description == description) total += line.total;
    return total;
}

// JOAO's tab paid 10,00 in cash at its closing and the rest on the tab,
// brought back, one more unit added and closed again with F9: the cash
// stays (its payment line and its paid entry), the tab's form takes only the
// rest, the order keeps its number, and the day's closing counts the cash
// once.
void expectCashTakenOnATabStays(const ComandaCounter& c) {
    c.customerKey(Qt::Key_F2);
    const int tab = NumeroOrcamento;
    c.sell();
    c.payInCash(Currency(10));
    c.payRest(5);
    ASSERT_EQ(NumeroOrcamento, 0);
    const int pedido = c.tab(u"orc_pedido"_s).toInt();
    ASSERT_GT(pedido, 0);
    const QString cashEntry =
        u"select list(ctr_lcto || ':' || cast(ctr_credito as numeric(9,2))) from receber "
        "where orc_numero = %1 and ctr_pgto is not null"_s.arg(tab);
    const QVariant paid = c.value(cashEntry);
    ASSERT_FALSE(paid.isNull());

    c.customerKey(c.recallKey);
    ASSERT_EQ(NumeroOrcamento, tab);
    c.sell();
    c.key(Qt::Key_F9);
    EXPECT_EQ(NumeroOrcamento, 0);
    EXPECT_EQ(c.tab(u"orc_pedido"_s).toInt(), pedido);
    EXPECT_EQ(c.value(cashEntry), paid);
    EXPECT_EQ(c.value(u"select count(*) || ':' || cast(sum(opg_real) as numeric(9,2)) from orcapg "
                      "where orc_numero = %1 and fpg_codigo = 1"_s.arg(tab))
                  .toString(),
              u"1:10.00"_s);
    const Currency owed = c.price + c.price - Currency(10);
    EXPECT_EQ(valueconversion::toCurrency(c.value(
                  u"select sum(ctr_debito - coalesce(ctr_credito, 0)) from receber where orc_numero = %1"_s.arg(tab))),
              owed);
    const CashClosing day = c.closing(1);
    EXPECT_EQ(closingLine(day, u"DINHEIRO"_s), Currency(10));
    EXPECT_EQ(closingLine(day, u"COMANDA"_s), owed);
    EXPECT_EQ(day.salesTotal(), c.price + c.price);
}

// JOAO's tab closed in shift 1, brought back in shift 2, one more unit added
// and closed again: shift 1's closing stays as it was counted, shift 2's
// counts the unit added, and the tab keeps its number, shift and day.
void expectTabClosedInALaterShiftLeavesTheFirst(const ComandaCounter& c) {
    c.customerKey(Qt::Key_F2);
    c.sell();
    c.key(Qt::Key_F9);
    const int pedido = c.tab(u"orc_pedido"_s).toInt();
    const Currency first = c.closing(1).salesTotal();
    EXPECT_EQ(first, c.price);
    c.nextShift();
    c.customerKey(c.recallKey);
    c.sell();
    c.key(Qt::Key_F9);
    EXPECT_EQ(c.closing(1).salesTotal(), first);
    EXPECT_EQ(closingLine(c.closing(1), u"COMANDA"_s), c.price);
    EXPECT_EQ(c.closing(2).salesTotal(), c.price);
    EXPECT_EQ(c.tab(u"orc_pedido || '/' || cax_turno"_s).toString(), u"%1/1"_s.arg(pedido));
}

// JOAO's tab closed with 5,00 off its total, brought back, one more unit
// added and closed again with F9: the discount stays as it was given, and he
// owes both units less it, not the discount again.
void expectTabClosedWithADiscountKeepsIt(const ComandaCounter& c) {
    c.customerKey(Qt::Key_F2);
    c.sell();
    c.key(Qt::Key_F11);
    ASSERT_TRUE(c.discount->isEnabled());
    c.discount->setFocus();
    c.discount->setValue(Currency(5));
    c.payRest(5);
    ASSERT_EQ(NumeroOrcamento, 0);
    const QString owed = u"select sum(ctr_debito - coalesce(ctr_credito, 0)) from receber"_s;
    EXPECT_EQ(valueconversion::toCurrency(c.value(owed)), c.price - Currency(5));
    c.customerKey(c.recallKey);
    c.sell();
    c.key(Qt::Key_F9);
    EXPECT_EQ(NumeroOrcamento, 0);
    EXPECT_EQ(valueconversion::toCurrency(c.value(owed)), c.price + c.price - Currency(5));
    EXPECT_EQ(valueconversion::toCurrency(c.tab(u"orc_desconto"_s)), Currency(5));
    EXPECT_EQ(valueconversion::toCurrency(c.tab(u"onf_total"_s)), c.price + c.price - Currency(5));
}

// JOAO's tab closed yesterday, brought back and closed again today: it keeps
// its day, and the closing asks nothing about it.
void expectTabClosedYesterdayKeepsItsDay(const ComandaCounter& c) {
    c.customerKey(Qt::Key_F2);
    c.sell();
    c.key(Qt::Key_F9);
    c.value(u"update orcamento set orc_data = cast(shop_now() as date) - 1, cax_data = cast(shop_now() as date) - 1 "
            "where orc_numero = (select max(orc_numero) from orcamento) returning orc_numero"_s);
    c.customerKey(c.recallKey);
    c.sell();
    c.key(Qt::Key_F9);  // any question fails the test
    EXPECT_EQ(DocumentoAberto, 0);
    EXPECT_EQ(c.tab(u"orc_data"_s).toDate(), shopToday().addDays(-1));
    EXPECT_EQ(c.rows("itensorca"), 2);
}

// JOAO's tab started and left open (the screen closed without F9), then
// brought back by a counter opened afresh and one more unit added: giving
// that up ("&Desistir", or Ctrl+End) leaves the tab as it was brought back,
// open with its one unit, and the screen with no document, its buttons and
// totals back as for a new sale.
int startTabAndLeaveIt(const ComandaCounter& c) {
    c.customerKey(Qt::Key_F2);
    c.sell();
    return NumeroOrcamento;
}
void expectRecalledOpenTabGivenUpStaysAsBroughtBack(const ComandaCounter& c, int tab,
                                                    const std::function<void()>& giveUp) {
    c.customerKey(c.recallKey);
    ASSERT_EQ(NumeroOrcamento, tab);
    ASSERT_EQ(c.items->model()->rowCount(), 1);
    c.sell();
    giveUp();
    EXPECT_EQ(DocumentoAberto, 0);
    EXPECT_EQ(c.value(u"select coalesce(cast(orc_datacancel as varchar(24)), '-') || '/' || orc_pedido || '/' || "
                      "(select count(*) from itensorca i where i.orc_numero = o.orc_numero) "
                      "from orcamento o where orc_numero = %1"_s.arg(tab))
                  .toString(),
              u"-/0/1"_s);
    for (QWidget* button : c.idleButtons) EXPECT_TRUE(button->isEnabled()) << button->objectName().toStdString();
    for (QLabel* total : c.totals) EXPECT_EQ(total->text().trimmed(), u"0,00"_s) << total->objectName().toStdString();
    c.customerKey(c.recallKey);  // still JOAO's open tab
    EXPECT_EQ(NumeroOrcamento, tab);
    EXPECT_EQ(c.items->model()->rowCount(), 1);
}

// JOAO's tab closed, brought back by his code and given up with Ctrl+End:
// the next sale, started by an item, is the walk-in customer's.
void expectCtrlEndLeavesTheWalkInCustomer(const ComandaCounter& c) {
    c.customerKey(Qt::Key_F2);
    c.sell();
    c.key(Qt::Key_F9);
    c.customerKey(c.recallKey);
    ASSERT_EQ(DocumentoAberto, 1);
    c.ctrlEnd();
    EXPECT_EQ(DocumentoAberto, 0);
    c.sell();
    EXPECT_EQ(c.tab(u"cli_codigo"_s).toInt(), 1);
    EXPECT_EQ(c.tab(u"coalesce(orc_comanda, 'N')"_s).toString(), u"N"_s);
}

// Documents of the comanda's payment form that no counter kept as a tab (an
// order of the reseller screen, a service order's sale with money received)
// are not brought back: F2 finds JOAO's own tab, and MARIA, who has none,
// gets a new one.
void expectOnlyTabsAreRecalled(const ComandaCounter& c, Connection& db) {
    c.customerKey(Qt::Key_F2);
    const int tab = NumeroOrcamento;
    c.sell();
    c.key(Qt::Key_F9);
    db.execute(u"insert into cliente (cli_codigo, cli_nome, cli_situacao, cli_libera) values (21, 'MARIA', 'N', 0)"_s);
    for (const auto& [number, customer] : {std::pair{900, 20}, std::pair{901, 21}}) {
        const Params key{{u"orc"_s, number}, {u"cli"_s, customer}};
        db.execute(
            u"insert into orcamento (emp_codigo, orc_numero, cli_codigo, orc_nome, orc_pedido, orc_formapg, "
            "orc_tipo, orc_data, onf_total) values (1, :orc, :cli, 'OUTRA TELA', :orc, 5, 'O', cast(shop_now() as date), 40)"_s,
            key);
        db.execute(
            u"insert into itensorca (emp_codigo, orc_numero, pro_codigo, ite_item, ite_quantidade, ite_unitario, "
            "ite_total, orc_pedido) values (1, :orc, 3, 1, 2, 20, 40, :orc)"_s,
            key);
    }
    db.execute(
        u"insert into receber (emp_codigo, ctr_lcto, cli_codigo, orc_numero, ctr_debito, ctr_credito, ctr_pgto, "
        "ctr_vencto, fpg_codigo) values (1, 901, 21, 901, 40, 10, cast(shop_now() as date), cast(shop_now() as date) + 30, 5)"_s);

    c.customerKey(c.recallKey);
    EXPECT_EQ(NumeroOrcamento, tab);
    EXPECT_EQ(c.items->model()->rowCount(), 1);
    c.giveUp();
    EXPECT_EQ(c.value(u"select orc_pedido from orcamento where orc_numero = 900"_s).toInt(), 900);

    {
        ScriptedDialogs none;  // no refusal: MARIA's new tab starts
        c.customerKey(Qt::Key_F2, u"21"_s);
    }
    EXPECT_EQ(DocumentoAberto, 1);
    EXPECT_EQ(
        c.value(u"select cli_codigo || '/' || orc_comanda from orcamento where orc_numero = %1"_s.arg(NumeroOrcamento))
            .toString(),
        u"21/S"_s);
    EXPECT_EQ(c.value(u"select orc_pedido from orcamento where orc_numero = 901"_s).toInt(), 901);
}

// A tab closed on account for the walk-in customer is refused, told at the
// form and at the amount: it stays open in the payment panel, not given up.
void expectRefusedComandaStaysOpen(const ComandaCounter& c) {
    c.sell();
    const int tab = NumeroOrcamento;
    {
        ScriptedDialogs answers{Answer::Ok, Answer::Ok};
        c.key(Qt::Key_F9);
        EXPECT_EQ(answers.texts().size(), 2);
        for (const QString& text : answers.texts())
            EXPECT_TRUE(text.startsWith(u"Para esta forma de pagamento é necessário informar o cliente!"_s));
    }
    EXPECT_TRUE(c.paymentPanel->isVisible());
    EXPECT_EQ(DocumentoAberto, 1);
    EXPECT_EQ(NumeroOrcamento, tab);
    EXPECT_TRUE(c.tab(u"orc_datacancel"_s).isNull());
    EXPECT_EQ(c.tab(u"orc_pedido"_s).toInt(), 0);
    EXPECT_EQ(c.rows("itensorca"), 1);
}

// A sale to the walk-in customer paid in the panel: "Crediário" (form 2)
// typed and left with Enter, refused for want of a customer; 4,00 taken in
// cash; then "&Desistir" clicked. The refusal is told once, not again as the
// panel goes, and nothing of the payment stays (no payment line, no
// instalment). The next sale, paid 50,00 in cash, closes; the one after it,
// started by the customer's code, shows nothing of it to pay, and F9 opens
// its panel with nothing received and its whole amount to pay.
template <class Counter>
void expectPaymentGivenUpLeavesNothing(Counter& form, QPushButton* giveUp, const std::function<void()>& sell,
                                       Currency price, const std::function<QVariant(const QString&)>& value) {
    sell();
    const int given = NumeroOrcamento;
    form.editbar->setFocus();
    QTest::keyClick(form.editbar, Qt::Key_F9);
    ASSERT_TRUE(form.Panel5->isVisible());
    {
        WindowedDialogs answers{Answer::Ok};
        form.edit3->setFocus();
        form.edit3->selectAll();
        QTest::keyClicks(form.edit3, u"2"_s);
        QTest::keyClick(form.edit3, Qt::Key_Return);
        QApplication::processEvents();
        chooseForm(form, 1);
        receive(form, Currency(4));
        EXPECT_TRUE(form.Panel5->isVisible());
        form.edit3->setFocus();
        form.edit3->selectAll();
        QTest::keyClicks(form.edit3, u"2"_s);
        QTest::mouseClick(giveUp, Qt::LeftButton);
        QApplication::processEvents();
        EXPECT_EQ(answers.texts().size(), 1) << answers.texts().join(u" | "_s).toStdString();
    }
    EXPECT_FALSE(form.Panel5->isVisible());
    for (const char* table : {"orcapg", "pagamento", "receber"})
        EXPECT_EQ(value(u"select count(*) from %1 where orc_numero = %2"_s.arg(QLatin1String(table)).arg(given)).toInt(),
                  0)
            << table;

    sell();
    form.editbar->setFocus();
    QTest::keyClick(form.editbar, Qt::Key_F11);
    chooseForm(form, 1);
    receive(form, Currency(50));
    ASSERT_FALSE(form.Panel5->isVisible());
    // The next sale started by its customer's code shows nothing of the last
    // one to pay.
    form.editbar->setFocus();
    form.editbar->setText(u"20"_s);
    QTest::keyClick(form.editbar, Qt::Key_F2);
    ASSERT_EQ(DocumentoAberto, 1);
    EXPECT_EQ(form.label40->text().trimmed(), u"0,00"_s);
    EXPECT_EQ(form.lbltroco->text().trimmed(), u"0,00"_s);
    sell();
    form.editbar->setFocus();
    QTest::keyClick(form.editbar, Qt::Key_F9);
    ASSERT_TRUE(form.Panel5->isVisible());
    EXPECT_EQ(form.lblrecebido->text().trimmed(), u"0,00"_s);
    EXPECT_EQ(form.StaticText2->text(), u"Restante R$ "_s + formatFloat(u"###,##0.00", price));
    EXPECT_FALSE(form.recebido->value() > price);
}

// The default counter and the pharmacy's, which share its handlers.
struct Variant {
    const char* name;
    bool pharmacy;
    QString browser;
};
const Variant variants[] = {{"default", false, u"Tfrmedorca"_s}, {"pharmacy", true, u"Tfrmedorcafarma"_s}};

class GivenUpSale : public CounterFixture {
protected:
    void SetUp() override {
        CounterFixture::SetUp();
        db->execute(u"insert into cfo (cfo_codigo, cfo_receber, cfo_imposto) values ('5102', 'S', 'S')"_s);
        db->execute(u"update empresa set sonota = 'S' where emp_empresa = 1"_s);  // the pharmacy prints nothing
        for (Dataset* d : {dmvend->tblcfo, dmvend->tblempresa}) d->refresh();
        writeParecf(u"[PARAM]\nSIMOUNAO=3\n"_s);  // nor the default counter
        addProduct({.code = 3, .preco = 30, .qtdatual = 38});
    }
    FormHandle<Tfrmbalcao0> openVariant(const Variant& v) {
        return showCounter<Tfrmbalcao0>(v.pharmacy ? new Tfrmbalcao5 : new Tfrmbalcao0);
    }
    Currency stock() {
        return valueconversion::toCurrency(value(u"select qtdatual from produtos where pro_codigo = 3"_s));
    }
    int rowsOf(int number, const char* table) {
        return count(u"select count(*) from %1 where orc_numero = :orc"_s.arg(QLatin1String(table)),
                     {{u"orc"_s, number}});
    }
    QVariant header(int number, const QString& column) {
        return value(u"select %1 from orcamento where orc_numero = :orc"_s.arg(column), {{u"orc"_s, number}});
    }
    // The sales of the day's shift of cashier 7 as "Fechamento do Caixa" counts them.
    Currency cashSales() { return loadCashClosing(*db, shopToday(), 7, 1).salesTotal(); }
    bool startedToday(int number) {
        return count(
                   u"select count(*) from orcamento where orc_numero = :orc and orc_data = cast(shop_now() as date) "
                   "and orc_hora similar to '[0-9]{2}:[0-9]{2}:[0-9]{2}'"_s,
                   {{u"orc"_s, number}}) == 1;
    }
    // F11, DINHEIRO, the amount, and out of the amount as Enter does.
    void payInCash(Tfrmbalcao0& form, Currency amount) {
        press(form, form.editbar, Qt::Key_F11);
        ASSERT_TRUE(form.Panel5->isVisible());
        chooseForm(form, 1);
        receive(form, amount);
    }
    ComandaCounter comanda(Tfrmbalcao0& form);
    // The counter keeping comandas on form 5, JOAO's.
    FormHandle<Tfrmbalcao0> openWithComandas() {
        writeParecf(u"[PARAM]\nSIMOUNAO=3\nCONVENIENCIA=5\n"_s);
        addComanda(*db);
        return openCounter();
    }
};

// Product 3 × 1, "&Desistir", then F11 as the issue did it: the document
// has left the screen, F11 finds nothing to pay, and the sale sold again is
// a new document, paid and counted once.
TEST_F(GivenUpSale, ASaleGivenUpLeavesTheScreenAndIsNeverPaid) {
    for (const Variant& v : variants) {
        SCOPED_TRACE(v.name);
        auto form = openVariant(v);
        StandInScreen browser(v.browser);
        browser.onShow([](Form&) { NumeroOrcamento = 0; });
        const Currency salesBefore = cashSales(), stockBefore = stock();
        scan(*form, u"3"_s);
        ASSERT_EQ(form->dbgitens->model()->rowCount(), 1);
        const int given = NumeroOrcamento;
        QTest::mouseClick(form->btndesistir, Qt::LeftButton);
        saveScreenshot(*form, u"givenup_"_s + QLatin1String(v.name));

        EXPECT_EQ(form->st2->text(), u"00000"_s);
        EXPECT_EQ(form->label40->text().trimmed(), u"0,00"_s);
        EXPECT_EQ(form->lbltotal->text().trimmed(), u"0,00"_s);
        EXPECT_EQ(form->lblitens->text(), u"000"_s);
        EXPECT_EQ(form->dbgitens->model()->rowCount(), 0);
        EXPECT_EQ(NumeroOrcamento, 0);
        EXPECT_EQ(DocumentoAberto, 0);
        EXPECT_EQ(QApplication::focusWidget(), form->editbar);
        // Nothing to pay: F11 goes to the documents, as with no sale.
        press(*form, form->editbar, Qt::Key_F11);
        EXPECT_EQ(browser.timesOpened(), 1);
        EXPECT_FALSE(form->Panel5->isVisible());
        // The default counter keeps it cancelled, dated and timed when it
        // was started; the pharmacy removes it.
        EXPECT_EQ(header(given, u"orc_datacancel"_s).isNull(), v.pharmacy);
        if (!v.pharmacy) EXPECT_TRUE(startedToday(given));
        EXPECT_EQ(header(given, u"coalesce(orc_pedido, 0)"_s).toInt(), 0);
        for (const char* table : {"orcapg", "pagamento", "receber"}) EXPECT_EQ(rowsOf(given, table), 0) << table;
        EXPECT_EQ(stock(), stockBefore);

        // The same product sold again is a new document.
        scan(*form, u"3"_s);
        EXPECT_GT(NumeroOrcamento, given);
        const int sold = NumeroOrcamento;
        payInCash(*form, Currency(30));
        EXPECT_FALSE(form->Panel5->isVisible());
        EXPECT_GT(header(sold, u"orc_pedido"_s).toInt(), 0);
        EXPECT_EQ(header(given, u"coalesce(orc_pedido, 0)"_s).toInt(), 0);
        EXPECT_EQ(rowsOf(given, "orcapg"), 0);
        EXPECT_EQ(stock(), stockBefore - 1);
        EXPECT_EQ(cashSales(), salesBefore + Currency(30));
    }
}

// A document given up and chosen in the documents browser is not brought
// back: its items stay off the screen and F11 has nothing to pay.
TEST_F(GivenUpSale, ADocumentGivenUpIsNotRecalledFromTheBrowser) {
    addGivenUpDocument(*db, 900);
    for (const Variant& v : variants) {
        SCOPED_TRACE(v.name);
        auto form = openVariant(v);
        StandInScreen browser(v.browser);
        browser.onShow([](Form&) {
            NumeroOrcamento = 900;
            EmpresaOrcamento = 1;
        });
        QTest::mouseClick(form->btnprocurar, Qt::LeftButton);
        press(*form, form->editbar, Qt::Key_F11);
        EXPECT_EQ(browser.timesOpened(), 2);
        EXPECT_EQ(form->dbgitens->model()->rowCount(), 0);
        EXPECT_EQ(NumeroOrcamento, 0);
        EXPECT_EQ(DocumentoAberto, 0);
        EXPECT_FALSE(form->Panel5->isVisible());
        EXPECT_EQ(header(900, u"orc_pedido"_s).toInt(), 0);
        EXPECT_EQ(rowsOf(900, "orcapg"), 0);
    }
}

// Ctrl+End removes the sale being entered, and it leaves the screen too.
TEST_F(GivenUpSale, CtrlEndLeavesTheScreenToo) {
    for (const Variant& v : variants) {
        SCOPED_TRACE(v.name);
        auto form = openVariant(v);
        scan(*form, u"3"_s);
        const int removed = NumeroOrcamento;
        press(*form, form->editbar, Qt::Key_End, Qt::ControlModifier);
        EXPECT_EQ(form->st2->text(), u"00000"_s);
        EXPECT_EQ(form->label40->text().trimmed(), u"0,00"_s);
        EXPECT_EQ(form->dbgitens->model()->rowCount(), 0);
        EXPECT_EQ(NumeroOrcamento, 0);
        EXPECT_EQ(count(u"select count(*) from orcamento where orc_numero = :orc"_s, {{u"orc"_s, removed}}), 0);
    }
}

// Another terminal cancels the document while it is being paid: the closing
// refuses it, naming it, and nothing of it is numbered, received or moved.
TEST_F(GivenUpSale, ADocumentCancelledMeanwhileIsNotClosed) {
    for (const Variant& v : variants) {
        SCOPED_TRACE(v.name);
        auto form = openVariant(v);
        const Currency salesBefore = cashSales(), stockBefore = stock();
        scan(*form, u"3"_s);
        const int number = NumeroOrcamento;
        press(*form, form->editbar, Qt::Key_F11);
        chooseForm(*form, 1);
        db->execute(u"update orcamento set orc_datacancel = cast(shop_now() as date) where orc_numero = :orc"_s,
                    {{u"orc"_s, number}});
        {
            ScriptedDialogs answers{Answer::Ok};
            receive(*form, Currency(30));
            EXPECT_EQ(answers.texts().join(u" | "_s), refusalOf(number));
        }
        EXPECT_EQ(header(number, u"orc_pedido"_s).toInt(), 0);
        EXPECT_EQ(rowsOf(number, "receber"), 0);
        EXPECT_EQ(stock(), stockBefore);
        EXPECT_EQ(cashSales(), salesBefore);
        // Given up, the default counter keeps it cancelled, the pharmacy removes it.
        QTest::mouseClick(form->btndesistir, Qt::LeftButton);
        EXPECT_EQ(NumeroOrcamento, 0);
        EXPECT_EQ(count(u"select count(*) from orcamento where orc_numero = :orc and orc_datacancel is not null"_s,
                        {{u"orc"_s, number}}),
                  v.pharmacy ? 0 : 1);
    }
}

// A closed order with an entry the customer paid: every way of reopening it
// is refused naming the entry, with the refusal taking the focus as a real
// message box does, and leaves no document behind nor takes a number.
TEST_F(GivenUpSale, ARefusedReopeningLeavesNothingBehind) {
    // The payment is written by hand, in no shift and past the balance. The closed order moves no stock.
    exemptFromBooks(Invariant::CustomerBalance);
    exemptFromBooks(Invariant::MoneyWithoutShift);
    exemptFromBooks(Invariant::Stock);

    addClosedOrder();
    db->execute(
        u"update or insert into formapg (fpg_codigo, fpg_descricao, fpg_credito) values (2, 'CREDIARIO', 'N') "
        "matching (fpg_codigo)"_s);
    db->execute(
        u"insert into pagamento (emp_numero, orc_numero, pag_ordem, pag_valor, fpg_codigo) "
        "values (1, 700, 1, 20, 2)"_s);
    db->execute(
        u"update receber set fpg_codigo = 2, ctr_titular = '01', ctr_vencto = '2027-01-10', "
        "ctr_credito = 8, ctr_pgto = cast(shop_now() as date) where orc_numero = 700"_s);
    const QString refusal =
        u"Este pedido tem recebimentos que não podem ser apagados:\n"
        "Lcto 1, venc. 10/01/2027, valor 20,00, pago 8,00\n"
        "Estorne esses recebimentos antes de continuar."_s;
    const QString question = u"Deseja realmente estornar este pedido?"_s;
    for (const Variant& v : variants) {
        auto form = openVariant(v);
        StandInScreen browser(v.browser), conditionals(u"Tfrmedorca11"_s);
        for (StandInScreen* picker : {&browser, &conditionals})
            picker->onShow([](Form&) {
                NumeroOrcamento = 700;
                EmpresaOrcamento = 1;
            });
        struct Path {
            const char* name;
            std::function<void()> recall;
            QList<ScriptedAnswer> answers;
            QStringList questions;
        };
        const auto f6 = [&] { typeAndPress(*form, u"700"_s, Qt::Key_F6); };
        const auto search = [&] { QTest::mouseClick(form->btnprocurar, Qt::LeftButton); };
        const auto conditional = [&] { QTest::mouseClick(form->btncondicionais, Qt::LeftButton); };
        std::vector<Path> paths{{"F6", f6, {Answer::Ok}, {}},
                                {"browser, reversal confirmed", search, {Answer::Yes, Answer::Ok}, {question}},
                                {"browser, reversal declined", search, {Answer::No, Answer::Ok}, {question}}};
        if (!v.pharmacy) paths.push_back({"conditionals", conditional, {Answer::No, Answer::Ok}, {question}});
        for (const Path& path : paths) {
            SCOPED_TRACE(std::string(v.name) + ", " + path.name);
            const int documents = count(u"select count(*) from orcamento"_s);
            const int nextNumber = value(u"select gen_id(orcamento_id, 0) from rdb$database"_s).toInt();
            {
                WindowedDialogs answers;
                for (const ScriptedAnswer& answer : path.answers) answers.add(answer);
                path.recall();
                EXPECT_EQ(answers.texts().join(u" | "_s), (path.questions + QStringList{refusal}).join(u" | "_s));
            }
            EXPECT_EQ(count(u"select count(*) from orcamento"_s), documents);
            EXPECT_EQ(value(u"select gen_id(orcamento_id, 0) from rdb$database"_s).toInt(), nextNumber);
            EXPECT_EQ(DocumentoAberto, 0);
            EXPECT_EQ(header(700, u"orc_pedido"_s).toInt(), 55);
            EXPECT_EQ(rowsOf(700, "receber"), 1);
            EXPECT_EQ(rowsOf(700, "itensorca"), 1);
        }
    }
}

// Comanda mode: F2 with the customer's code brings back his open tab, and
// starts a document only for a customer without one; a tab with money
// received on it is no longer open: it stays as it is and a new tab starts.
TEST_F(GivenUpSale, AComandaStartsOneDocumentAndATabWithMoneyReceivedGivesWayToANewOne) {
    // The tab is closed by hand (the sale given up gets an order number): it
    // has no payment lines and moved no stock.
    exemptFromBooks(Invariant::Stock);
    exemptFromBooks(Invariant::SalePayments);

    // The payment is written by hand, in no shift and past the balance.
    exemptFromBooks(Invariant::CustomerBalance);
    exemptFromBooks(Invariant::MoneyWithoutShift);

    auto form = openWithComandas();
    const auto f2 = [&] {
        form->editbar->setText(u"20"_s);
        press(*form, form->editbar, Qt::Key_F2);
    };
    f2();  // no tab yet: the sale starts one
    ASSERT_EQ(DocumentoAberto, 1);
    const int tab = NumeroOrcamento;
    scan(*form, u"3"_s);
    EXPECT_EQ(NumeroOrcamento, tab);
    EXPECT_EQ(count(u"select count(*) from orcamento"_s), 1);
    QTest::mouseClick(form->btndesistir, Qt::LeftButton);

    // The tab closed, and JOAO paid its entry in part.
    db->execute(u"update orcamento set orc_datacancel = null, orc_pedido = 77, orc_formapg = 5, cli_codigo = 20"_s);
    db->execute(
        u"insert into receber (emp_codigo, ctr_lcto, cli_codigo, orc_numero, ctr_debito, ctr_credito, ctr_pgto, "
        "ctr_vencto, fpg_codigo) values (1, 1, 20, :orc, 30, 5, cast(shop_now() as date), cast(shop_now() as date) + 30, 5)"_s,
        {{u"orc"_s, tab}});
    {
        WindowedDialogs none;
        f2();
    }
    EXPECT_EQ(DocumentoAberto, 1);
    EXPECT_GT(NumeroOrcamento, tab);
    EXPECT_EQ(header(NumeroOrcamento, u"cli_codigo || '/' || orc_comanda"_s).toString(), u"20/S"_s);
    EXPECT_EQ(header(tab, u"orc_pedido"_s).toInt(), 77);
    EXPECT_EQ(rowsOf(tab, "receber"), 1);
    EXPECT_EQ(rowsOf(tab, "itensorca"), 1);
}

// A recalled order whose closing is refused, then "&Desistir", which takes
// no focus: the focus leaves the amount only as the panel hides, and that
// records nothing, on screen or stored; the order stays as it was closed.
TEST_F(GivenUpSale, ARefusedClosingGivenUpLeavesNoPaymentBehind) {
    // The closed order is written by hand, moving no stock.
    exemptFromBooks(Invariant::Stock);

    addClosedOrder();
    db->execute(u"update orcamento set orc_data = cast(shop_now() as date) where orc_numero = 700"_s);
    refuseStockChanges();
    auto form = openCounter();
    recallClosedOrder(*form, 700);
    ASSERT_EQ(NumeroOrcamento, 700);
    press(*form, form->editbar, Qt::Key_F11);
    chooseForm(*form, 1);
    {
        ScriptedDialogs answers{Answer::Ok};
        receive(*form, Currency(20));
        EXPECT_TRUE(answers.texts().join(u" | "_s).startsWith(u"A venda não foi gravada"_s))
            << answers.texts().join(u" | "_s).toStdString();
    }
    ASSERT_EQ(QApplication::focusWidget(), form->recebido);
    QTest::mouseClick(form->btndesistir, Qt::LeftButton);
    EXPECT_FALSE(form->Panel5->isVisible());
    EXPECT_EQ(form->lblrecebido->text().trimmed(), u"0,00"_s);
    EXPECT_EQ(form->lbltroco->text().trimmed(), u"0,00"_s);
    EXPECT_EQ(count(u"select count(*) from orcapg"_s), 0);
    EXPECT_EQ(header(700, u"orc_pedido"_s).toInt(), 55);
    EXPECT_TRUE(header(700, u"orc_datacancel"_s).isNull());
    EXPECT_EQ(rowsOf(700, "receber"), 1);
}

ComandaCounter GivenUpSale::comanda(Tfrmbalcao0& form) {
    return {[this, &form](int key, const QString& code) {
                form.editbar->setText(code);
                press(form, form.editbar, key);
            },
            [this, &form] { scan(form, u"3"_s); },
            [this, &form](int key) { press(form, form.editbar, key); },
            Qt::Key_F6,
            [this](const QString& sql) { return value(sql); },
            form.Panel5,
            form.dbgitens,
            [&form] { QTest::mouseClick(form.btndesistir, Qt::LeftButton); },
            [this] { return cashSales(); },
            Currency(30),
            [this, &form](Currency amount) { payInCash(form, amount); },
            [&form](int code) {
                chooseForm(form, code);
                receive(form, Currency());
            },
            form.jvdesconto,
            [this, &form] { press(form, form.editbar, Qt::Key_End, Qt::ControlModifier); },
            [this](int turn) { return loadCashClosing(*db, shopToday(), 7, turn); },
            [this] { openSecondShift(*db, 0); },
            {form.btnprocurar, form.BitBtn300, form.btnsair},
            {form.label40, form.lbltotal}};
}

TEST_F(GivenUpSale, AComandaClosedWithF9StaysOpenAndComesBack) {
    auto form = openWithComandas();
    expectComandaRoundTrip(comanda(*form));
    QApplication::processEvents();
    saveScreenshot(*form, u"comanda_recalled_default"_s);
}

TEST_F(GivenUpSale, ARecalledTabGivenUpStaysAsItWasClosed) {
    auto form = openWithComandas();
    expectRecalledTabGivenUpStaysClosed(comanda(*form));
}

TEST_F(GivenUpSale, OnlyTheCustomersTabIsRecalled) {
    // The tabs and their payment are written by hand. They move no stock.
    exemptFromBooks(Invariant::SalePayments);
    exemptFromBooks(Invariant::MoneyWithoutShift);
    exemptFromBooks(Invariant::Stock);

    auto form = openWithComandas();
    expectOnlyTabsAreRecalled(comanda(*form), *db);
}

TEST_F(GivenUpSale, ARefusedComandaClosingLeavesTheTabOpen) {
    auto form = openWithComandas();
    expectRefusedComandaStaysOpen(comanda(*form));
}

TEST_F(GivenUpSale, APaymentGivenUpLeavesNothingAndTheNextPanelStartsAtZero) {
    db->execute(u"update or insert into formapg (fpg_codigo, fpg_descricao, fpg_credito) values (2, 'CREDIARIO', 'N') "
                "matching (fpg_codigo)"_s);
    addComanda(*db);  // JOAO
    auto form = openCounter();
    expectPaymentGivenUpLeavesNothing(
        *form, form->btndesistir, [&] { scan(*form, u"3"_s); }, Currency(30),
        [this](const QString& sql) { return value(sql); });
}

TEST_F(GivenUpSale, CashTakenOnATabStaysWhenItIsClosedAgain) {
    auto form = openWithComandas();
    expectCashTakenOnATabStays(comanda(*form));
}

TEST_F(GivenUpSale, ATabClosedAgainKeepsItsDiscount) {
    auto form = openWithComandas();
    expectTabClosedWithADiscountKeepsIt(comanda(*form));
}

TEST_F(GivenUpSale, ATabClosedAgainKeepsItsDay) {
    auto form = openWithComandas();
    expectTabClosedYesterdayKeepsItsDay(comanda(*form));
}

TEST_F(GivenUpSale, ATabClosedAgainInALaterShiftLeavesTheFirstShiftAsItWas) {
    auto form = openWithComandas();
    expectTabClosedInALaterShiftLeavesTheFirst(comanda(*form));
}

TEST_F(GivenUpSale, CtrlEndOnARecalledTabLeavesTheWalkInCustomer) {
    auto form = openWithComandas();
    expectCtrlEndLeavesTheWalkInCustomer(comanda(*form));
}

// With tabs on, a sale closed in cash and chosen in the documents browser is
// recalled by its number, not taken for the tab of a customer typed in the
// empty code box; given up, it stays as it was closed.
TEST_F(GivenUpSale, WithTabsOnTheBrowserRecallsASaleByItsNumber) {
    writeParecf(u"[PARAM]\nSIMOUNAO=3\nCONVENIENCIA=5\n"_s);
    addComanda(*db);
    for (const Variant& v : variants) {
        SCOPED_TRACE(v.name);
        auto form = openVariant(v);
        scan(*form, u"3"_s);
        const int number = NumeroOrcamento;
        payInCash(*form, Currency(30));
        const int pedido = header(number, u"orc_pedido"_s).toInt();
        ASSERT_GT(pedido, 0);
        StandInScreen browser(v.browser);
        browser.onShow([number](Form&) {
            NumeroOrcamento = number;
            EmpresaOrcamento = 1;
        });
        {
            WindowedDialogs answers{Answer::Yes};
            QTest::mouseClick(form->btnprocurar, Qt::LeftButton);
            EXPECT_EQ(answers.texts(), QStringList{u"Deseja realmente estornar este pedido?"_s});
        }
        EXPECT_EQ(NumeroOrcamento, number);
        EXPECT_EQ(DocumentoAberto, 1);
        EXPECT_EQ(form->dbgitens->model()->rowCount(), 1);
        QTest::mouseClick(form->btndesistir, Qt::LeftButton);
        EXPECT_EQ(header(number, u"orc_pedido"_s).toInt(), pedido);
        EXPECT_EQ(rowsOf(number, "itensorca"), 1);
    }
}

TEST_F(GivenUpSale, ARecalledOpenTabGivenUpStaysAsItWasBroughtBack) {
    for (const bool byKey : {false, true}) {
        SCOPED_TRACE(byKey ? "Ctrl+End" : "Desistir");
        db->execute(u"delete from itensorca"_s);
        db->execute(u"delete from orcamento"_s);
        auto first = byKey ? openCounter() : openWithComandas();
        const int tab = startTabAndLeaveIt(comanda(*first));
        first->close();
        auto form = openCounter();
        const ComandaCounter c = comanda(*form);
        expectRecalledOpenTabGivenUpStaysAsBroughtBack(c, tab, byKey ? c.ctrlEnd : c.giveUp);
    }
}

// The weighing counter, the same way.
class WeighingGivenUp : public WeighingCounter {
protected:
    void SetUp() override {
        WeighingCounter::SetUp();
        db->execute(u"update cfo set cfo_receber = 'S' where cfo_codigo = '5102'"_s);
        dmvend->tblcfo->refresh();
        writeParecf(u"SIMOUNAO=3\n"_s);
        addProduct(3, {{u"PRECO"_s, currencyValue(20)}, {u"QTDATUAL"_s, currencyValue(53)}});
    }
    FormHandle<Tfrmbalcao8> open() {
        auto form = openCounter();
        form->editbar->setFocus();
        return form;
    }
    void sell(Tfrmbalcao8& form) {
        enterItem(form, u"3"_s);
        type(form.dbeqtd, u"1"_s, form.dbetot);
        form.editbar->setFocus();
    }
    void payInCash(Tfrmbalcao8& form, Currency amount) {
        form.editbar->setFocus();
        QTest::keyClick(form.editbar, Qt::Key_F11);
        ASSERT_TRUE(form.Panel5->isVisible());
        chooseForm(form, 1);
        receive(form, amount);
    }
    Currency stock() {
        return valueconversion::toCurrency(value(u"select qtdatual from produtos where pro_codigo = 3"_s));
    }
    QVariant header(int number, const QString& column) {
        return value(u"select %1 from orcamento where orc_numero = :orc"_s.arg(column), {{u"orc"_s, number}});
    }
    int rowsOf(int number, const char* table) {
        return value(u"select count(*) from %1 where orc_numero = :orc"_s.arg(QLatin1String(table)),
                     {{u"orc"_s, number}})
            .toInt();
    }
    Currency cashSales() { return loadCashClosing(*db, shopToday(), 7, 1).salesTotal(); }
    ComandaCounter comanda(Tfrmbalcao8& form);
    FormHandle<Tfrmbalcao8> openWithComandas() {
        writeParecf(u"SIMOUNAO=3\nCONVENIENCIA=5\n"_s);
        addComanda(*db);
        return open();
    }
};

TEST_F(WeighingGivenUp, ASaleGivenUpLeavesTheScreenAndIsNeverPaid) {
    auto form = open();
    StandInScreen browser(u"Tfrmedorca"_s);
    browser.onShow([](Form&) { NumeroOrcamento = 0; });
    sell(*form);
    ASSERT_EQ(form->dbgitens->model()->rowCount(), 1);
    const int given = NumeroOrcamento;
    QTest::mouseClick(form->BitBtn2, Qt::LeftButton);
    saveScreenshot(*form, u"givenup_weighing"_s);

    EXPECT_EQ(form->st->text(), u"00000"_s);
    EXPECT_EQ(form->label40->text().trimmed(), u"0,00"_s);
    EXPECT_EQ(form->lblitens->text(), u"000"_s);
    EXPECT_EQ(form->dbgitens->model()->rowCount(), 0);
    EXPECT_EQ(NumeroOrcamento, 0);
    EXPECT_EQ(QApplication::focusWidget(), form->editbar);
    QTest::keyClick(form->editbar, Qt::Key_F11);
    activateCounter(*form);  // back from the browser
    EXPECT_EQ(browser.timesOpened(), 1);
    EXPECT_FALSE(form->Panel5->isVisible());
    EXPECT_FALSE(header(given, u"orc_datacancel"_s).isNull());
    EXPECT_EQ(value(u"select count(*) from orcamento where orc_numero = :orc and orc_data = cast(shop_now() as date) "
                    "and orc_hora similar to '[0-9]{2}:[0-9]{2}:[0-9]{2}'"_s,
                    {{u"orc"_s, given}})
                  .toInt(),
              1);  // dated and timed when it was started
    EXPECT_EQ(header(given, u"orc_pedido"_s).toInt(), 0);
    for (const char* table : {"orcapg", "pagamento", "receber"}) EXPECT_EQ(rowsOf(given, table), 0) << table;
    EXPECT_EQ(stock(), Currency(53));

    sell(*form);
    const int sold = NumeroOrcamento;
    EXPECT_GT(sold, given);
    payInCash(*form, Currency(20));
    EXPECT_FALSE(form->Panel5->isVisible());
    EXPECT_GT(header(sold, u"orc_pedido"_s).toInt(), 0);
    EXPECT_EQ(header(given, u"orc_pedido"_s).toInt(), 0);
    EXPECT_EQ(stock(), Currency(52));
    EXPECT_EQ(cashSales(), Currency(20));
}

TEST_F(WeighingGivenUp, ADocumentCancelledMeanwhileIsNotClosed) {
    auto form = open();
    sell(*form);
    const int number = NumeroOrcamento;
    QTest::keyClick(form->editbar, Qt::Key_F11);
    chooseForm(*form, 1);
    db->execute(u"update orcamento set orc_datacancel = cast(shop_now() as date) where orc_numero = :orc"_s, {{u"orc"_s, number}});
    {
        ScriptedDialogs answers{Answer::Ok};
        receive(*form, Currency(20));
        EXPECT_EQ(answers.texts().join(u" | "_s), refusalOf(number));
    }
    EXPECT_EQ(header(number, u"orc_pedido"_s).toInt(), 0);
    for (const char* table : {"orcapg", "receber"}) EXPECT_EQ(rowsOf(number, table), 0) << table;
    EXPECT_EQ(stock(), Currency(53));
    EXPECT_EQ(cashSales(), Currency());
    // The amount typed again, then "&Desistir", which takes no focus: the
    // panel hiding takes it out of the amount, and nothing is received.
    form->recebido->setFocus();
    form->recebido->setValue(Currency(20));
    QTest::mouseClick(form->BitBtn2, Qt::LeftButton);
    EXPECT_FALSE(form->Panel5->isVisible());
    EXPECT_EQ(form->lblrecebido->text().trimmed(), u"0,00"_s);
    EXPECT_EQ(form->lbltroco->text().trimmed(), u"0,00"_s);
    EXPECT_EQ(value(u"select count(*) from orcapg"_s).toInt(), 0);
    EXPECT_EQ(cashSales(), Currency());
}

TEST_F(WeighingGivenUp, ADocumentGivenUpIsNotRecalledFromTheBrowser) {
    addGivenUpDocument(*db, 900);
    auto form = open();
    StandInScreen browser(u"Tfrmedorca"_s);
    browser.onShow([](Form&) {
        NumeroOrcamento = 900;
        EmpresaOrcamento = 1;
    });
    QTest::mouseClick(form->btnprocurar, Qt::LeftButton);
    activateCounter(*form);
    QTest::keyClick(form->editbar, Qt::Key_F11);
    activateCounter(*form);
    EXPECT_EQ(browser.timesOpened(), 2);
    EXPECT_EQ(form->dbgitens->model()->rowCount(), 0);
    EXPECT_EQ(NumeroOrcamento, 0);
    EXPECT_EQ(DocumentoAberto, 0);
    EXPECT_FALSE(form->Panel5->isVisible());
    EXPECT_EQ(header(900, u"orc_pedido"_s).toInt(), 0);
    EXPECT_EQ(rowsOf(900, "orcapg"), 0);
}

// The weighing counter's recall of a closed order with money received on
// it through the browser: refused naming the entry, with nothing left
// behind. As a comanda's tab it is no longer open: the customer's code
// starts a new tab and leaves it as it is.
TEST_F(WeighingGivenUp, ARefusedReopeningLeavesNothingBehind) {
    // The payment is written by hand, in no shift and past the balance.
    exemptFromBooks(Invariant::CustomerBalance);
    exemptFromBooks(Invariant::MoneyWithoutShift);

    auto form = openWithComandas();
    const auto f2 = [&] {
        form->editbar->setFocus();
        form->editbar->setText(u"20"_s);
        QTest::keyClick(form->editbar, Qt::Key_F2);
    };
    f2();  // no tab yet: the sale starts one
    sell(*form);
    const int tab = NumeroOrcamento;
    QTest::keyClick(form->editbar, Qt::Key_F9);  // closed under the comanda's form, on account
    ASSERT_GT(header(tab, u"orc_pedido"_s).toInt(), 0);
    EXPECT_EQ(value(u"select count(*) from orcamento"_s).toInt(), 1);
    db->execute(u"update receber set ctr_credito = 5, ctr_pgto = cast(shop_now() as date) where orc_numero = :orc"_s,
                {{u"orc"_s, tab}});
    const int pedido = header(tab, u"orc_pedido"_s).toInt();

    StandInScreen browser(u"Tfrmedorca"_s);
    browser.onShow([tab](Form&) {
        NumeroOrcamento = tab;
        EmpresaOrcamento = 1;
    });
    struct Path {
        const char* name;
        std::function<void()> recall;
        QList<ScriptedAnswer> answers;
    };
    const auto search = [&] {
        QTest::mouseClick(form->btnprocurar, Qt::LeftButton);
        activateCounter(*form);
    };
    const Path paths[] = {{"browser, reversal confirmed", search, {Answer::Yes, Answer::Ok}},
                          {"browser, reversal declined", search, {Answer::No}}};
    for (const Path& path : paths) {
        SCOPED_TRACE(path.name);
        const int nextNumber = value(u"select gen_id(orcamento_id, 0) from rdb$database"_s).toInt();
        {
            WindowedDialogs answers;
            for (const ScriptedAnswer& answer : path.answers) answers.add(answer);
            path.recall();
        }
        EXPECT_EQ(DocumentoAberto, 0);
        EXPECT_EQ(value(u"select count(*) from orcamento"_s).toInt(), 1);
        EXPECT_EQ(value(u"select gen_id(orcamento_id, 0) from rdb$database"_s).toInt(), nextNumber);
        EXPECT_EQ(header(tab, u"orc_pedido"_s).toInt(), pedido);
        EXPECT_EQ(rowsOf(tab, "receber"), 1);
        EXPECT_EQ(stock(), Currency(52));
    }
    {
        WindowedDialogs none;
        f2();
    }
    EXPECT_EQ(DocumentoAberto, 1);
    EXPECT_GT(NumeroOrcamento, tab);
    EXPECT_EQ(header(NumeroOrcamento, u"cli_codigo || '/' || orc_comanda"_s).toString(), u"20/S"_s);
    EXPECT_EQ(header(tab, u"orc_pedido"_s).toInt(), pedido);
    EXPECT_EQ(rowsOf(tab, "receber"), 1);
    EXPECT_EQ(stock(), Currency(52));
}

ComandaCounter WeighingGivenUp::comanda(Tfrmbalcao8& form) {
    const auto key = [&form](int pressed) {
        form.editbar->setFocus();
        QTest::keyClick(form.editbar, Qt::Key(pressed));
    };
    return {[&form, key](int pressed, const QString& code) {
                form.editbar->setText(code);
                key(pressed);
            },
            [this, &form] { sell(form); },
            key,
            Qt::Key_F2,
            [this](const QString& sql) { return value(sql); },
            form.Panel5,
            form.dbgitens,
            [&form] { QTest::mouseClick(form.BitBtn2, Qt::LeftButton); },
            [this] { return cashSales(); },
            Currency(20),
            [this, &form](Currency amount) { payInCash(form, amount); },
            [&form](int code) {
                chooseForm(form, code);
                receive(form, Currency());
            },
            form.jvdesconto,
            [&form] {
                form.editbar->setFocus();
                QTest::keyClick(form.editbar, Qt::Key_End, Qt::ControlModifier);
            },
            [this](int turn) { return loadCashClosing(*db, shopToday(), 7, turn); },
            [this] { openSecondShift(*db, 3); },
            {form.btnprocurar, form.BitBtn1, form.btnsair},
            {form.label40, form.lbltotal}};
}

TEST_F(WeighingGivenUp, AComandaClosedWithF9StaysOpenAndComesBack) {
    auto form = openWithComandas();
    expectComandaRoundTrip(comanda(*form));
}

TEST_F(WeighingGivenUp, ARecalledTabGivenUpStaysAsItWasClosed) {
    auto form = openWithComandas();
    expectRecalledTabGivenUpStaysClosed(comanda(*form));
}

TEST_F(WeighingGivenUp, OnlyTheCustomersTabIsRecalled) {
    // The tabs and their payment are written by hand. They move no stock.
    exemptFromBooks(Invariant::SalePayments);
    exemptFromBooks(Invariant::MoneyWithoutShift);
    exemptFromBooks(Invariant::Stock);

    auto form = openWithComandas();
    expectOnlyTabsAreRecalled(comanda(*form), *db);
}

TEST_F(WeighingGivenUp, ARefusedComandaClosingLeavesTheTabOpen) {
    auto form = openWithComandas();
    expectRefusedComandaStaysOpen(comanda(*form));
}

TEST_F(WeighingGivenUp, APaymentGivenUpLeavesNothingAndTheNextPanelStartsAtZero) {
    db->execute(u"update or insert into formapg (fpg_codigo, fpg_descricao, fpg_credito) values (2, 'CREDIARIO', 'N') "
                "matching (fpg_codigo)"_s);
    addComanda(*db);  // JOAO
    auto form = open();
    expectPaymentGivenUpLeavesNothing(
        *form, form->BitBtn2, [&] { sell(*form); }, Currency(20), [this](const QString& sql) { return value(sql); });
}

TEST_F(WeighingGivenUp, CashTakenOnATabStaysWhenItIsClosedAgain) {
    auto form = openWithComandas();
    expectCashTakenOnATabStays(comanda(*form));
}

TEST_F(WeighingGivenUp, ATabClosedAgainKeepsItsDiscount) {
    auto form = openWithComandas();
    expectTabClosedWithADiscountKeepsIt(comanda(*form));
}

TEST_F(WeighingGivenUp, ATabClosedAgainKeepsItsDay) {
    auto form = openWithComandas();
    expectTabClosedYesterdayKeepsItsDay(comanda(*form));
}

TEST_F(WeighingGivenUp, ATabClosedAgainInALaterShiftLeavesTheFirstShiftAsItWas) {
    auto form = openWithComandas();
    expectTabClosedInALaterShiftLeavesTheFirst(comanda(*form));
}

TEST_F(WeighingGivenUp, CtrlEndOnARecalledTabLeavesTheWalkInCustomer) {
    auto form = openWithComandas();
    expectCtrlEndLeavesTheWalkInCustomer(comanda(*form));
}

TEST_F(WeighingGivenUp, WithTabsOnTheBrowserRecallsASaleByItsNumber) {
    auto form = openWithComandas();
    sell(*form);
    const int number = NumeroOrcamento;
    payInCash(*form, Currency(20));
    const int pedido = header(number, u"orc_pedido"_s).toInt();
    ASSERT_GT(pedido, 0);
    StandInScreen browser(u"Tfrmedorca"_s);
    browser.onShow([number](Form&) {
        NumeroOrcamento = number;
        EmpresaOrcamento = 1;
    });
    {
        WindowedDialogs answers{Answer::Yes};
        QTest::mouseClick(form->btnprocurar, Qt::LeftButton);
        activateCounter(*form);
        EXPECT_EQ(answers.texts(), QStringList{u"Deseja realmente estornar este pedido?"_s});
    }
    EXPECT_EQ(NumeroOrcamento, number);
    EXPECT_EQ(DocumentoAberto, 1);
    EXPECT_EQ(form->dbgitens->model()->rowCount(), 1);
    QTest::mouseClick(form->BitBtn2, Qt::LeftButton);
    EXPECT_EQ(header(number, u"orc_pedido"_s).toInt(), pedido);
    EXPECT_EQ(rowsOf(number, "itensorca"), 1);
}

TEST_F(WeighingGivenUp, ARecalledOpenTabGivenUpStaysAsItWasBroughtBack) {
    for (const bool byKey : {false, true}) {
        SCOPED_TRACE(byKey ? "Ctrl+End" : "Desistir");
        db->execute(u"delete from itensorca"_s);
        db->execute(u"delete from orcamento"_s);
        auto first = byKey ? open() : openWithComandas();
        const int tab = startTabAndLeaveIt(comanda(*first));
        first->close();
        auto form = open();
        const ComandaCounter c = comanda(*form);
        expectRecalledOpenTabGivenUpStaysAsBroughtBack(c, tab, byKey ? c.ctrlEnd : c.giveUp);
    }
}

}  // namespace
