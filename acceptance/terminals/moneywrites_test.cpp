// Money written by two cash desks on one customer's account: each write-off
// reads its rows again under lock, so the second never pays again what the
// first paid nor writes over it; two closings of one customer both go through.

#include "acceptance/terminals/terminalsfixture.h"
#include "app/receivedmoney.h"
#include "finance/billing/billingrun.h"
#include "finance/plans/instalmentplan.h"
#include "finance/plans/planwriter.h"
#include "finance/plans/renegotiation.h"
#include "finance/receivablerows.h"
#include "finance/receivablewriteoff.h"
#include "nfe/screens/acoesdocumento.h"
#include "platform/clock/shopclock.h"
#include "platform/db/databaseerror.h"
#include "purchasing/receiptkey.h"
#include "purchasing/receiptpayables.h"
#include "sales/counter/saleclosing.h"

#include <QDateTime>

#include <exception>
#include <thread>

using namespace Qt::StringLiterals;

namespace {

constexpr int Customer = 11;

class MoneyOnTwoTerminals : public TwoTerminals {
protected:
    const QDate today = shopToday();

    // An open instalment of the customer; answers its CTR_LCTO.
    int addInstalment(int month, const char* debit) {
        const int entry = int(reader->nextGeneratorValue(u"GCTRLCTO"_s));
        reader->execute(u"insert into receber (emp_codigo, ctr_lcto, cli_codigo, ctr_data, ctr_vencto, ctr_debito, "
                        "ctr_credito, his_codigo, ctr_obsv) values (1, :lcto, :cli, :data, :vencto, :deb, 0, 0, 'VENDA')"_s,
                        {{u"lcto"_s, entry},
                         {u"cli"_s, Customer},
                         {u"data"_s, QDateTime(QDate(2026, 1, 1), QTime())},
                         {u"vencto"_s, QDateTime(QDate(2026, month, 10), QTime())},
                         {u"deb"_s, currencyValue(money(debit))}});
        recomputeClientBalance(*reader, Customer);
        return entry;
    }
    // The cash desk of `cashier`, who is terminal `cashier` too.
    ReceivableWriteOff cashDesk(Connection& db, int cashier) {
        const PaymentDetails payment{1, today, u"CAIXA %1"_s.arg(cashier),
                                     {cashier, 1, QDateTime(today, QTime())}, cashier};
        return {db, Customer, payment, u"01"_s, {}};
    }
    Currency amount(const QString& sql, const Params& params = {}) { return amountOf(value(sql, params)); }
    Currency balance() { return amount(u"select saldo from saldocli where cli_codigo = 11"_s); }
    Currency takenBy(int cashier) {
        return amount(u"select sum(ctr_credito) from receber where cli_codigo = 11 and cax_codigo = :c"_s,
                      {{u"c"_s, cashier}});
    }
};

TEST_F(MoneyOnTwoTerminals, APartialWriteOffFromAnAccountReadBeforeAnotherTerminalPaidItIsRefused) {
    const int entry = addInstalment(4, "10,00");
    // Both screens show the instalment 10,00 open; each takes 4,00.
    const Params edited{{u"CTR_CREDITO"_s, currencyValue(money("4,00"))},
                        {u"CTR_PGTO"_s, QDateTime(today, QTime())},
                        {u"FPG_CODIGO"_s, 1}};
    cashDesk(*first, 1).payPart({1, entry}, edited, money("10,00"));
    try {
        cashDesk(*second, 2).payPart({1, entry}, edited, money("10,00"));
        FAIL() << "the second terminal paid the instalment again";
    } catch (const EntryChanged& refused) {
        EXPECT_EQ(QString::fromUtf8(refused.what()), u"A parcela com vencimento em 10/04/2026 já está paga!"_s);
    }
    EXPECT_EQ(takenBy(1), money("4,00"));
    EXPECT_EQ(takenBy(2), Currency());
    EXPECT_EQ(value(u"select count(*) from receber where cli_codigo = 11"_s).toInt(), 2);
    EXPECT_EQ(balance(), money("6,00"));
}

TEST_F(MoneyOnTwoTerminals, AWriteOffOfAnInstalmentChangedSinceTheScreenReadItIsRefused) {
    const int entry = addInstalment(4, "10,00");
    first->execute(u"update receber set ctr_debito = 12 where ctr_lcto = :l"_s, {{u"l"_s, entry}});
    const Params edited{{u"CTR_CREDITO"_s, currencyValue(money("4,00"))}};
    for (const std::function<void()>& writeOff : std::initializer_list<std::function<void()>>{
             [&] { cashDesk(*second, 2).payInFull({1, entry}, money("10,00")); },
             [&] { cashDesk(*second, 2).payPart({1, entry}, edited, money("10,00")); },
             [&] { cashDesk(*second, 2).paySelection({entry}, {money("10,00")}); },
         })
        EXPECT_THROW(writeOff(), EntryChanged);
    EXPECT_EQ(takenBy(2), Currency());
    EXPECT_EQ(value(u"select count(*) from receber where cli_codigo = 11"_s).toInt(), 1);
}

// The second terminal lists the open instalments; before it writes them off
// the first terminal pays them and commits.
TEST_F(MoneyOnTwoTerminals, TwoTotalWriteOffsAtOnceKeepBothPayments) {
    const int january = addInstalment(1, "10,00");
    addInstalment(3, "10,00");
    InterleavedConnection late(*second);
    late.afterQuery(u"coalesce(ctr_credito, 0) = 0"_s,
                    [&] { cashDesk(*first, 1).spread(money("20,00"), {1, january}); });
    const SpreadResult result = cashDesk(late, 2).spread(money("20,00"), {1, january});

    EXPECT_EQ(result.settled, money("20,00"));
    EXPECT_EQ(value(u"select count(*) from receber where cli_codigo = 11 and ctr_debito = 10 and ctr_credito = 10 "
                    "and cax_codigo = 1"_s)
                  .toInt(),
              2);
    // The money the second desk took stays on the account as a payment.
    EXPECT_EQ(takenBy(2), money("20,00"));
    EXPECT_EQ(balance(), money("-20,00"));
}

// The first terminal's write-off is not committed yet when the second reaches
// the same instalments: the second is refused at once and writes nothing.
TEST_F(MoneyOnTwoTerminals, AWriteOffMeetingAnotherStillRunningIsToldInTheOperatorsWords) {
    const int january = addInstalment(1, "10,00");
    InterleavedConnection held(*first);
    held.beforeCommit([&] {
        try {
            cashDesk(*second, 2).spread(money("10,00"), {1, january});
            ADD_FAILURE() << "the second terminal wrote over a payment not committed yet";
        } catch (const DatabaseError& refused) {
            EXPECT_EQ(refused.reason(), DatabaseError::Reason::LockConflict);
            EXPECT_TRUE(refused.message().startsWith(u"O registro está em uso por outro terminal"_s));
        }
    });
    cashDesk(held, 1).spread(money("10,00"), {1, january});
    EXPECT_EQ(takenBy(1), money("10,00"));
    EXPECT_EQ(takenBy(2), Currency());
}

// Each closing writes its receivable and recomputes the customer's balance,
// which the customer has no row of yet.
TEST_F(MoneyOnTwoTerminals, TwoCreditClosingsOfOneCustomerAtTheSameInstantBothGoThrough) {
    auto receivable = [this](Connection& db, const char* debit) {
        return Params{{u"EMP_CODIGO"_s, 1},
                      {u"CTR_LCTO"_s, db.nextGeneratorValue(u"GCTRLCTO"_s)},
                      {u"CLI_CODIGO"_s, Customer},
                      {u"CTR_VENCTO"_s, QDateTime(today.addDays(30), QTime())},
                      {u"CTR_DEBITO"_s, currencyValue(money(debit))},
                      {u"CTR_CREDITO"_s, currencyValue(Currency())}};
    };
    first->beginTransaction();
    postReceivable(*first, receivable(*first, "30,00"), Customer, {});
    std::exception_ptr failure;
    std::thread other([&] {
        try {
            TransactionGuard closing(*second);
            postReceivable(*second, receivable(*second, "20,00"), Customer, {});
            closing.commit();
        } catch (...) {
            failure = std::current_exception();
        }
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    first->commit();
    other.join();
    try {
        if (failure) std::rethrow_exception(failure);
    } catch (const std::exception& refused) {
        FAIL() << "the second closing was refused: " << refused.what();
    }
    EXPECT_EQ(value(u"select count(*) from receber where cli_codigo = 11"_s).toInt(), 2);
    EXPECT_EQ(balance(), money("50,00"));
}

// The renegotiation screen copied the debt when it opened; another terminal
// then took a payment of one of its instalments.
TEST_F(MoneyOnTwoTerminals, ARenegotiationOfADebtPaidInPartSinceItOpenedIsRefused) {
    const int january = addInstalment(1, "100,00");
    addInstalment(2, "100,00");
    const QDate today = shopToday();
    copyForRenegotiation(*first, RenegotiationMode::Whole, {1, Customer, 0}, today);
    const Currency debt = renegotiationBalance(*first, RenegotiationMode::Whole, {1, Customer, 0}, today);
    cashDesk(*second, 2).payInFull({1, january}, money("100,00"));

    EXPECT_THROW(writeRenegotiationPlan(*first, calculatePlan({debt, 2, {}, today.addMonths(1)}, {1, 0, Customer, today},
                                                              today),
                                        RenegotiationScope::Client, today),
                 EntryChanged);
    EXPECT_EQ(value(u"select count(*) from receber where cli_codigo = 11 and ctr_obsv = 'RNG'"_s).toInt(), 0);
    EXPECT_EQ(takenBy(2), money("100,00"));
    EXPECT_EQ(balance(), money("100,00"));
}

// The billing found the customer's open bill of the due date; before it adds
// the order to it, another terminal takes the bill's payment.
TEST_F(MoneyOnTwoTerminals, ABillingThatMeetsABillPaidMeanwhileWritesNothing) {
    const QDate due(2026, 4, 10);
    const int bill = int(reader->nextGeneratorValue(u"GCTRLCTO"_s));
    reader->execute(u"insert into receber (emp_codigo, ctr_lcto, cli_codigo, ctr_data, ctr_vencto, ctr_debito, "
                    "ctr_credito) values (1, :l, 11, :d, :v, 50, 0)"_s,
                    {{u"l"_s, bill}, {u"d"_s, QDateTime(QDate(2026, 3, 1), QTime())}, {u"v"_s, QDateTime(due, QTime())}});
    // An earlier run's: it bills order 100.
    reader->execute(u"insert into orcarec (rec_lcto, rec_orcamento, rec_valor) values (:l, 100, 50)"_s,
                    {{u"l"_s, bill}});
    reader->execute(u"insert into orcamento (emp_codigo, orc_numero, cli_codigo, orc_data, orc_pedido, orc_tipo, "
                    "onf_total, orc_nome) values (1, 101, 11, :d, 101, 'O', 30, 'CLIENTE')"_s,
                    {{u"d"_s, QDateTime(QDate(2026, 3, 5), QTime())}});
    InterleavedConnection billing(*first);
    billing.afterQuery(u"r.ctr_vencto = :venc and r.ctr_credito = 0"_s, [&] {
        second->execute(u"update receber set ctr_credito = 50, ctr_pgto = cast(shop_now() as date), cax_codigo = 2 "
                        "where ctr_lcto = :l"_s,
                        {{u"l"_s, bill}});
    });
    EXPECT_THROW(runBilling(billing, {{2026, 3, 1}, {2026, 3, 31}, due, due}), EntryChanged);
    EXPECT_EQ(amount(u"select ctr_debito from receber where ctr_lcto = :l"_s, {{u"l"_s, bill}}), money("50,00"));
    EXPECT_EQ(takenBy(2), money("50,00"));
    EXPECT_TRUE(value(u"select orc_dtatua from orcamento where orc_numero = 101"_s).isNull());
}

// A goods receipt taken back deletes its payables; another terminal pays one
// of them after the receipt looked whether any was paid.
TEST_F(MoneyOnTwoTerminals, AReceiptsPayablesAreDeletedOnlyWhileNoneCanBePaid) {
    reader->execute(u"insert into pagar (emp_codigo, ctp_lcto, for_codigo, ctp_nota, ctp_serie, ctp_vencto, "
                    "ctp_debito, ctp_credito) values (1, 1, 5, '123', '1', cast(shop_now() as date), 100, 0)"_s);
    const QString pay = u"update pagar set ctp_credito = 100, ctp_dtpg = cast(shop_now() as date) where ctp_lcto = 1"_s;
    InterleavedConnection takingBack(*first);
    takingBack.afterQuery(u"ctp_dtpg is not null"_s, [&] {
        try {
            second->execute(pay);
            ADD_FAILURE() << "a payable was paid while its receipt was being taken back";
        } catch (const DatabaseError& refused) {
            EXPECT_EQ(refused.reason(), DatabaseError::Reason::LockConflict);
        }
    });
    TransactionGuard transaction(takingBack);
    deleteReceiptPayables(takingBack, {1, 5, u"123"_s, u"1"_s});
    transaction.commit();
    EXPECT_EQ(value(u"select count(*) from pagar"_s).toInt(), 0);
}

// A document taken back looks first whether anything was received on it;
// another terminal takes a payment of its instalment right after that look.
TEST_F(MoneyOnTwoTerminals, ADocumentTakenBackCannotBePaidAfterItsLookForPayments) {
    const int instalment = addInstalment(4, "10,00");
    reader->execute(u"update receber set orc_numero = 300 where ctr_lcto = :l"_s, {{u"l"_s, instalment}});
    InterleavedConnection takingBack(*first);
    takingBack.afterQuery(u"r.orc_numero = :num"_s, [&] {
        EXPECT_THROW(cashDesk(*second, 2).payInFull({1, instalment}, money("10,00")), DatabaseError);
    });
    TransactionGuard transaction(takingBack);
    refuseReceivedOnDocument(takingBack, 1, 300);
    transaction.commit();
    EXPECT_EQ(takenBy(2), Currency());
}

// An item given back takes its value off the sale's open instalments;
// another terminal takes a payment of one right after they were read.
TEST_F(MoneyOnTwoTerminals, AnItemGivenBackTakesItsValueOnlyFromInstalmentsStillOpen) {
    reader->execute(u"insert into orcamento (emp_codigo, orc_numero, cli_codigo, orc_pedido, orc_tipo, onf_total) "
                    "values (1, 300, 11, 300, 'O', 20)"_s);
    reader->execute(u"insert into itensorca (emp_codigo, orc_numero, pro_codigo, ite_item, ite_quantidade, ite_total) "
                    "values (1, 300, 22, 1, 1, 10)"_s);
    const int instalment = addInstalment(4, "20,00");
    reader->execute(u"update receber set orc_numero = 300 where ctr_lcto = :l"_s, {{u"l"_s, instalment}});
    InterleavedConnection givingBack(*first);
    givingBack.afterQuery(u"from receber where emp_codigo = :emp and cli_codigo = :cli"_s, [&] {
        EXPECT_THROW(cashDesk(*second, 2).payInFull({1, instalment}, money("20,00")), DatabaseError);
    });
    DevolveItem(givingBack, 1, 300, 22, 1, false);
    EXPECT_EQ(amount(u"select ctr_debito from receber where ctr_lcto = :l"_s, {{u"l"_s, instalment}}), money("10,00"));
    EXPECT_EQ(takenBy(2), Currency());
}

}  // namespace
