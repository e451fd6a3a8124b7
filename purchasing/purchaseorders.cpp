#include "purchasing/purchaseorders.h"

#include "app/nextcode.h"
#include "platform/db/connection.h"
#include "platform/db/databaseerror.h"
#include "platform/db/valueconversion.h"
#include "purchasing/keycollision.h"

#include <QDateTime>

#include <cmath>

using namespace Qt::StringLiterals;
using namespace valueconversion;

namespace {

const QString OrderCondition = u"emp_codigo = :emp and pco_numero = :numero"_s;

void insertOrderHeader(Connection& db, int company, int number) {
    db.execute(u"insert into pedcompra (emp_codigo, pco_numero, pco_data) values (:emp, :numero, :data)"_s,
               {{u"emp"_s, company}, {u"numero"_s, number}, {u"data"_s, QDateTime(QDate::currentDate(), QTime())}});
}

double fourDecimals(double value) { return std::round(value * 10000.0) / 10000.0; }

const QString PendingCondition =
    u"select * from pedcompra where (pco_pedido is null or pco_pedido = 0) and for_codigo is not null"_s;

}  // namespace

Params OrderKey::params() const { return {{u"emp"_s, company}, {u"numero"_s, number}}; }

int proposedOrderNumber(Connection& db) {
    return int(toInt64(db.value(u"select coalesce(max(pco_numero), 0) + 1 from pedcompra"_s)));
}

bool orderExists(Connection& db, const OrderKey& key) {
    return !db.query(u"select 1 from pedcompra where "_s + OrderCondition, key.params()).rows.isEmpty();
}

OrderKey openOrderByNumber(Connection& db, int company, int number, std::optional<int> proposed) {
    OrderKey key{company, number};
    if (proposed && *proposed == number) {
        if (!orderExists(db, key)) {
            try {
                insertOrderHeader(db, company, number);
                return key;
            } catch (const DatabaseError& error) {
                if (!isKeyCollision(error)) throw;
            }
        }
        // Another terminal took the proposed number meanwhile.
        key.number = insertWithNextCode(db, {u"PEDCOMPRA"_s, u"PCO_NUMERO"_s, {}, {}},
                                        [company](Connection& c, int code) { insertOrderHeader(c, company, code); });
        return key;
    }
    if (orderExists(db, key)) return key;
    try {
        insertOrderHeader(db, company, number);
    } catch (const DatabaseError& error) {
        // Created by another terminal at the same moment: that order opens.
        if (!isKeyCollision(error)) throw;
    }
    return key;
}

double orderLinesTotal(Connection& db, const OrderKey& key) {
    return fourDecimals(toDouble(
        db.value(u"select coalesce(sum(ipc_total), 0) from itpedcompra where "_s + OrderCondition, key.params())));
}

void deleteOrder(Connection& db, const OrderKey& key) {
    TransactionGuard transaction(db);
    db.execute(u"delete from itpedcompra where "_s + OrderCondition, key.params());
    db.execute(u"delete from pedcompra where "_s + OrderCondition, key.params());
    transaction.commit();
}

void removeOrderWithoutLines(Connection& db, const OrderKey& key) {
    db.execute(u"delete from pedcompra where "_s + OrderCondition +
                   u" and not exists (select 1 from itpedcompra i where i.emp_codigo = pedcompra.emp_codigo "
                   "and i.pco_numero = pedcompra.pco_numero)"_s,
               key.params());
}

bool receiptFromOrder(Connection& db, const OrderKey& order, const ReceiptKey& receipt) {
    TransactionGuard transaction(db);
    if (!db.query(u"select 1 from compra where "_s + receiptCondition(), receipt.params()).rows.isEmpty()) return false;
    const ResultSet header =
        db.query(u"select pco_data, pco_vencto from pedcompra where "_s + OrderCondition, order.params());
    if (header.rows.isEmpty()) return false;
    Params params = receipt.params();
    params.insert(u"hoje"_s, QDateTime(QDate::currentDate(), QTime()));
    params.insert(u"pedido"_s, header.rows.first().at(0));
    params.insert(u"vencto"_s, header.rows.first().at(1));
    params.insert(u"ordem"_s, order.number);
    db.execute(
        u"insert into compra (emp_codigo, for_codigo, com_nota, com_serie, com_data, com_datalcto, "
        "cfo_codigo, com_dtpedido, com_recebimento, com_vencto, com_incomplete, orc_numero) values (:emp, :forn, "
        ":nota, :serie, :hoje, :hoje, '1102', :pedido, :hoje, :vencto, 1, :ordem)"_s,
        params);
    const ResultSet lines = db.query(
        u"select pro_codigo, pro_descricao, ipc_quantidade, ipc_desconto, ipc_unitario, ipc_total from itpedcompra "
        "where "_s +
            OrderCondition + u" order by pro_codigo"_s,
        order.params());
    int position = 0;
    for (const QVariantList& line : lines.rows) {
        Params item = receipt.params();
        // Numbered as the receipt screen numbers its lines, so that it edits them in place.
        item.insert(u"item"_s, ++position);
        item.insert(u"pro"_s, line.at(0));
        item.insert(u"descricao"_s, line.at(1));
        const char* names[] = {"qtd", "desconto", "unitario", "total"};
        for (int i = 0; i < 4; ++i)
            item.insert(QLatin1String(names[i]),
                        line.at(2 + i).isNull() ? QVariant() : QVariant(fourDecimals(toDouble(line.at(2 + i)))));
        db.execute(
            u"insert into itenscompra (emp_codigo, for_codigo, com_nota, com_serie, pro_codigo, "
            "ico_item, pro_descricao, ico_quantidade, ico_desconto, ico_unitario, ico_total) values (:emp, "
            ":forn, :nota, :serie, :pro, :item, :descricao, :qtd, :desconto, :unitario, :total)"_s,
            item);
    }
    transaction.commit();
    return true;
}

void markReceiptOrderAttended(Connection& db, const ReceiptKey& receipt) {
    db.execute(
        u"update pedcompra p set p.pco_pedido = p.pco_numero where exists (select 1 from compra c where "
        "c.emp_codigo = :emp and c.for_codigo = :forn and c.com_nota = :nota and c.com_serie = :serie and "
        "c.com_dtpedido is not null and c.emp_codigo = p.emp_codigo and c.orc_numero = p.pco_numero)"_s,
        receipt.params());
}

void markOrderAttended(Connection& db, const OrderKey& key) {
    TransactionGuard transaction(db);
    db.execute(u"update pedcompra set pco_pedido = pco_numero where "_s + OrderCondition, key.params());
    transaction.commit();
}

QString allPendingOrdersSql() { return PendingCondition + u" order by pco_data"_s; }

std::optional<QString> pendingOrdersSql(const PendingOrderFilter& filter, Params& params) {
    params.clear();
    QString condition;
    if (filter.number != 0) {
        condition = u" and pco_numero = :numero"_s;
        params.insert(u"numero"_s, filter.number);
    } else if (filter.date.isValid() && filter.date > QDate(2000, 1, 1)) {
        condition = u" and pco_data >= :dia and pco_data < :seguinte"_s;
        params.insert(u"dia"_s, QDateTime(filter.date, QTime()));
        params.insert(u"seguinte"_s, QDateTime(filter.date.addDays(1), QTime()));
    } else if (!filter.name.trimmed().isEmpty()) {
        condition = u" and pco_nome containing :nome"_s;
        params.insert(u"nome"_s, filter.name.trimmed());
    } else {
        return std::nullopt;
    }
    return PendingCondition + condition + u" order by pco_data"_s;
}
