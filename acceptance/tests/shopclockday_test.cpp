// The shop's days on computers whose clock is not the shop's: its evening
// (22:30 in São Paulo) and the first hour of its next day (00:30) on a
// computer kept on UTC, and its evening on a terminal kept in Tokyo, each
// day of its own, on one new database and only through the screens. The
// sale screen waits for the day's cash; "Abertura do Caixa" opens it on the
// shop's day; a cash sale and a sale on crediário are of the shop's day, hour
// and shift, with their stock movements; the instalment paid on the account
// is paid then, and its history says so.

#include "acceptance/tests/operator.h"
#include "acceptance/tests/shopday.h"

#include "finance/frmpgcli.h"
#include "finance/frmpgto.h"
#include "platform/testing/shopclockat.h"
#include "platform/ui/amountedit.h"
#include "platform/ui/dbgrid.h"
#include "sales/counter/frmbalcao0.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {

TEST_F(ShopDay, TheShopsDaysOnComputersKeepingAnotherClock) {
    step("the registers of the day", [&] {
        registerCompany(u"MERCEARIA DO RELOGIO LTDA"_s);
        registerGroup(u"MERCEARIA"_s);
        registerSalesperson(u"ANA CAIXA"_s);
        registerProduct(u"ARROZ 5KG"_s, u"MERCEARIA"_s, u"20,00"_s, u"100"_s);
        registerCustomer(u"JOSE DA SILVA"_s, u"RUA B"_s, u"15"_s);
    });
    onEachShopClock([&](const ShopClockCase& c) {
        const QDate day = c.shopInstant.date();
        const Params onTheDay{{u"day"_s, day}};
        // Stored moments within minutes of the case's, on the shop's clock.
        const auto atTheHour = [&](const QVariant& stored) {
            const QDateTime moment = stored.toDateTime();
            EXPECT_EQ(moment.date(), day);
            EXPECT_LE(qAbs(c.shopInstant.time().secsTo(moment.time())), 600) << moment.toString().toStdString();
        };
        const auto atTheTime = [&](const QVariant& stored) {
            const QTime time = QTime::fromString(stored.toString().trimmed(), u"hh:mm:ss"_s);
            EXPECT_LE(qAbs(c.shopInstant.time().secsTo(time.isValid() ? time : stored.toTime())), 600)
                << stored.toString().toStdString();
        };

        step("the sale screen waits for the day's cash, opened on the shop's day", [&] {
            {
                ScriptedDialogs answers{Answer::Ok};
                trigger("PedidodeVenda1");
                EXPECT_EQ(answers.texts(), QStringList{u"Falta Abrir o Caixa!!"_s});
            }
            openCash(u"ANA CAIXA"_s, u"50,00"_s);
            EXPECT_EQ(count(u"select count(*) from caixa where cax_data = :day"_s, onTheDay), 1);
        });

        step("a cash sale", [&] {
            fromMenu<Tfrmbalcao0>("PedidodeVenda1", [&](Tfrmbalcao0& f) {
                f.Timer1Timer();
                EXPECT_TRUE(f.label1->text().contains(c.shopInstant.toString(u"dd/MM/yyyy hh:mm"_s)))
                    << f.label1->text().toStdString();
                ASSERT_NO_FATAL_FAILURE(typeLine(f, u"1"_s, u"2"_s));
                op::key(Qt::Key_F9, f.editbar);
                op::fill(f.edit3, u"1"_s);  // DINHEIRO
                ScriptedDialogs answers{Answer::No};  // no printed order
                op::fill(f.recebido, u"40,00"_s);
                op::key(Qt::Key_Escape, f.editbar);
            });
            const ResultSet sale = query(
                u"select first 1 orc_data, orc_hora, cax_data from orcamento where orc_pedido > 0 "
                "order by orc_numero desc"_s);
            ASSERT_EQ(sale.rows.size(), 1);
            EXPECT_EQ(sale.rows[0][0].toDate(), day);
            atTheTime(sale.rows[0][1]);
            EXPECT_EQ(sale.rows[0][2].toDate(), day);
            atTheHour(value(u"select max(data) from logprod where pro_codigo = 1"_s));
            EXPECT_EQ(count(u"select count(*) from saldo_estoque where produto = 1 and data = :day"_s, onTheDay), 1);
        });

        step("a sale on crediário in one instalment", [&] {
            fromMenu<Tfrmbalcao0>("PedidodeVenda1", [&](Tfrmbalcao0& f) {
                ASSERT_NO_FATAL_FAILURE(typeLine(f, u"1"_s, u"1"_s));
                op::key(Qt::Key_F9, f.editbar);
                payOnCrediario(f, u"2"_s, u"1"_s, day.addDays(30), u"20,00"_s);  // JOSE DA SILVA
            });
            EXPECT_EQ(count(u"select count(*) from receber where cli_codigo = 2 and ctr_credito = 0 "
                            "and ctr_data = :day and cax_data = :day"_s,
                            onTheDay),
                      1);
        });

        step("the instalment paid on the account", [&] {
            fromMenu<Tfrmpgto>("Recebimentos1", [&](Tfrmpgto& f) {
                op::type(f.Edit1, u"JOSE"_s);
                thenModal<Tfrmpgcli>([&](Tfrmpgcli& account) {
                    EXPECT_TRUE(op::clickRow(account.dbchq, day.addDays(30).toString(u"dd/MM/yyyy"_s)));
                    // The amount, the form, the day proposed, the holder; no receipt.
                    ScriptedDialogs answers{u"20,00"_s, u"01 - DINHEIRO"_s, Answer::Ok, u"JOSE"_s, Answer::No};
                    op::click(account.BitBtn2);
                    op::click(account.btnsair);
                });
                op::click(f.btnpagamentos);
                op::click(f.btnsair);
            });
            const ResultSet paid = query(
                u"select ctr_pgto, dtlct, ctr_hora, cax_data, ctr_lcto from receber where cli_codigo = 2 "
                "and ctr_credito > 0 and ctr_pgto = :day"_s,
                onTheDay);
            ASSERT_EQ(paid.rows.size(), 1);
            EXPECT_EQ(paid.rows[0][1].toDate(), day);
            atTheTime(paid.rows[0][2]);
            EXPECT_EQ(paid.rows[0][3].toDate(), day);
            atTheHour(value(u"select max(datatrab) from logrec where ctr_lcto = :l"_s, {{u"l"_s, paid.rows[0][4]}}));
        });
    });
}

}  // namespace
