/*
 * Fills, checks and saves an order's header, and removes what its closings wrote. saveOrderHeader
 * checks the customer first, then recomputes the total and posts, so the stored total fits the
 * items and discount of that moment. copyClient only sets fields on the open record and leaves the
 * posting to a later save. The deletions work on the database by order number and do not touch the
 * dataset.
 */
#include "service/orderheader.h"

#include "app/datamodule.h"
#include "app/nextcode.h"
#include "platform/db/connection.h"
#include "platform/db/dataset.h"
#include "platform/db/valueconversion.h"
#include "service/orderitems.h"

#include <optional>

using namespace Qt::StringLiterals;
using namespace valueconversion;

namespace {

// An unknown or empty city code falls back to the city of company 1.
QString cityName(Connection& db, const QVariant& city) {
    const QVariant name = db.value(u"select cid_nome from cidade where cid_codigo = :cid"_s, {{u"cid"_s, city}});
    if (!name.isNull()) return toText(name);
    return toText(db.value(
        u"select c.cid_nome from empresa e join cidade c on c.cid_codigo = e.cid_codigo where e.emp_empresa = 1"_s));
}

}  // namespace

Currency recomputeOrderTotal(Dataset& order, Currency itemsSum) {
    // Items of 100 less a discount of 30 give 70; a discount of 120 gives 0, not -20.
    const Currency total = std::max(Currency(), itemsSum - order.fieldByName(u"ORD_DESCONTO"_s).asCurrency());
    order.fieldByName(u"ORD_TOTAL"_s).setValue(total);
    return total;
}

// Both ends count as fitting: no discount, and one equal to the whole sum.
bool orderDiscountFits(Currency discount, Currency itemsSum) { return discount >= Currency() && discount <= itemsSum; }

bool customerRegistered(Connection& db, int customer) {
    return !db.value(u"select cli_codigo from cliente where cli_codigo = :cli"_s, {{u"cli"_s, customer}}).isNull();
}

void refuseUnknownCustomer(Connection& db, int customer) {
    if (!customerRegistered(db, customer)) throw UnknownCustomerRefusal();
}

int saveOrderHeader(Dataset& order) {
    Connection& db = *order.connection();
    refuseUnknownCustomer(db, order.fieldByName(u"CLI_CODIGO"_s).asInteger());
    Field& delivered = order.fieldByName(u"ORD_ENTREGUE"_s);
    // A date before 1901 is taken as no delivery and stored as null.
    if (!delivered.isNull() && delivered.asDate() < QDate(1901, 1, 1)) delivered.setValue(QVariant());
    // An existing order keeps its number, and its total is rebuilt from the items in the database,
    // not from the figure in the record.
    if (order.state() != Dataset::State::Insert) {
        recomputeOrderTotal(order, itemsTotal(db, order.fieldByName(u"ORD_NUMERO"_s).asInteger()));
        order.post();
        return order.fieldByName(u"ORD_NUMERO"_s).asInteger();
    }
    recomputeOrderTotal(order, Currency());  // a new order has no items yet
    // Company 1 keeps the last number given: an order deleted since keeps its number.
    const NextCodeQuery numbering{u"ORDEMSERV"_s, u"ORD_NUMERO"_s, {}, {},
                                  u"select coalesce(max(emp_os), 0) from empresa where emp_empresa = 1"_s};
    // The number is known only inside the callback, so it goes into the record there, just before
    // the post; the counter of company 1 is then raised to it.
    return insertWithNextCode(db, numbering, [&order](Connection& tx, int number) {
        order.fieldByName(u"ORD_NUMERO"_s).setValue(number);
        order.post();
        tx.execute(
            u"update empresa set emp_os = :num, emp_orcamento = coalesce(emp_orcamento, 0) + 1 "
            "where emp_empresa = 1"_s,
            {{u"num"_s, number}});
    });
}

bool copyClient(Dataset& order, int client, bool withName) {
    Dataset& cliente = *dmvend->tblcliente;
    cliente.reopen({{u"cli"_s, client}});
    // An unknown client leaves the order's fields as they were.
    if (cliente.isEmpty()) return false;
    auto text = [&cliente](const char* name) { return cliente.fieldByName(QLatin1String(name)).asString(); };
    auto set = [&order](const char* name, const QVariant& value) {
        order.fieldByName(QLatin1String(name)).setValue(value);
    };
    set("CLI_CODIGO", client);
    set("ORD_CIDADE", cityName(*order.connection(), cliente.fieldByName(u"CID_CODIGO"_s).value()));
    if (withName) set("ORD_CLIENTE", text("CLI_NOME"));
    set("ORD_ENDERECO", text("CLI_ENDERECO").trimmed() + u',' + text("CLI_ENDNUMERO").trimmed());
    set("ORD_BAIRRO", text("CLI_BAIRRO"));
    set("ORD_ESTADO", text("CLI_ESTADO"));
    set("ORD_TELEFONE", text("CLI_TELEFONE"));
    set("ORD_CPF", text("CLI_CPF"));
    return true;
}

bool customerBlocked(Connection& db, int customer) {
    return toText(db.value(u"select cli_situacao from cliente where cli_codigo = :cli"_s, {{u"cli"_s, customer}}))
               .trimmed() == u"S";
}

bool orderStored(Connection& db, int order) {
    return db.value(u"select count(*) from ordemserv where ord_numero = :ord"_s, {{u"ord"_s, order}}).toInt() > 0;
}

// Items and payment lines go before the document they belong to. No transaction is opened here, so
// a caller that needs all or nothing has to hold one.
void deleteOrderDocuments(Connection& db, int order) {
    const ResultSet documents =
        db.query(u"select emp_codigo, orc_numero from orcamento where ord_numero = :ord"_s, {{u"ord"_s, order}});
    for (const QVariantList& document : documents.rows) {
        const Params doc{{u"emp"_s, document.at(0)}, {u"orc"_s, document.at(1)}};
        for (const char* table : {"itensorca", "orcapg", "orcamento"})
            db.execute(u"delete from %1 where emp_codigo = :emp and orc_numero = :orc"_s.arg(QLatin1String(table)),
                       doc);
    }
}

void deleteOrderReceivables(Connection& db, int order, OrderReceivables which) {
    std::optional<TransactionGuard> own;
    if (!db.inTransaction()) own.emplace(db);
    // The order's number is its own in every company.
    QString ofTheOrder = u"from receber where ord_numero = :ord"_s;
    // Any credit or a payment date marks a receivable as paid: 10 received of 100 is enough to
    // keep it, and a null credit counts as 0.
    if (which == OrderReceivables::Unpaid) ofTheOrder += u" and coalesce(ctr_credito, 0) = 0 and ctr_pgto is null"_s;
    const Params key{{u"ord"_s, order}};
    // The customers and companies are collected first, because after the deletion nothing would
    // tell whose balances to renew.
    const ResultSet owners = db.query(u"select distinct cli_codigo, emp_codigo "_s + ofTheOrder, key);
    db.execute(u"delete "_s + ofTheOrder, key);
    // The customers' running balances, as after any receivable deleted.
    for (const QVariantList& owner : owners.rows)
        db.execute(u"execute procedure prc_gravarec(:cli, null, 0, :emp, 0, 0, 0)"_s,
                   {{u"cli"_s, owner.at(0)}, {u"emp"_s, owner.at(1)}});
    if (own) own->commit();
}
