// A late customer's day, on a new database and only through the screens: the
// shop charges late instalments in the instalment itself (fine 2 %, 0,1 % a
// day, 3 days of grace); an instalment ten days late is paid in part and one
// twenty days late split with F4, and the account opened again owes what was
// due. Then two orders on a form billed later are billed and the run redone,
// beside a crediário sale's instalment due on the billing date. After each step
// the customer's balance is what the open entries owe.

#include "acceptance/tests/operator.h"
#include "acceptance/tests/shopday.h"

#include "app/globals.h"
#include "finance/billing/frmgerafat.h"
#include "finance/frmpgcli.h"
#include "finance/frmpgto.h"
#include "masterdata/frmempresas.h"
#include "masterdata/frmformas.h"
#include "platform/clock/shopclock.h"
#include "platform/ui/dbedit.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dblookupcombobox.h"
#include "platform/ui/dbradiogroup.h"
#include "platform/ui/maskedit.h"
#include "sales/counter/frmbalcao0.h"
#include "sales/orders/frmorcares.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>

using namespace Qt::StringLiterals;

namespace {

TEST_F(ShopDay, ALateCustomerPaysInPartSplitsAndHasHerBillingRedone) {
    const QDate today = shopToday();
    const QString day = today.toString(u"dd/MM/yyyy"_s);
    const Params marta{{u"cli"_s, 2}};
    // What MARTA owes by her entries, and by the balance the program keeps.
    const auto owed = [&] {
        // An entry without any payment may hold null in ctr_credito; without the coalesce its
        // whole debit would drop out of the sum.
        return money(u"select sum(ctr_debito - coalesce(ctr_credito, 0)) from receber where cli_codigo = :cli"_s,
                     marta);
    };
    // Compares two independent sources: the balance kept in saldocli and the sum over the entries.
    // Called after a step that changes the account, it shows a write that reached only one of
    // them.
    const auto expectBalanced = [&] {
        EXPECT_EQ(money(u"select saldo from saldocli where cli_codigo = :cli"_s, marta), owed());
    };

    step("a company that charges late instalments in the instalment", [&] {
        registerCompany(u"MERCEARIA DA RUA LTDA"_s,
                        [](Tfrmempresas& f) { EXPECT_TRUE(op::choose(f.rgjurlocal, u"Na Parcela"_s)); });
        // "Na Parcela" is stored as P. The later amounts depend on it, because the charges are
        // expected inside ctr_debito itself.
        EXPECT_EQ(value(u"select emp_jurlocal from empresa where emp_empresa = 1"_s).toString(), u"P"_s);
        // The grace is taken off the days of interest: ten days late pays for 7, twenty days late
        // for 17.
        EXPECT_EQ(value(u"select emp_carencia from empresa where emp_empresa = 1"_s).toInt(), 3);
    });

    step("group, salesperson, a product, a form billed later and the customer", [&] {
        registerGroup(u"MERCEARIA"_s);
        registerSalesperson(u"BIA CAIXA"_s);
        registerProduct(u"FARINHA DE TRIGO 5KG"_s, u"MERCEARIA"_s, u"5,00"_s, u"100"_s);
        // Sold now, billed at the end of the period: no money at the closing.
        fromMenu<Tfrmformas>("FormasdePagamento1", [&](Tfrmformas& f) {
            op::click(f.btnincluir);
            op::fill(f.edtdescricao, u"FATURA"_s);
            EXPECT_TRUE(op::choose(f.rgcredito, u"Sem Caixa"_s));
            op::fill(f.edtparcelas, u"1"_s);
            // The scripted answer must be in place before the click, since the question comes up
            // while the click is being handled.
            ScriptedDialogs answers{Answer::Yes};
            op::click(f.btngravar);
            op::click(f.btnsair);
        });
        // "Sem Caixa" is stored as C.
        EXPECT_EQ(value(u"select fpg_credito from formapg where fpg_descricao = 'FATURA'"_s).toString(), u"C"_s);
        registerCustomer(u"MARTA ROCHA"_s, u"RUA TRES"_s, u"30"_s);
        EXPECT_EQ(value(u"select cli_cobrarjuros from cliente where cli_codigo = :cli"_s, marta).toString(), u"S"_s);
        openCash(u"BIA CAIXA"_s, u"50,00"_s);
    });

    // Works MARTA's account, opened from "Recebimentos".
    const auto onTheAccount = [&](const std::function<void(Tfrmpgcli&)>& work) {
        // The work on the account is handed over before btnpagamentos is clicked, because the
        // modal screen opens inside that click. The account is closed by its own button before the
        // list is, so each call is a fresh opening, and the opening is what applies the late
        // charges.
        fromMenu<Tfrmpgto>("Recebimentos1", [&](Tfrmpgto& f) {
            op::type(f.Edit1, u"MARTA"_s);
            thenModal<Tfrmpgcli>([&](Tfrmpgcli& account) {
                work(account);
                op::click(account.btnsair);
            });
            op::click(f.btnpagamentos);
            op::click(f.btnsair);
        });
    };
    const QString dueIn30 = today.addDays(30).toString(u"dd/MM/yyyy"_s);

    step("a sale on crediário of 50,00 in one instalment due in 30 days", [&] {
        fromMenu<Tfrmbalcao0>("PedidodeVenda1", [&](Tfrmbalcao0& f) {
            op::scan(f.editbar, u"1"_s);
            op::scan(f.dbeqtd, u"10"_s);
            // Enter walks through the item's remaining fields until the focus is back on the code
            // field, which is the sign that the item was posted. The limit of four keeps a stuck
            // screen from looping forever.
            for (int field = 0; field < 4 && QApplication::focusWidget() != f.editbar; ++field) op::enter();
            ASSERT_EQ(QApplication::focusWidget(), f.editbar) << "the item was not posted";
            op::key(Qt::Key_F9, f.editbar);
            // Ten units at 5,00 make the 50,00 of the single instalment.
            payOnCrediario(f, u"2"_s, u"1"_s, today.addDays(30), u"50,00"_s);  // MARTA
        });
        const Params onTheDate{{u"cli"_s, 2}, {u"v"_s, today.addDays(30)}};
        EXPECT_EQ(
            money(u"select ctr_debito from receber where cli_codigo = :cli and ctr_vencto = :v and ctr_credito = 0"_s,
                  onTheDate),
            u"50,00"_s);
        EXPECT_EQ(owed(), u"50,00"_s);
        expectBalanced();
    });

    step("two instalments typed on the account, ten and twenty days late", [&] {
        onTheAccount([&](Tfrmpgcli& account) {
            const auto typeEntry = [&](const QString& document, const QString& due, const QString& debit) {
                // One button does both jobs: the first click begins an entry, the second, after
                // the fields are filled, saves it.
                op::click(account.btnincluir);
                op::fill(account.edtvencto, due);
                op::fill(account.edtdocumento, document);
                op::fill(account.edtdebito, debit);
                op::click(account.btnincluir);  // "Gravar"
            };
            typeEntry(u"1001"_s, today.addDays(-10).toString(u"dd/MM/yyyy"_s), u"100,00"_s);
            typeEntry(u"1002"_s, today.addDays(-20).toString(u"dd/MM/yyyy"_s), u"300,00"_s);
        });
        // 50,00 of the sale + 100,00 + 300,00. No charge is in it yet, although both typed entries
        // are already late.
        EXPECT_EQ(owed(), u"450,00"_s);
        expectBalanced();
    });

    // %1 takes the columns and :doc the document number typed on the account. The split and the
    // part payment keep that number, so sums over it follow the debt through every row it becomes.
    const QString byDocument = u"select %1 from receber where cli_codigo = 2 and ctr_cheque = :doc"_s;
    step("opened again: the late ones charged, 102,70 and 311,10; 50,00 of the first paid in cash", [&] {
        onTheAccount([&](Tfrmpgcli& account) {
            // Ten days late: 3 days of grace, the fine and 7 days of interest.
            EXPECT_EQ(money(byDocument.arg(u"ctr_debito"_s), {{u"doc"_s, 1001}}), u"102,70"_s);
            // Twenty days late: 300,00 + 6,00 of fine + 17 days at 0,30, which is 5,10, makes
            // 311,10. Both values are read from the table while the account is open, so the
            // opening has already written them.
            EXPECT_EQ(money(byDocument.arg(u"ctr_debito"_s), {{u"doc"_s, 1002}}), u"311,10"_s);
            // The row is found by the text it shows, so the grid too must carry the charged amount
            // and not the 100,00 typed.
            ASSERT_TRUE(op::clickRow(account.dbchq, u"102,70"_s));
            op::click(account.BitBtn6);  // "Baixa Parcial"
            op::fill(account.edtcredito, u"50,00"_s);
            // The answers are used up in the order the questions come, so a question added or
            // moved in the payment breaks this list.
            ScriptedDialogs answers{u"01 - DINHEIRO"_s, u"ANA"_s, Answer::No};  // no receipt
            op::click(account.btnincluir);
        });
        // The money paid the 2,70 of charges and 47,30 of the principal.
        EXPECT_EQ(money(byDocument.arg(u"sum(ctr_credito)"_s), {{u"doc"_s, 1001}}), u"50,00"_s);
        // 102,70 - 50,00 = 52,70. The sum holds however many rows the part payment leaves for the
        // document.
        EXPECT_EQ(money(byDocument.arg(u"sum(ctr_debito - coalesce(ctr_credito, 0))"_s), {{u"doc"_s, 1001}}),
                  u"52,70"_s);
        // 50,00 of the sale + 52,70 + 311,10 = 413,80.
        EXPECT_EQ(owed(), u"413,80"_s);
        expectBalanced();
    });

    step("F4 on the 311,10 in three from its due date; opened again, nothing owed changes", [&] {
        onTheAccount([&](Tfrmpgcli& account) {
            // This is a new opening after the part payment: the rest must stay at 52,70 and not be
            // fined a second time.
            EXPECT_EQ(money(byDocument.arg(u"sum(ctr_debito - coalesce(ctr_credito, 0))"_s), {{u"doc"_s, 1001}}),
                      u"52,70"_s);
            ASSERT_TRUE(op::clickRow(account.dbchq, u"311,10"_s));
            // First the number of parts, then the date of the first one. It is the old due date,
            // so at least that part is late again as soon as it is made.
            ScriptedDialogs answers{u"3"_s, today.addDays(-20).toString(u"dd/MM/yyyy"_s)};
            op::key(Qt::Key_F4, account.dbchq);
        });
        // Nothing is done on the screen: opening it is enough to run the charging over the new
        // parts, which must find nothing more to add.
        onTheAccount([&](Tfrmpgcli&) {});
        const ResultSet parts =
            query(byDocument.arg(u"ctr_debito, ctr_acrescimo"_s) + u" order by ctr_vencto"_s, {{u"doc"_s, 1002}});
        ASSERT_EQ(parts.rows.size(), 3);
        for (const QVariantList& part : parts.rows) {
            // 311,10 / 3 = 103,70 for each part, and the 11,10 of charges / 3 = 3,70. The
            // principal is therefore 100,00 a part, and the charges stay recorded apart in
            // ctr_acrescimo.
            EXPECT_EQ(part[0].value<Currency>().format(2), u"103,70"_s);
            EXPECT_EQ(part[1].value<Currency>().format(2), u"3,70"_s);
        }
        EXPECT_EQ(money(byDocument.arg(u"sum(ctr_debito - coalesce(ctr_credito, 0))"_s), {{u"doc"_s, 1001}}),
                  u"52,70"_s);
        // The split only divides the debt, so the total is the same 413,80 as before it.
        EXPECT_EQ(owed(), u"413,80"_s);
        expectBalanced();
    });

    step("two orders of MARTA on the form billed later: 80,00 and 45,00", [&] {
        // With RECO the menu entry that opened Tfrmbalcao0 for the crediário sale opens
        // Tfrmorcares. The guard puts the former shop type back even if the step is left early.
        const auto shop = qScopeGuard([previous = gTipoLoja] { gTipoLoja = previous; });
        gTipoLoja = u"RECO"_s;
        // At 5,00 each, 16 units make 80,00 and 9 units 45,00, together the 125,00 checked below.
        for (const QString& quantity : {u"16"_s, u"9"_s}) {
            fromMenu<Tfrmorcares>("PedidodeVenda1", [&](Tfrmorcares& f) {
                op::focus(f.dblempresa);
                op::tab();
                op::fill(f.dbecliente, u"2"_s);
                op::focus(f.dbenome);
                op::tab();
                EXPECT_TRUE(op::pick(f.dblvendedor, u"BIA CAIXA"_s));
                op::fill(f.editbar, u"1"_s);
                op::tab();
                op::fill(f.dbeqtd, quantity);
                op::tab();
                EXPECT_TRUE(op::pick(f.dblfin, u"FATURA"_s));
                op::fill(f.Edit1, u"1"_s);
                op::focus(f.editpar);
                op::tab();
                op::click(f.btnpedido);
                op::click(f.btnsair);
            });
        }
        const QString onTheForm =
            u"select %1 from orcamento o join formapg f on f.fpg_codigo = o.orc_formapg "
            "where o.cli_codigo = 2 and o.orc_pedido > 0 and f.fpg_descricao = 'FATURA'"_s;
        EXPECT_EQ(count(onTheForm.arg(u"count(*)"_s)), 2);
        EXPECT_EQ(money(onTheForm.arg(u"sum(o.onf_total)"_s)), u"125,00"_s);
        // Nothing on the account yet: the orders wait for their billing.
        EXPECT_EQ(owed(), u"413,80"_s);
    });

    // "Gerar Faturamento" of today's orders due in 30 days, redone or not.
    const auto bill = [&](bool redo) {
        fromMenu<Tfrmgerafat>("GerarFaturamento1", [&](Tfrmgerafat& f) {
            // Both ends of the period are today, the day the two orders and the crediário sale
            // were made, so all three come before the billing.
            op::fill(f.edtdata1, day);
            op::fill(f.edtdata2, day);
            op::fill(f.edtvenc1, dueIn30);
            op::fill(f.edtvenc2, dueIn30);
            // The box is ticked only for the second run; everything else, the expected message
            // included, is the same for both.
            if (redo) op::click(f.chkrefazer);
            ScriptedDialogs answers{Answer::Ok};
            op::click(f.btniniciar);
            // The crediário sale's order is on the account already.
            EXPECT_EQ(answers.texts(), QStringList{u"Processo Concluído!\n2 pedido(s) faturado(s): R$ 125,00.\n1 "
                                                   "pedido(s) já lançado(s) por inteiro na conta do cliente ficaram "
                                                   "fora do faturamento."_s});
        });
        const Params onTheDate{{u"cli"_s, 2}, {u"v"_s, today.addDays(30)}};
        const ResultSet due =
            query(u"select ctr_debito from receber where cli_codigo = :cli and ctr_vencto = :v order by ctr_lcto"_s,
                  onTheDate);
        // Two entries and no more on this date: a redone run that kept the former bill would leave
        // three. Ordering by ctr_lcto puts the instalment first, as it was entered before any
        // bill.
        ASSERT_EQ(due.rows.size(), 2);
        EXPECT_EQ(due.rows[0][0].value<Currency>().format(2), u"50,00"_s);  // the crediário instalment, whole
        EXPECT_EQ(due.rows[1][0].value<Currency>().format(2), u"125,00"_s);  // the bill
        // One row for each billed order, and still two after the redo.
        EXPECT_EQ(count(u"select count(*) from orcarec"_s), 2);
        // 413,80 + 125,00 = 538,80, after the first run and again after the second.
        EXPECT_EQ(owed(), u"538,80"_s);
        expectBalanced();
    };
    step("the billing of the period", [&] { bill(false); });
    // Runs the same checks on the same totals, so the second run has to replace the first bill and
    // leave the crediário instalment untouched.
    step("the billing of the same period redone", [&] { bill(true); });
}

}  // namespace
