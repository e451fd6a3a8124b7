// The closing's database work on a real database: what an order, a quote and
// a recalled order write, and that a failure writes nothing.

#include "app/globals.h"
#include "app/settings.h"
#include "finance/cashclosing.h"
#include "platform/clock/shopclock.h"
#include "platform/db/databaseerror.h"
#include "platform/db/valueconversion.h"
#include "platform/testing/amounts.h"
#include "sales/counter/counterpayments.h"
#include "sales/counter/documentsnapshot.h"
#include "sales/counter/recalledorder.h"
#include "sales/counter/saleclosing.h"
#include "sales/counter/tests/counterfixture.h"

#include <QDateTime>

#include <thread>

using namespace Qt::StringLiterals;

namespace {

class SaleClosing : public CounterFixture {
protected:
    // The closing's rules alone, on rows of the test's own making.
    SaleClosing() { leaveBooksUnchecked(); }
    void SetUp() override {
        CounterFixture::SetUp();
        db->execute(u"insert into cfo (cfo_codigo, cfo_receber, cfo_imposto) values ('5102', 'S', 'S')"_s);
        db->execute(
            u"insert into formapg (fpg_codigo, fpg_descricao, fpg_credito, fpg_parcelas, fpg_dia, fpg_categ) "
            "values (3, 'CREDIARIO', 'N', 3, 30, 'VENDA')"_s);
        db->execute(u"insert into categoria (codigo, descricao, ban_codigo) values ('VENDA', 'VENDAS', 4)"_s);
        db->execute(
            u"insert into cliente (cli_codigo, cli_nome, cli_endereco, cli_endnumero, cli_situacao, cli_libera) "
            "values (20, 'JOAO', 'RUA A', '12', 'N', 1)"_s);
        addProduct({.code = 5, .preco = 10, .qtdatual = 10});
    }

    // A document of two units of product 5 (20,00) paid by `form`.
    int document(int form, int customer = 20, Currency paid = Currency(20)) {
        const int number = int(db->nextGeneratorValue(u"orcamento_id"_s));
        db->execute(
            u"insert into orcamento (emp_codigo, orc_numero, cli_codigo, orc_nome, orc_pedido, orc_formapg, "
            "orc_tipo, orc_data, cfo_codigo) values (1, :orc, :cli, 'JOAO', 0, 1, 'O', cast(shop_now() as date), '5102')"_s,
            {{u"orc"_s, number}, {u"cli"_s, customer}});
        db->execute(
            u"insert into itensorca (emp_codigo, orc_numero, pro_codigo, ite_item, ite_quantidade, ite_unitario, "
            "ite_total, ite_baseicms, ite_icms) values (1, :orc, 5, 1, 2, 10, 20, 20, 3.6)"_s,
            {{u"orc"_s, number}});
        recordPayment(*db, number, paymentFormTerms(*db, form), paid, Currency(20));
        return number;
    }

    SaleClosingInput input(int number, int customer = 20) {
        SaleClosingInput in;
        in.number = number;
        in.date = shopToday();
        in.today = shopToday();
        in.customer = customer;
        in.nome = u"JOAO"_s;
        in.observations = {u"ENTREGAR"_s};
        in.hora = u"10:00:00"_s;
        in.salesperson = 7;
        in.instalmentTolerance = Currency();
        return in;
    }

    QVariant headerValue(int number, const QString& column) {
        return value(u"select %1 from orcamento where orc_numero = :orc"_s.arg(column), {{u"orc"_s, number}});
    }
    int receivables(int number) {
        return count(u"select count(*) from receber where orc_numero = :orc"_s, {{u"orc"_s, number}});
    }
    Currency stock() {
        return valueconversion::toCurrency(value(u"select qtdatual from produtos where pro_codigo = 5"_s));
    }
    Currency balance(int customer) {
        return valueconversion::toCurrency(
            value(u"select saldo from saldocli where cli_codigo = :cli"_s, {{u"cli"_s, customer}}));
    }
};

TEST_F(SaleClosing, AnOrderOnAccountWritesItsNumberInstalmentsReceivablesBalanceAndStock) {
    const int number = document(3);
    const SaleClosingResult result = closeSale(*dmvend->juxdados, input(number));
    EXPECT_GT(result.pedido, 0);
    EXPECT_EQ(headerValue(number, u"orc_pedido"_s).toInt(), result.pedido);
    EXPECT_EQ(valueconversion::toCurrency(headerValue(number, u"onf_total"_s)), Currency(20));
    EXPECT_EQ(valueconversion::toCurrency(headerValue(number, u"onf_icms"_s)), Currency::fromUnits(3'6000));
    EXPECT_EQ(headerValue(number, u"orc_endereco"_s).toString(), u"RUA A 12"_s);
    EXPECT_EQ(headerValue(number, u"orc_caixa"_s).toInt(), 7);
    EXPECT_EQ(headerValue(number, u"orc_formapg"_s).toInt(), 3);
    EXPECT_EQ(headerValue(number, u"orc_obsv"_s).toString(), u"ENTREGAR\r\n"_s);
    EXPECT_EQ(count(u"select count(*) from pagamento where orc_numero = :orc"_s, {{u"orc"_s, number}}), 3);

    const ResultSet rows = db->query(
        u"select ctr_lcto, ctr_debito, ctr_credito, ctr_titular, ctp_cc, ctr_cheque from receber "
        "where orc_numero = :orc order by ctr_titular"_s,
        {{u"orc"_s, number}});
    ASSERT_EQ(rows.rows.size(), 3);
    QSet<int> entries;
    Currency total;
    for (const QVariantList& row : rows.rows) {
        EXPECT_LT(row[0].toInt(), 99999999);
        entries << row[0].toInt();
        total += valueconversion::toCurrency(row[1]);
        EXPECT_EQ(valueconversion::toCurrency(row[2]), Currency());
        EXPECT_EQ(row[4].toInt(), 4);
        EXPECT_EQ(row[5].toInt(), result.pedido);
    }
    EXPECT_EQ(entries.size(), 3);
    EXPECT_EQ(total, Currency(20));
    EXPECT_EQ(rows.rows[0][3].toString(), u"01"_s);
    EXPECT_EQ(balance(20), Currency(20));
    EXPECT_EQ(stock(), Currency(8));
    EXPECT_EQ(value(u"select cli_libera from cliente where cli_codigo = 20"_s).toInt(), 0);
}

TEST_F(SaleClosing, TheDownPaymentIsPaidOnTheSaleDateAndTheBillingDateDatesEveryInstalment) {
    const int number = document(3);
    const QDate billing = shopToday().addDays(40);
    db->execute(u"update cliente set cli_vencimento = :venc where cli_codigo = 20"_s,
                {{u"venc"_s, QDateTime(billing, QTime())}});
    SaleClosingInput in = input(number);
    in.date = shopToday().addDays(-1);  // kept by the operator
    writeInstalments(*db, number, ParcelasPorForma(formPlanFor(*db, number, 20, in.date, {})));
    writeInstalments(*db, number, {{0, in.date, cents(500), 1, u"DINHEIRO"_s}});
    closeSale(*dmvend->juxdados, in);
    const ResultSet entrada = db->query(
        u"select ctr_credito, ctr_data, ctr_pgto from receber where orc_numero = :orc and ctr_titular = 'Entrada'"_s,
        {{u"orc"_s, number}});
    ASSERT_EQ(entrada.rows.size(), 1);
    EXPECT_EQ(valueconversion::toCurrency(entrada.rows[0][0]), cents(500));
    EXPECT_EQ(entrada.rows[0][1].toDateTime().date(), in.date);
    EXPECT_EQ(count(u"select count(*) from receber where orc_numero = :orc and ctr_titular <> 'Entrada' "
                    "and ctr_vencto = :venc"_s,
                    {{u"orc"_s, number}, {u"venc"_s, QDateTime(billing, QTime())}}),
              3);
}

TEST_F(SaleClosing, WhatSettingsAndQuotesLeaveOut) {
    // A cash sale to the walk-in customer without GRAVAVENDASAVULSAS: no receivables.
    const int walkIn = document(1, 1);
    SaleClosingInput cash = input(walkIn, 1);
    cash.gravaVendasAvulsas = u"N"_s;
    EXPECT_EQ(closeSale(*dmvend->juxdados, cash).receivables, 0);
    EXPECT_EQ(receivables(walkIn), 0);
    EXPECT_EQ(stock(), Currency(8));

    // A form paid at once writes paid receivables.
    const int paidAtOnce = document(1);
    closeSale(*dmvend->juxdados, input(paidAtOnce));
    EXPECT_EQ(count(u"select count(*) from receber where orc_numero = :orc and ctr_pgto is not null "
                    "and ctr_credito = ctr_debito"_s,
                    {{u"orc"_s, paidAtOnce}}),
              1);
    EXPECT_EQ(stock(), Currency(6));

    // A quote: no number, receivables or stock.
    const int pedidoBefore = int(db->nextGeneratorValue(u"pedido_id"_s, 0));
    const int quote = document(3);
    SaleClosingInput quoted = input(quote);
    quoted.quote = true;
    EXPECT_EQ(closeSale(*dmvend->juxdados, quoted).pedido, 0);
    EXPECT_EQ(headerValue(quote, u"orc_pedido"_s).toInt(), 0);
    EXPECT_EQ(receivables(quote), 0);
    EXPECT_EQ(stock(), Currency(6));
    EXPECT_EQ(db->nextGeneratorValue(u"pedido_id"_s, 0), pedidoBefore);

    // The database moves the stock.
    const int byTrigger = document(1);
    SaleClosingInput trigger = input(byTrigger);
    trigger.trgEstoque = u"S"_s;
    EXPECT_FALSE(closeSale(*dmvend->juxdados, trigger).stockMoved);
    EXPECT_EQ(stock(), Currency(6));
}

TEST_F(SaleClosing, AFailureBeforeTheStockWritesNothingAndTheSaleClosesLater) {
    const int number = document(3);
    refuseStockChanges();
    EXPECT_THROW(closeSale(*dmvend->juxdados, input(number)), DatabaseError);
    EXPECT_FALSE(dmvend->juxdados->inTransaction());
    EXPECT_EQ(headerValue(number, u"orc_pedido"_s).toInt(), 0);
    EXPECT_EQ(receivables(number), 0);
    EXPECT_EQ(count(u"select count(*) from pagamento where orc_numero = :orc"_s, {{u"orc"_s, number}}), 0);
    // The balance row may be made on its own, holding what was committed.
    EXPECT_EQ(valueconversion::toCurrency(value(u"select coalesce(sum(saldo), 0) from saldocli where cli_codigo = 20"_s)),
              Currency());
    EXPECT_EQ(value(u"select cli_libera from cliente where cli_codigo = 20"_s).toInt(), 1);
    EXPECT_EQ(stock(), Currency(10));

    db->executeDirect(u"drop trigger refuse_stock"_s);
    EXPECT_GT(closeSale(*dmvend->juxdados, input(number)).pedido, 0);
    EXPECT_EQ(receivables(number), 3);
    EXPECT_EQ(stock(), Currency(8));
}

TEST_F(SaleClosing, TwoTerminalsClosingAtOnceGetTheirOwnNumbers) {
    db->execute(u"insert into cliente (cli_codigo, cli_nome, cli_situacao, cli_libera) values (21, 'ANA', 'N', 0)"_s);
    const int first = document(3), second = document(3, 21);
    std::vector<std::unique_ptr<FirebirdConnection>> terminals;
    terminals.push_back(database.connect());
    terminals.push_back(database.connect());
    SaleClosingResult results[2];
    std::vector<std::thread> closing;
    for (int i = 0; i < 2; ++i) {
        SaleClosingInput in = input(i == 0 ? first : second, i == 0 ? 20 : 21);
        in.trgEstoque = u"S"_s;  // the stock write-off is the data module's
        closing.emplace_back([&, i, in] { results[i] = closeSale(*terminals[size_t(i)], in); });
    }
    for (std::thread& t : closing) t.join();
    EXPECT_NE(results[0].pedido, results[1].pedido);
    EXPECT_GT(results[0].pedido, 0);
    EXPECT_EQ(count(u"select count(distinct ctr_lcto) from receber where orc_numero in (:a, :b)"_s,
                    {{u"a"_s, first}, {u"b"_s, second}}),
              6);
    EXPECT_EQ(balance(20), Currency(20));
    EXPECT_EQ(balance(21), Currency(20));
}

// A cash order recalled, one more unit added and the rest put on account
// in a later shift: the cash taken at its closing stays (its payment line
// and its paid entry), the order keeps its number, shift and day, and only
// the rest is recorded, in the shift that takes it. Below what it was
// closed with, or as a quote, it is refused and nothing changes.
TEST_F(SaleClosing, ARecalledOrderClosedAgainKeepsWhatItWasClosedWith) {
    const int number = document(1);
    const int pedido = closeSale(*dmvend->juxdados, input(number)).pedido;
    const QVariant cashEntry =
        value(u"select ctr_lcto from receber where orc_numero = :orc and ctr_credito = 20"_s, {{u"orc"_s, number}});
    ASSERT_FALSE(cashEntry.isNull());
    const DocumentSnapshot closed = DocumentSnapshot::take(*db, number);
    db->execute(u"insert into caixa (cax_data, cax_terminal, cax_turno, cax_codigo, cax_id) "
                "values (cast(shop_now() as date), 0, 2, 7, 2)"_s);
    db->execute(u"update itensorca set ite_quantidade = 3, ite_total = 30 where orc_numero = :orc"_s,
                {{u"orc"_s, number}});

    SaleClosingInput in = input(number);
    in.reopening = &closed;
    const KeptPayments kept = keptOnClosing(in);
    EXPECT_EQ(kept.lastPayment, 1);
    EXPECT_EQ(kept.amount, Currency(20));
    recordPayment(*db, number, paymentFormTerms(*db, 3), Currency(10), Currency(10));
    const qint64 generator = db->nextGeneratorValue(u"pedido_id"_s, 0);
    EXPECT_EQ(closeSale(*dmvend->juxdados, in).pedido, pedido);
    EXPECT_EQ(db->nextGeneratorValue(u"pedido_id"_s, 0), generator);
    EXPECT_EQ(headerValue(number, u"orc_pedido || '/' || cax_turno"_s).toString(), u"%1/1"_s.arg(pedido));
    EXPECT_EQ(valueconversion::toCurrency(headerValue(number, u"onf_total"_s)), Currency(30));
    EXPECT_EQ(stock(), Currency(7));
    EXPECT_EQ(
        value(u"select list(fpg_codigo || ':' || cast(opg_real as numeric(9,2)) || ':' || "
              "coalesce(opg_turno, 0), ' ') from (select * from orcapg where orc_numero = :orc order by opg_ordem)"_s,
              {{u"orc"_s, number}})
            .toString(),
        u"1:20.00:1 3:10.00:2"_s);  // each line in the shift that took it
    EXPECT_EQ(
        value(u"select ctr_lcto from receber where orc_numero = :orc and ctr_credito = 20"_s, {{u"orc"_s, number}}),
        cashEntry);
    EXPECT_EQ(receivables(number), 4);  // the cash entry and the rest's three instalments
    EXPECT_EQ(balance(20), Currency(10));
    EXPECT_EQ(loadCashClosing(*db, shopToday(), 7, 1).salesTotal(), Currency(20));
    EXPECT_EQ(loadCashClosing(*db, shopToday(), 7, 2).salesTotal(), Currency(10));

    // Below what it was closed with, or as a quote, it is refused.
    const DocumentSnapshot closedAgain = DocumentSnapshot::take(*db, number);
    in.reopening = &closedAgain;
    in.quote = true;
    try {
        closeSale(*dmvend->juxdados, in);
        ADD_FAILURE() << "a closed order closed as a quote";
    } catch (const std::runtime_error& refused) {
        EXPECT_TRUE(QString::fromUtf8(refused.what()).startsWith(u"Este pedido já foi fechado e não pode voltar"_s))
            << refused.what();
    }
    in.quote = false;
    db->execute(u"update itensorca set ite_quantidade = 2, ite_total = 20 where orc_numero = :orc"_s,
                {{u"orc"_s, number}});
    try {
        closeSale(*dmvend->juxdados, in);
        ADD_FAILURE() << "closed below what was received";
    } catch (const std::runtime_error& refused) {
        EXPECT_TRUE(QString::fromUtf8(refused.what()).startsWith(u"Este pedido já foi fechado com R$ 30,00"_s))
            << refused.what();
    }
    EXPECT_EQ(headerValue(number, u"orc_pedido"_s).toInt(), pedido);
    EXPECT_EQ(stock(), Currency(7));
    EXPECT_EQ(receivables(number), 4);
}

// The instalment a cash order was closed with (its paid entry) taken out or
// changed in the instalments of the recall, the rest put on account to cover
// the new total: the customer would owe what he paid. The closing is refused
// and the order, its receivables and the customer's balance stay as closed.
TEST_F(SaleClosing, ARecalledOrderKeepsTheInstalmentsItWasClosedWith) {
    const struct {
        const char* change;
        const char16_t* sql;
    } cases[] = {
        {"kept instalment deleted", u"delete from pagamento where orc_numero = :orc and pag_ordem = 1"},
        {"kept instalment lowered", u"update pagamento set pag_valor = 5 where orc_numero = :orc and pag_ordem = 1"},
        {"kept instalment moved",
         u"update pagamento set pag_vencimento = cast(shop_now() as date) + 30 "
         "where orc_numero = :orc and pag_ordem = 1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        const int number = document(1);
        closeSale(*dmvend->juxdados, input(number));
        const DocumentSnapshot closed = DocumentSnapshot::take(*db, number);
        db->execute(u"update itensorca set ite_quantidade = 3, ite_total = 30 where orc_numero = :orc"_s,
                    {{u"orc"_s, number}});
        recordPayment(*db, number, paymentFormTerms(*db, 3), Currency(10), Currency(10));
        db->execute(QString::fromUtf16(c.sql), {{u"orc"_s, number}});
        db->execute(
            u"insert into pagamento (emp_numero, orc_numero, pag_ordem, pag_vencimento, pag_valor, fpg_codigo) "
            "values (1, :orc, 2, cast(shop_now() as date) + 30, "
            "30 - (select coalesce(sum(pag_valor), 0) from pagamento where orc_numero = :orc), 3)"_s,
            {{u"orc"_s, number}});

        SaleClosingInput in = input(number);
        in.reopening = &closed;
        try {
            closeSale(*dmvend->juxdados, in);
            ADD_FAILURE() << "closed with a kept instalment changed";
        } catch (const std::runtime_error& refused) {
            EXPECT_TRUE(QString::fromUtf8(refused.what())
                            .startsWith(u"Este pedido já foi fechado com a parcela de R$ 20,00 com vencimento em "_s))
                << refused.what();
        }
        EXPECT_EQ(count(u"select count(*) from receber where orc_numero = :orc and ctr_debito > ctr_credito"_s,
                        {{u"orc"_s, number}}),
                  0);
        EXPECT_EQ(balance(20), Currency());
    }
}

// Goods on approval for the walk-in customer, whose sales write receivables:
// the conditional's instalment is no debt, and none is written.
TEST_F(SaleClosing, AConditionalWritesNoReceivableEvenForTheWalkInCustomer) {
    db->execute(u"insert into formapg (fpg_codigo, fpg_descricao, fpg_credito) values (8, 'CONDICIONAL', 'C')"_s);
    for (const auto& [form, entries] : {std::pair{1, 1}, std::pair{8, 0}}) {
        SCOPED_TRACE(form);
        const int number = document(form, 1);
        closeSale(*dmvend->juxdados, input(number, 1));
        EXPECT_EQ(receivables(number), entries);
    }
}

// An order of 20,00 closed with each kind of payment form, then brought
// back. Paid at once ("S"), on account ("N") or in a form of no kind, it
// took money: its payment line and instalments stay, counted as paid. "Sem
// Caixa" ("C", goods on approval) took none: its rows go while the order is
// held, nothing is kept, and they are back as they were when the sale is
// dropped.
TEST_F(SaleClosing, ARecalledOrderKeepsOnlyThePaymentsThatTookMoney) {
    db->execute(u"insert into formapg (fpg_codigo, fpg_descricao, fpg_credito) values (8, 'CONDICIONAL', 'C')"_s);
    db->execute(u"insert into formapg (fpg_codigo, fpg_descricao) values (9, 'VALE')"_s);
    const struct {
        int form;
        bool tookMoney;
        int instalments;
    } kinds[] = {{1, true, 1}, {3, true, 3}, {8, false, 1}, {9, true, 1}};
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.form);
        const int number = document(kind.form);
        closeSale(*dmvend->juxdados, input(number));
        const Params key{{u"orc"_s, number}};
        const auto rows = [&] {
            return count(u"select count(*) from orcapg where orc_numero = :orc"_s, key) * 10 +
                   count(u"select count(*) from pagamento where orc_numero = :orc"_s, key);
        };
        const int closedRows = 10 + kind.instalments;
        ASSERT_EQ(rows(), closedRows);

        RecalledOrder order;
        order.hold(*db, number);
        const KeptPayments kept = order.kept();
        EXPECT_EQ(order.keepsPayments(), kind.tookMoney);
        EXPECT_EQ(kept.amount, kind.tookMoney ? Currency(20) : Currency());
        EXPECT_EQ(kept.lastPayment, kind.tookMoney ? 1 : -1);
        EXPECT_EQ(kept.lastInstalment, kind.tookMoney ? kind.instalments : -1);
        EXPECT_EQ(rows(), kind.tookMoney ? closedRows : 0);
        order.drop(*db);
        EXPECT_EQ(rows(), closedRows);
    }
}

}  // namespace
