// A conditional sale's whole life at the default counter, as a clothes shop
// lends goods on approval: taken under the form "CONDICIONAL" ("Sem Caixa"),
// brought back in part or whole in "Condicionais", what the customer kept
// sold in cash or on account, or the sale given up. The database and the
// cash closing are read after every step.

#include "app/datamodule.h"
#include "app/globals.h"
#include "finance/cashclosing.h"
#include "platform/clock/shopclock.h"
#include "platform/db/dataset.h"
#include "platform/db/firebirdconnection.h"
#include "platform/db/valueconversion.h"
#include "platform/testing/scripteddialogs.h"
#include "platform/testing/scriptedmodals.h"
#include "platform/ui/amountedit.h"
#include "platform/ui/dbgrid.h"
#include "sales/orders/frmedorca11.h"
#include "sales/orders/registration.h"
#include "sales/counter/tests/counterfixture.h"
#include "sales/counter/tests/counterscreensteps.h"
#include "sales/counter/tests/documentrows.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

constexpr int Cash = 1, OnAccount = 3, Conditional = 9;
constexpr int Shirt = 41, Trousers = 42, Blouse = 43;  // 100,00, 80,00 and 60,00

class ConditionalSale : public CounterFixture {
protected:
    void SetUp() override {
        CounterFixture::SetUp();
        registerSalesOrders();
        db->execute(u"insert into cfo (cfo_codigo, cfo_receber, cfo_imposto) values ('5102', 'S', 'S')"_s);
        dmvend->tblcfo->refresh();
        db->execute(
            u"insert into formapg (fpg_codigo, fpg_descricao, fpg_credito, fpg_parcelas, fpg_dia) "
            "values (3, 'CREDIARIO', 'N', 3, 30)"_s);
        db->execute(
            u"insert into formapg (fpg_codigo, fpg_descricao, fpg_credito, con_codigo) "
            "values (9, 'CONDICIONAL', 'C', 1)"_s);
        dmvend->tblformas->refresh();
        db->execute(
            u"insert into cliente (cli_codigo, cli_nome, cli_situacao, cli_libera) values (20, 'JOAO', 'N', 0)"_s);
        addProduct({.code = Shirt, .description = u"CAMISA"_s, .preco = 100, .qtdatual = 10});
        addProduct({.code = Trousers, .description = u"CALCA"_s, .preco = 80, .qtdatual = 10});
        addProduct({.code = Blouse, .description = u"BLUSA"_s, .preco = 60, .qtdatual = 10});
        form = openCounter();
    }

    // JOAO takes the three pieces on approval: F9, his code, "CONDICIONAL",
    // Enter through "Recebido", no print.
    int takeConditional() {
        for (const int code : {Shirt, Trousers, Blouse}) scan(*form, QString::number(code));
        press(*form, form->editbar, Qt::Key_F9);
        chooseCustomer(*form, u"20"_s);
        chooseForm(*form, Conditional);
        ScriptedDialogs answers{Answer::No};
        receive(*form, Currency());
        EXPECT_EQ(answers.texts(), QStringList{u"Deseja imprimir o pedido?"_s});
        return value(u"select max(orc_numero) from orcamento"_s).toInt();
    }

    // "Condicionais": the codes of the pieces brought back typed and their
    // lines deleted, then the document taken to the counter ("Aceitar", the
    // reversal confirmed) or the browser left ("Sair").
    void bringBack(const QList<int>& codes, bool accept) {
        ScriptedModals modals{modalStep<Tfrmedorca11>([&](Tfrmedorca11& browser) {
            browser.activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(&browser));
            for (const int code : codes) {
                browser.Edit2->setFocus();
                QTest::keyClicks(browser.Edit2, QString::number(code));
                QTest::keyClick(browser.Edit2, Qt::Key_Return);
            }
            if (!codes.isEmpty()) QTest::mouseClick(browser.btnexcluir, Qt::LeftButton);
            QTest::mouseClick(accept ? browser.btnaceitar : browser.btnsair, Qt::LeftButton);
        })};
        QList<ScriptedAnswer> answers;
        QStringList questions;
        if (!codes.isEmpty()) {
            answers << Answer::Yes;
            questions << u"Deseja excluir os itens selecionados?"_s;
        }
        if (accept) {
            answers << Answer::Yes;
            questions << u"Deseja realmente estornar este pedido?"_s;
        }
        ScriptedDialogs script;
        for (const ScriptedAnswer& answer : answers) script.add(answer);
        QTest::mouseClick(form->btncondicionais, Qt::LeftButton);
        EXPECT_EQ(script.texts(), questions);
        // The browser gone, the counter is the active window again.
        activateCounter(*form);
    }

    // F11 on the document taken up: nothing of the conditional is in the
    // payment list, and all of it is left to pay.
    void openPayment(Currency toPay) {
        press(*form, form->editbar, Qt::Key_F11);
        ASSERT_TRUE(form->Panel5->isVisible());
        EXPECT_EQ(form->DBGrid2->model()->rowCount(), 0);
        chooseForm(*form, Cash);
        EXPECT_EQ(form->StaticText2->text(), u"Restante R$ "_s + toPay.format(2));
    }

    // The rest paid with `form`, `amount` typed, no print.
    void pay(int paymentForm, Currency amount) {
        chooseForm(*form, paymentForm);
        ScriptedDialogs answers{Answer::No};
        receive(*form, amount);
        EXPECT_EQ(answers.texts(), QStringList{u"Deseja imprimir o pedido?"_s});
        EXPECT_FALSE(form->Panel5->isVisible());
    }

    // The document's rows: "form:value" of its payment lines and its
    // instalments, its pieces, and its receivables' open part.
    QString payments(int number) { return paymentLines(*db, number); }
    QString instalments(int number) {
        return value(u"select list(fpg_codigo || ':' || cast(pag_valor as numeric(9,2)), ' ') from "
                     "(select * from pagamento where orc_numero = :orc order by pag_ordem)"_s,
                     {{u"orc"_s, number}})
            .toString();
    }
    QString receivables(int number) {
        return value(u"select count(*) || ':' || cast(coalesce(sum(ctr_debito - coalesce(ctr_credito, 0)), 0) "
                     "as numeric(9,2)) from receber where orc_numero = :orc"_s,
                     {{u"orc"_s, number}})
            .toString();
    }
    QString header(int number, const QString& columns) {
        return value(u"select %1 from orcamento where orc_numero = :orc"_s.arg(columns), {{u"orc"_s, number}})
            .toString();
    }
    QString stock() {
        return value(u"select list(cast(qtdatual as integer), ' ') from "
                     "(select qtdatual from produtos where pro_codigo in (41, 42, 43) order by pro_codigo)"_s)
            .toString();
    }
    bool listedAsConditional(int number) {
        return count(u"select count(*) from orcamento o join formapg f on f.fpg_codigo = o.orc_formapg "
                     "where o.orc_numero = :orc and f.fpg_credito = 'C'"_s,
                     {{u"orc"_s, number}}) == 1;
    }

    // The shift's closing: its lines "FORM=total", the sales and the cash.
    QString closing(int turn = 1) {
        const CashClosing c = loadCashClosing(*db, shopToday(), 7, turn);
        QStringList lines;
        for (const ClosingFormLine& line : c.sales) lines << line.description + u'=' + line.total.format(2);
        return lines.join(u' ') + u" | "_s + c.salesTotal().format(2) + u" | "_s + c.cashTotal({}).format(2);
    }

    // The books after every step, and what they do not hold and a
    // conditional can break: a closed sale's instalments come to its total.
    void expectBooksAgree() {
        ::expectBooksAgree(books());
        EXPECT_EQ(count(u"select count(*) from orcamento o where o.orc_pedido > 0 and o.orc_datacancel is null "
                        "and o.onf_total <> (select coalesce(sum(p.pag_valor), 0) from pagamento p "
                        "where p.emp_numero = o.emp_codigo and p.orc_numero = o.orc_numero)"_s),
                  0)
            << "instalments against the total";
    }

    FormHandle<Tfrmbalcao0> form;
};

// Taken, the conditional takes the stock once and writes no receivable and
// no money: the closing lists it by its total, out of the sales and the
// cash. One blouse brought back gives its stock back and leaves 180,00 on
// approval, its payment line and instalment with it. Taken to the counter,
// nothing of it is a payment: the 180,00 is paid afresh in cash, once, with
// change, in the shift taking it; the sale keeps the conditional's number.
TEST_F(ConditionalSale, PartlyReturnedTheRestIsSoldInCash) {
    const int number = takeConditional();
    const QString pedido = header(number, u"orc_pedido"_s);
    ASSERT_GT(pedido.toInt(), 0);
    EXPECT_EQ(payments(number), u"9:240.00"_s);
    EXPECT_EQ(receivables(number), u"0:0.00"_s);
    EXPECT_EQ(stock(), u"9 9 9"_s);
    EXPECT_EQ(closing(), u"CONDICIONAL=240,00 | 0,00 | 0,00"_s);
    expectBooksAgree();

    bringBack({Blouse}, false);
    EXPECT_EQ(header(number, u"cast(cast(onf_total as numeric(9,2)) as varchar(20))"_s), u"180.00"_s);
    EXPECT_EQ(payments(number), u"9:180.00"_s);
    EXPECT_EQ(instalments(number), u"9:180.00"_s);
    EXPECT_EQ(stock(), u"9 9 10"_s);
    EXPECT_EQ(closing(), u"CONDICIONAL=180,00 | 0,00 | 0,00"_s);
    expectBooksAgree();

    bringBack({}, true);
    EXPECT_EQ(NumeroOrcamento, number);
    EXPECT_EQ(DocumentoAberto, 1);

    // The conditional was taken in the first shift; the sale is the second's.
    db->execute(u"insert into caixa (cax_data, cax_terminal, cax_turno, cax_codigo, cax_id) "
                "values (cast(shop_now() as date), 0, 2, 7, 2)"_s);
    openPayment(Currency(180));
    pay(Cash, Currency(200));
    EXPECT_EQ(form->lbltroco->text().trimmed(), u"20,00"_s);
    EXPECT_EQ(header(number, u"orc_pedido || '/' || orc_formapg || '/' || cax_turno"_s), pedido + u"/1/2"_s);
    EXPECT_EQ(payments(number), u"1:180.00"_s);
    EXPECT_EQ(instalments(number), u"1:180.00"_s);
    EXPECT_EQ(receivables(number), u"1:0.00"_s);  // settled at once
    EXPECT_EQ(stock(), u"9 9 10"_s);
    EXPECT_FALSE(listedAsConditional(number));
    EXPECT_EQ(closing(1), u" | 0,00 | 0,00"_s);
    EXPECT_EQ(closing(2), u"DINHEIRO=180,00 | 180,00 | 180,00"_s);
    expectBooksAgree();
}

// The blouse brought back, the rest put on JOAO's account ("CREDIARIO",
// three instalments): his receivables are the 180,00, a sale of the shift
// that puts no money in the drawer.
TEST_F(ConditionalSale, PartlyReturnedTheRestIsSoldOnAccount) {
    const int number = takeConditional();
    bringBack({Blouse}, true);
    openPayment(Currency(180));
    pay(OnAccount, Currency());
    EXPECT_EQ(payments(number), u"3:180.00"_s);
    EXPECT_EQ(instalments(number), u"3:60.00 3:60.00 3:60.00"_s);
    EXPECT_EQ(receivables(number), u"3:180.00"_s);
    EXPECT_EQ(stock(), u"9 9 10"_s);
    EXPECT_EQ(closing(), u"CREDIARIO=180,00 | 180,00 | 0,00"_s);
    expectBooksAgree();
}

// Everything brought back: the conditional goes with its payment line and
// instalment, the stock is whole again, and no closing shows it.
TEST_F(ConditionalSale, FullyReturnedItLeavesNothing) {
    const int number = takeConditional();
    bringBack({Shirt, Trousers, Blouse}, false);
    EXPECT_EQ(count(u"select count(*) from orcamento"_s), 0);
    EXPECT_EQ(payments(number), QString());
    EXPECT_EQ(instalments(number), QString());
    EXPECT_EQ(stock(), u"10 10 10"_s);
    EXPECT_EQ(closing(), u" | 0,00 | 0,00"_s);
    expectBooksAgree();
}

// Taken to the counter and given up ("Desistir") after F11: the conditional
// is back as it was left on approval, still listed, and no closing counts it.
TEST_F(ConditionalSale, GivenUpItStaysOnApproval) {
    const int number = takeConditional();
    bringBack({Blouse}, true);
    openPayment(Currency(180));
    QTest::mouseClick(form->btndesistir, Qt::LeftButton);
    EXPECT_EQ(DocumentoAberto, 0);
    EXPECT_TRUE(listedAsConditional(number));
    EXPECT_EQ(payments(number), u"9:180.00"_s);
    EXPECT_EQ(instalments(number), u"9:180.00"_s);
    EXPECT_EQ(stock(), u"9 9 10"_s);
    EXPECT_EQ(closing(), u"CONDICIONAL=180,00 | 0,00 | 0,00"_s);
    expectBooksAgree();
}

// Taken yesterday, the conditional is sold today: as for any sale of another
// day the operator says whether it keeps its date. Either way the cash is
// the money of today's shift, and only of today's.
TEST_F(ConditionalSale, TakenYesterdayItsCashIsTodays) {
    // Yesterday's shift, opened before today's.
    db->execute(u"delete from caixa"_s);
    for (const QDate day : {shopToday().addDays(-1), shopToday()})
        db->execute(u"insert into caixa (cax_data, cax_terminal, cax_turno, cax_codigo, cax_id) "
                    "values (:day, 0, 1, 7, 0)"_s,
                    {{u"day"_s, day}});
    for (const Answer keepDate : {Answer::Yes, Answer::No}) {
        SCOPED_TRACE(keepDate == Answer::Yes ? "date kept" : "dated today");
        const int number = takeConditional();
        db->execute(u"update orcamento set orc_data = cast(shop_now() as date) - 1, cax_data = cast(shop_now() as date) - 1 "
                    "where orc_numero = :orc"_s,
                    {{u"orc"_s, number}});
        bringBack({}, true);
        openPayment(Currency(240));
        ScriptedDialogs answers{keepDate, Answer::No};
        receive(*form, Currency(240));
        EXPECT_EQ(answers.texts(),
                  (QStringList{u"Manter a data original da venda?"_s, u"Deseja imprimir o pedido?"_s}));
        EXPECT_EQ(header(number, u"cast(orc_data as date) - cast(shop_now() as date)"_s).toInt(), keepDate == Answer::Yes ? -1 : 0);
        // Dated today, its money came in today: the settled receivable is today's.
        if (keepDate == Answer::No)
            EXPECT_EQ(value(u"select count(*) from receber where orc_numero = :orc and ctr_credito > 0 "
                            "and ctr_vencto = :today and ctr_pgto = :today"_s,
                            {{u"orc"_s, number}, {u"today"_s, shopToday()}})
                          .toInt(),
                      1);
        expectBooksAgree();
    }
    const CashClosing yesterday = loadCashClosing(*db, shopToday().addDays(-1), 7, 1);
    EXPECT_EQ(yesterday.salesTotal(), Currency());
    EXPECT_EQ(closing(), u"DINHEIRO=480,00 | 480,00 | 480,00"_s);
}

}  // namespace
