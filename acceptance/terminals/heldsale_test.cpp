// One sale on two counters: a sale a killed terminal left, a conditional
// taken back, a sale closed by another screen. The terminal that recalls a
// document holds it and the other is told it is in use; a closing never
// writes twice what another terminal wrote, and a refusal leaves nothing of
// itself. Terminal 1 is the program's counter, terminal 2 the counter's rules
// on a connection of their own; the database is read after each step.

#include "acceptance/terminals/terminalsfixture.h"
#include "app/documenthold.h"
#include "app/globals.h"
#include "app/testing/standinscreen.h"
#include "nfe/screens/pesqorca.h"
#include "nfe/screens/pesqorcaselecao.h"
#include "platform/testing/scripteddialogs.h"
#include "sales/counter/counterpayments.h"
#include "sales/counter/recalledorder.h"
#include "sales/counter/saleclosing.h"
#include "sales/counter/tests/counterscreensteps.h"
#include "sales/counter/tests/documentrows.h"
#include "sales/counter/tests/saleleftopen.h"
#include "platform/clock/shopclock.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

constexpr int OtherCounter = 2;
constexpr int Joao = 20, ConditionalForm = 9;

class SaleOnTwoCounters : public CounterOnAServer {
protected:
    SaleOnTwoCounters() {
        other->execute(u"insert into produtos (pro_codigo, descricao, preco, qtdatual, unidade) "
                       "values (11, 'FEIJAO', 8.5, 100, 'UN')"_s);
        other->execute(u"insert into funcionario (emp_codigo, fun_codigo, fun_nome) values (1, 8, 'BIA')"_s);
        other->execute(u"insert into caixa (cax_data, cax_terminal, cax_turno, cax_codigo) "
                       "values (cast(shop_now() as date), :term, 1, 8)"_s,
                       {{u"term"_s, OtherCounter}});
        other->execute(u"insert into cliente (cli_codigo, cli_nome, cli_situacao, cli_libera) "
                       "values (20, 'JOAO', 'N', 0)"_s);
        other->execute(u"insert into formapg (fpg_codigo, fpg_descricao, fpg_credito, con_codigo) "
                       "values (9, 'CONDICIONAL', 'C', 1)"_s);
        dmvend->tblformas->refresh();
    }

    // ARROZ and FEIJAO (38,50) that `terminal` was typing when it was killed:
    // its connection is gone, its hold with it.
    int saleOfAKilledTerminal(int terminal = OtherCounter) {
        auto killed = connect();
        const int number = saleLeftOpen(*killed, terminal, 8, {{10, "30"}, {11, "8.5"}});
        DocumentHold hold;
        hold.take(*killed, 1, number, terminal);
        killed->close();
        return number;
    }

    // Terminal 1 lends ARROZ to JOAO on approval: F9, his code, the
    // conditional form, nothing received, no print.
    int conditionalOnThisCounter(Tfrmbalcao0& form) {
        scan(form, u"10"_s);
        form.editbar->setFocus();
        QTest::keyClick(form.editbar, Qt::Key_F9);
        chooseCustomer(form, QString::number(Joao));
        chooseForm(form, ConditionalForm);
        ScriptedDialogs answers{Answer::No};
        receive(form, Currency());
        EXPECT_EQ(answers.texts(), QStringList{u"Deseja imprimir o pedido?"_s});
        return value(u"select max(orc_numero) from orcamento"_s).toInt();
    }

    // Terminal 2's closing of `number` in cash, through `db`: the money
    // line, then the closing with the hold it took (none when null).
    SaleClosingResult closeOnTheOtherTerminal(Connection& db, int number, Currency amount, int customer,
                                              const DocumentHold* hold, const RecalledOrder* recalled = nullptr) {
        recordPayment(*other, number, paymentFormTerms(*other, 1), amount, amount);
        SaleClosingInput input;
        input.number = number;
        input.date = input.today = shopToday();
        input.customer = customer;
        input.terminal = OtherCounter;
        input.hold = hold;
        input.reopening = recalled ? recalled->asClosed() : nullptr;
        // The program's stock write-off goes through this process's data
        // module, terminal 1's: a closed order's items, given back and taken
        // again, stay where its closing left them.
        if (recalled) input.bxEst = u"N"_s;
        return closeSale(db, input);
    }

    // The document's payment lines "form:received" and receivables "debit/paid".
    QString payments(int number) { return paymentLines(*other, number); }
    QString receivables(int number) {
        return value(u"select list(cast(ctr_debito as numeric(9,2)) || '/' || cast(coalesce(ctr_credito, 0) as "
                     "numeric(9,2)), ' ') from receber where orc_numero = :orc"_s,
                     {{u"orc"_s, number}})
            .toString();
    }
    QString stock() {
        return value(u"select list(cast(qtdatual as integer), ' ') from "
                     "(select qtdatual from produtos where pro_codigo in (10, 11) order by pro_codigo)"_s)
            .toString();
    }
    int pedido(int number) {
        return value(u"select coalesce(orc_pedido, 0) from orcamento where orc_numero = :orc"_s, {{u"orc"_s, number}})
            .toInt();
    }
    // F11 on terminal 1.
    static void pressF11(Tfrmbalcao0& form) {
        form.editbar->setFocus();
        QTest::keyClick(form.editbar, Qt::Key_F11);
    }
    // F11 on terminal 1: the payment panel.
    static void openPayment(Tfrmbalcao0& form) {
        pressF11(form);
        EXPECT_TRUE(form.Panel5->isVisible());
    }
    // Terminal 1 pays 30,00 in cash, its payment panel open before or
    // opened now; answers what it is told.
    static QStringList payAfterwards(Tfrmbalcao0& form, bool paymentOpenBefore) {
        if (paymentOpenBefore) chooseForm(form, 1);
        ScriptedDialogs answers{Answer::Ok};
        if (paymentOpenBefore) receive(form, Currency(30));
        else pressF11(form);
        return answers.texts();
    }
    // F6 with the number on terminal 1, told `told`.
    void recallTold(Tfrmbalcao0& form, int number, const QString& told) {
        ScriptedDialogs answers{Answer::Ok};
        typeAndPress(form, QString::number(number), Qt::Key_F6);
        EXPECT_EQ(answers.texts(), QStringList{told});
        EXPECT_EQ(DocumentoAberto, 0);
        EXPECT_EQ(form.pendingReopening(), 0);
    }
};

// The sale a killed terminal left, recalled on both at the same moment:
// terminal 2's hold is being written when terminal 1's F6 comes, which is
// told the sale is in use; later, that terminal 2 holds it; while terminal
// 2's closing holds its write, again. Closed once, F6 says it is closed.
TEST_F(SaleOnTwoCounters, AResumedSaleIsHeldByTheTerminalThatRecalledItAndClosedOnce) {
    const int number = saleOfAKilledTerminal();
    auto form = openCounter();

    InterleavedConnection atOnce(*other);
    atOnce.afterQuery(u"from orcamento_uso"_s,
                      [&] { recallTold(*form, number, DocumentInUse(number, -1).message()); });
    DocumentHold held;
    held.take(atOnce, 1, number, OtherCounter);
    recallTold(*form, number, DocumentInUse(number, OtherCounter).message());

    InterleavedConnection closing(*other);
    closing.beforeCommit([&] { recallTold(*form, number, DocumentInUse(number, -1).message()); });
    const int order = closeOnTheOtherTerminal(closing, number, *Currency::parse(u"38,50"_s), 1, &held).pedido;
    ASSERT_GT(order, 0);

    {
        ScriptedDialogs answers{Answer::No};
        typeAndPress(*form, QString::number(number), Qt::Key_F6);
        EXPECT_EQ(answers.texts(),
                  QStringList{u"Esta venda já foi fechada: é o pedido %1.\nDeseja realmente estornar este pedido?"_s.arg(
                      order)});
    }
    EXPECT_EQ(DocumentoAberto, 0);
    EXPECT_EQ(pedido(number), order);
    EXPECT_EQ(payments(number), u"1:38.50"_s);
    EXPECT_EQ(receivables(number), u"38.50/38.50"_s);
    EXPECT_EQ(stock(), u"99 99"_s);
    expectBooksAgree();
}

// A sale this terminal was typing when the program was killed is in the
// first list of "Procurar" of the terminal, and is offered back when the
// counter opens, unless a live connection holds it (another copy of the
// program on the same terminal number typing it). Taken up, it is paid and
// closed once.
TEST_F(SaleOnTwoCounters, ASaleCutOffIsOfferedBackToItsTerminal) {
    const int number = saleOfAKilledTerminal(gTerminal);
    const ConsultaDocumentos firstList = ListaInicial(u"LOJA"_s, gTerminal, shopToday());
    const ResultSet listedRows = other->query(firstList.sql, firstList.params);
    bool listed = false;
    for (const QVariantList& row : listedRows.rows)
        listed = listed || row.at(listedRows.indexOf(u"ORC_NUMERO"_s)).toInt() == number;
    EXPECT_TRUE(listed) << "Procurar's first list of terminal " << gTerminal;

    DocumentHold typedElsewhere;
    typedElsewhere.take(*other, 1, number, gTerminal);
    openCounter();
    EXPECT_EQ(DocumentoAberto, 0);
    typedElsewhere.release(*other);

    ScriptedDialogs answers{Answer::Yes};
    auto form = openCounter();
    EXPECT_EQ(answers.texts(),
              QStringList{u"A venda %1 deste terminal não foi concluída (2 itens, total R$ 38,50).\n"
                          "Deseja retomá-la agora?"_s.arg(number)});
    ASSERT_EQ(NumeroOrcamento, number);
    EXPECT_EQ(DocumentoAberto, 1);
    EXPECT_TRUE(form->lbltotal->text().contains(u"38,50"_s)) << form->lbltotal->text().toStdString();
    openPayment(*form);
    chooseForm(*form, 1);
    answers.add(Answer::No);  // no print
    receive(*form, *Currency::parse(u"38,50"_s));
    EXPECT_FALSE(form->Panel5->isVisible());
    EXPECT_GT(pedido(number), 0);
    EXPECT_EQ(payments(number), u"1:38.50"_s);
    EXPECT_EQ(stock(), u"99 99"_s);
    expectBooksAgree();
}

// "Procurar" of any screen lists the sale terminal 2 holds; "Aceitar" on it
// is told it is in use, and hands nothing back.
TEST_F(SaleOnTwoCounters, TheDocumentsBrowserTellsASaleAnotherTerminalHolds) {
    const int number = saleOfAKilledTerminal(gTerminal);
    DocumentHold held;
    held.take(*other, 1, number, OtherCounter);
    FormHandle<Tfrmedorca> browser(new Tfrmedorca);
    showScreen(*browser);
    ASSERT_EQ(browser->Query1->fieldByName(u"ORC_NUMERO"_s).asInteger(), number);
    NumeroOrcamento = 0;
    ScriptedDialogs answers{Answer::Ok};
    QTest::mouseClick(browser->btnaceitar, Qt::LeftButton);
    EXPECT_EQ(answers.texts(), QStringList{DocumentInUse(number, OtherCounter).message()});
    EXPECT_EQ(NumeroOrcamento, 0);
    EXPECT_TRUE(browser->isVisible());
}

// The conditional lent on terminal 1 taken back on terminal 2 ("Aceitar"),
// which closes it in cash; terminal 1's "Condicionais" while that closing
// holds its write is told it is in use and writes nothing. The money is
// recorded once.
TEST_F(SaleOnTwoCounters, AConditionalAcceptedOnOneTerminalIsInUseOnTheOther) {
    auto form = openCounter();
    const int number = conditionalOnThisCounter(*form);
    ASSERT_GT(pedido(number), 0);
    StandInScreen conditionals(u"Tfrmedorca11"_s);
    conditionals.onShow([number](Form&) {
        NumeroOrcamento = number;
        EmpresaOrcamento = 1;
    });

    DocumentHold held;
    held.take(*other, 1, number, OtherCounter);
    RecalledOrder recalled;
    recalled.hold(*other, number);
    InterleavedConnection closing(*other);
    closing.beforeCommit([&] {
        ScriptedDialogs answers{Answer::Ok};
        QTest::mouseClick(form->btncondicionais, Qt::LeftButton);
        activateCounter(*form);
        EXPECT_EQ(answers.texts(), QStringList{DocumentInUse(number, -1).message()});
        EXPECT_EQ(DocumentoAberto, 0);
    });
    closeOnTheOtherTerminal(closing, number, Currency(30), Joao, &held, &recalled);

    EXPECT_EQ(payments(number), u"1:30.00"_s);
    EXPECT_EQ(receivables(number), u"30.00/30.00"_s);
    EXPECT_EQ(stock(), u"99 100"_s);
    expectBooksAgree();
}

// Terminal 1 took the conditional back; the server stops and starts, and
// terminal 2, finding terminal 1's connection gone, takes it and closes it
// in cash. Terminal 1 is then told the sale went to another terminal,
// whether it opens the payment after that or had it open: nothing of its
// payment stays, and terminal 2's money is left whole.
TEST_F(SaleOnTwoCounters, ASaleTakenByAnotherTerminalDuringAnOutageIsNotWrittenAgain) {
    for (const bool paymentOpenBefore : {false, true}) {
        SCOPED_TRACE(paymentOpenBefore ? "payment open before the outage" : "payment opened after it");
        auto form = openCounter();
        const int number = conditionalOnThisCounter(*form);
        StandInScreen conditionals(u"Tfrmedorca11"_s);
        conditionals.onShow([number](Form&) {
            NumeroOrcamento = number;
            EmpresaOrcamento = 1;
        });
        {
            ScriptedDialogs answers{Answer::Yes};
            QTest::mouseClick(form->btncondicionais, Qt::LeftButton);
            activateCounter(*form);
        }
        ASSERT_EQ(DocumentoAberto, 1);
        if (paymentOpenBefore) openPayment(*form);
        server.stop();
        server.start();
        other->value(u"select 1 from rdb$database"_s);  // terminal 2 works again
        DocumentHold held;
        held.take(*other, 1, number, OtherCounter);
        RecalledOrder recalled;
        recalled.hold(*other, number);
        closeOnTheOtherTerminal(*other, number, Currency(30), Joao, &held, &recalled);

        EXPECT_EQ(payAfterwards(*form, paymentOpenBefore), QStringList{DocumentTakenOver(number).message()});
        EXPECT_FALSE(form->Panel5->isVisible());
        EXPECT_EQ(DocumentoAberto, 0);
        EXPECT_EQ(payments(number), u"1:30.00"_s);
        EXPECT_EQ(receivables(number), u"30.00/30.00"_s);
        expectBooksAgree();
    }
}

// Terminal 1 is typing a sale that another screen of terminal 2, one that
// holds no document, closes. Terminal 1's payment, opened after or before
// that, is refused as closed elsewhere and writes nothing.
TEST_F(SaleOnTwoCounters, ASaleClosedByAnotherScreenIsNotClosedAgain) {
    for (const bool paymentOpenBefore : {false, true}) {
        SCOPED_TRACE(paymentOpenBefore ? "payment open before" : "payment opened after");
        auto form = openCounter();
        scan(*form, u"10"_s);
        const int number = NumeroOrcamento;
        if (paymentOpenBefore) openPayment(*form);
        const int order = closeOnTheOtherTerminal(*other, number, Currency(30), 1, nullptr).pedido;
        EXPECT_EQ(payAfterwards(*form, paymentOpenBefore),
                  QStringList{u"A venda %1 já foi fechada em outro terminal (pedido %2): nada foi gravado aqui."_s
                                  .arg(number)
                                  .arg(order)});
        EXPECT_EQ(DocumentoAberto, 0);
        EXPECT_EQ(payments(number), u"1:30.00"_s);
        EXPECT_EQ(receivables(number), u"30.00/30.00"_s);
        expectBooksAgree();
    }
}

}  // namespace
