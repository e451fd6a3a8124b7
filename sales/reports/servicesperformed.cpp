/*
 * Builds the query that picks the service orders of the report and runs the lookups that go with
 * it, the item sums of one order and the company's name.
 */
#include "sales/reports/servicesperformed.h"

#include "platform/db/connection.h"
#include "sales/reports/resultrow.h"

using namespace Qt::StringLiterals;

Statement servicesSelection(const ServicesFilter& f) {
    Conditions c;
    c.add(u"ord_numero is not null"_s).add(u"emp_codigo = :emp"_s, u"emp"_s, f.company);
    // A delivery date before 2000 counts as none. The nulls are tested apart because a comparison
    // with null is not true in SQL and would drop those rows.
    if (f.notDelivered)
        c.add(u"(ord_entregue is null or ord_entregue < :entrega)"_s, u"entrega"_s, QDateTime(QDate(2000, 1, 1), {}))
            .add(u"(ord_status is null or ord_status <> '2')"_s);
    if (f.onlyQuotes) c.add(u"ord_status = '2'"_s);
    const QString date = f.byDelivery ? u"ord_entregue"_s : u"ord_data"_s;
    c.addPeriod(date, f.from, f.to);
    return {u"select * from ordemserv"_s + c.where() + u" order by "_s + date + u", ord_cliente"_s, c.params()};
}

OrderSums orderSums(Connection& db, int order) {
    const ResultSet sums = db.query(
        u"select count(*) as itens, sum(ite_total) as total, sum(ite_totcusto) as custo from itos"
        u" where ord_numero = :numero"_s,
        {{u"numero"_s, order}});
    // An aggregate without "group by" returns one row even for an order without items, so row 0
    // exists; the count then tells "no items" from sums of zero.
    const ResultRow row(sums, 0);
    return {row.integer(u"ITENS"_s) > 0, row.money(u"TOTAL"_s), row.money(u"CUSTO"_s)};
}

QString servicesCompanyName(Connection& db, int company) {
    const QVariant name =
        db.value(u"select emp_descricao from empresa where emp_empresa = :emp"_s, {{u"emp"_s, company}});
    return name.isValid() ? name.toString() : u"Empresa Inválida"_s;
}
