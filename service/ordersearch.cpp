/*
 * Builds the SQL for finding orders, for the desk's list of open ones and for parts awaiting
 * hand-over, and deletes an order with what hangs on it. The query functions only return text and
 * parameters, so the caller runs them. Values a user types travel as bound parameters and do not
 * enter the SQL text. The deletion checks for received money before its first write and commits at
 * the end, so a refusal or an exception stores nothing.
 */
#include "service/ordersearch.h"

#include "platform/db/connection.h"
#include "platform/db/valueconversion.h"
#include "service/orderclosing.h"
#include "service/orderheader.h"
#include "service/orderitems.h"

using namespace Qt::StringLiterals;
using namespace valueconversion;

SelectQuery orderSearchQuery(const OrderSelection& selection) {
    SelectQuery query{
        u"select emp_codigo, ord_numero, ord_data, ord_cliente, ord_telefone, ord_entregue, "
        "ord_nserie, ord_status, ord_total from ordemserv"_s,
        {}};
    if (selection.number > 0) {
        // A number wins over the other criteria: number 12 with a date range typed searches for 12
        // alone.
        query.sql += u" where ord_numero = :num"_s;
        query.params.insert(u"num"_s, selection.number);
    } else if (!selection.from.isValid() || selection.from <= QDate(1980, 1, 1)) {
        if (!selection.identification.isEmpty()) {
            query.sql += u" where ord_nserie = :serie"_s;
            query.params.insert(u"serie"_s, selection.identification);
        } else if (!selection.client.isEmpty()) {
            query.sql += u" where ord_cliente like :cli"_s;
            query.params.insert(u"cli"_s, u'%' + selection.client + u'%');
        }
    } else {
        // A start on or before 01/01/1980 already counted as none, and an end before 2000 likewise
        // counts as open, so blank-like dates do not narrow the range.
        const QDate to = selection.to.isValid() && selection.to >= QDate(2000, 1, 1) ? selection.to : QDate(2200, 1, 1);
        query.sql += u" where ord_data between :de and :ate"_s;
        query.params.insert(u"de"_s, selection.from);
        query.params.insert(u"ate"_s, to);
    }
    query.sql += u" order by ord_numero desc"_s;
    return query;
}

// The day count up to 9999-12-31 shrinks as the forecast gets later, so ascending order puts the
// latest first. Padding to seven digits makes text order agree with number order, and a missing
// forecast counts from year 1 and sorts last.
QString openOrdersSql() {
    // Latest forecast date first, then by time: the key of IDX_ORDEMSERV_PREVISAO.
    return u"select * from ordemserv where ((ord_entregue < '2010-01-01' or ord_entregue is null) "
           "and ord_status <> '2') or ord_status is null "
           "order by lpad(datediff(day from coalesce(ord_previsao, date '0001-01-01') to date '9999-12-31'), 7, '0') "
           "|| coalesce(ord_horaprev, '')"_s;
}

QString supplyListSql() {
    return u"select i.*, o.ord_equipamento, p.local from itos i "
           "join ordemserv o on o.ord_numero = i.ord_numero "
           "left join produtos p on p.pro_codigo = i.pro_codigo "
           "left join grupo g on g.codigo = p.gru_codigo "
           "where (i.ite_entregue is null or i.ite_entregue <= '2010-01-01 00:00:00') "
           "and (o.ord_entregue is null or o.ord_entregue < '2000-01-01') "
           "and (g.gru_servico is null or g.gru_servico in ('N', '')) "
           "order by o.ord_previsao, o.ord_data"_s;
}

bool deleteServiceOrder(Connection& db, int order) {
    TransactionGuard transaction(db);
    const Params key{{u"ord"_s, order}};
    const ResultSet os = db.query(u"select ord_status from ordemserv where ord_numero = :ord"_s, key);
    if (os.rows.isEmpty()) return false;
    // Money already received stays in the books.
    if (const PaidReceivables paid = paidOnOrder(db, order); !paid.lines.isEmpty())
        throw PaidReceivablesRefusal(u"Esta O.S. tem parcelas já pagas:\n%1\nEstorne esses pagamentos antes de "
                                     "excluí-la."_s.arg(paid.lines.join(u'\n')));
    // Runs while the items are still stored; the delete below removes the quantities to give back.
    if (toText(os.rows[0][0]) != QuoteStatus) moveOrderStock(db, order, 1);
    deleteOrderReceivables(db, order);
    db.execute(u"delete from itos where ord_numero = :ord"_s, key);
    deleteOrderDocuments(db, order);
    db.execute(u"delete from ordemserv where ord_numero = :ord"_s, key);
    transaction.commit();
    return true;
}
