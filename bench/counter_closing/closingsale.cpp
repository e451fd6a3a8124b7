/*
 * Prepares what a closing bench needs before its clock starts: a payment form, then a committed
 * sale paid with it, described by the input that `closeSale` takes.
 */
#include "bench/counter_closing/closingsale.h"

#include "bench/support/benchsupport.h"
#include "platform/clock/shopclock.h"
#include "platform/db/firebirdconnection.h"
#include "platform/text/currency.h"
#include "sales/counter/counterpayments.h"

#include <QDate>

using namespace Qt::StringLiterals;

int registerFormOnAccount(FirebirdConnection& db, int instalments) {
    return registerPaymentForm(db, u"CREDIARIO %1X"_s.arg(instalments), u"N"_s, instalments);
}

SaleClosingInput openSaleOnAccount(FirebirdConnection& db, int form, int customer, int items, int products,
                                   std::mt19937& random) {
    // A generator works outside transactions, so a sale rolled back leaves its number unused
    // rather than free for the next one.
    const int number = int(db.nextGeneratorValue(u"orcamento_id"_s));
    // Header, items and payment are committed together, before the input is returned, so the
    // closing starts from a complete sale.
    TransactionGuard transaction(db);
    db.execute(
        u"insert into orcamento (emp_codigo, orc_numero, cli_codigo, orc_nome, orc_pedido, orc_formapg, orc_tipo, "
        "orc_data, cfo_codigo) values (1, :orc, :cli, 'CLIENTE', 0, 1, 'O', current_date, '5102')"_s,
        {{u"orc"_s, number}, {u"cli"_s, customer}});
    std::uniform_int_distribution<int> product(1, products);
    for (int item = 1; item <= items; ++item)
        db.execute(
            u"insert into itensorca (emp_codigo, orc_numero, pro_codigo, ite_item, ite_quantidade, ite_unitario, "
            "ite_total, ite_baseicms, ite_icms) values (1, :orc, :pro, :item, 1, 10, 10, 10, 1.8)"_s,
            {{u"orc"_s, number}, {u"pro"_s, product(random)}, {u"item"_s, item}});
    // Each line is one unit at 10, so the payment must be items * 10: 100 lines make 1000.
    recordPayment(db, number, paymentFormTerms(db, form), Currency(items * 10), Currency(items * 10));
    transaction.commit();

    SaleClosingInput input;
    input.customer = customer;
    input.number = number;
    input.date = input.today = shopToday();
    input.nome = u"CLIENTE"_s;
    input.terminal = 1;
    return input;
}
