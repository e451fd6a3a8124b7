/*
 * Stores purchase orders and ties them to goods receipts. An order starts as a header under a
 * proposed or typed number, and receiptFromOrder copies what its lines still wait for into a
 * receipt carrying the order's number and date. From then on the receipts' lines are the source:
 * quantities held, room left and attendance are recomputed from them, not added up along the way.
 * refreshOrderAttendance therefore has to run after a change in what receipts brought into stock,
 * before the pending lists are read.
 */
#include "purchasing/purchaseorders.h"

#include "app/nextcode.h"
#include "platform/clock/shopclock.h"
#include "platform/db/connection.h"
#include "platform/db/databaseerror.h"
#include "platform/db/valueconversion.h"
#include "platform/text/numberformat.h"
#include "purchasing/joinedtransaction.h"
#include "purchasing/keycollision.h"

#include <QDateTime>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;
using namespace valueconversion;

namespace {

// Bound by OrderKey::params(). Where an alias is put right before it, as in "where l.", only
// emp_codigo is qualified, so pco_numero must be unambiguous at that level of the statement.
const QString OrderCondition = u"emp_codigo = :emp and pco_numero = :numero"_s;

void insertOrderHeader(Connection& db, int company, int number) {
    db.execute(u"insert into pedcompra (emp_codigo, pco_numero, pco_data) values (:emp, :numero, :data)"_s,
               {{u"emp"_s, company}, {u"numero"_s, number}, {u"data"_s, QDateTime(shopToday(), QTime())}});
}

// Rounds halves away from zero, 1.23456 to 1.2346, so that binary fractions leave no stray digits
// in stored shares and totals.
double fourDecimals(double value) { return std::round(value * 10000.0) / 10000.0; }

// Ends inside its where clause so that callers can append conditions and the ordering.
const QString PendingCondition =
    u"select * from pedcompra where (pco_pedido is null or pco_pedido = 0) and for_codigo is not null"_s;

}  // namespace

Params OrderKey::params() const { return {{u"emp"_s, company}, {u"numero"_s, number}}; }

// Reserves nothing: two terminals can be proposed the same number, and openOrderByNumber settles
// it when the order is made.
int proposedOrderNumber(Connection& db) {
    return int(toInt64(db.value(u"select coalesce(max(pco_numero), 0) + 1 from pedcompra"_s)));
}

bool orderExists(Connection& db, const OrderKey& key) {
    return !db.query(u"select 1 from pedcompra where "_s + OrderCondition, key.params()).rows.isEmpty();
}

bool orderHasLines(Connection& db, const OrderKey& key) {
    return !db.query(u"select 1 from itpedcompra where "_s + OrderCondition, key.params()).rows.isEmpty();
}

// The proposal decides what an existing number means. With 51 proposed and 51 asked for, a new
// order is wanted, so a 51 stored meanwhile leads to a new order under another number. With 52
// proposed and 51 asked for, the stored 51 opens. Callers must go on with the returned key, whose
// number can differ from the one passed.
OrderKey openOrderByNumber(Connection& db, int company, int number, std::optional<int> proposed, bool* created) {
    OrderKey key{company, number};
    bool made = true;
    if (proposed && *proposed == number) {
        if (!orderExists(db, key)) {
            try {
                insertOrderHeader(db, company, number);
                if (created) *created = made;
                return key;
            } catch (const DatabaseError& error) {
                if (!isKeyCollision(error)) throw;
            }
        }
        // Another terminal took the proposed number meanwhile.
        key.number = insertWithNextCode(db, {u"PEDCOMPRA"_s, u"PCO_NUMERO"_s, {}, {}},
                                        [company](Connection& c, int code) { insertOrderHeader(c, company, code); });
    } else if (orderExists(db, key)) {
        made = false;
    } else {
        try {
            insertOrderHeader(db, company, number);
        } catch (const DatabaseError& error) {
            // Created by another terminal at the same moment: that order opens.
            if (!isKeyCollision(error)) throw;
            made = false;
        }
    }
    if (created) *created = made;
    return key;
}

// The rows are copied here, so build the entry before the screen changes a stored order. A new
// order keeps an empty snapshot, which changed() and undo() do not consult.
OrderEntry::OrderEntry(Connection& db, const OrderKey& key, bool created)
    : key_(key),
      created_(created),
      before_(created ? RowsSnapshot()
                      : RowsSnapshot::take(db, {{u"PEDCOMPRA"_s, OrderCondition}, {u"ITPEDCOMPRA"_s, OrderCondition}},
                                           key.params())) {}

// A new order with a header but no lines counts as unchanged; removeOrderWithoutLines clears such
// a header.
bool OrderEntry::changed(Connection& db) const {
    return created_ ? orderHasLines(db, key_) : before_.changedIn(db);
}

void OrderEntry::undo(Connection& db) const {
    if (created_) deleteOrder(db, key_);
    else before_.restore(db);
}

double orderLinesTotal(Connection& db, const OrderKey& key) {
    return fourDecimals(toDouble(
        db.value(u"select coalesce(sum(ipc_total), 0) from itpedcompra where "_s + OrderCondition, key.params())));
}

// Lines go first so that none stands without its header, and the transaction keeps a failed second
// delete from leaving an order stripped of its lines.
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

// What the order's receipts, `except` the receipt being made, hold of the
// line's product: what entered stock, or the whole line while it waits for
// its receipt's save.
const QString HeldByReceipts =
    u"coalesce((select sum(coalesce(i.ico_applied, i.ico_quantidade)) from itenscompra i join compra c on "
    "c.emp_codigo = i.emp_codigo and c.for_codigo = i.for_codigo and c.com_nota = i.com_nota and "
    "c.com_serie = i.com_serie where c.emp_codigo = l.emp_codigo and c.orc_numero = l.pco_numero and "
    "c.com_dtpedido is not null and i.pro_codigo = l.pro_codigo and not (c.for_codigo = :forn and "
    "c.com_nota = :nota and c.com_serie = :serie)), 0)"_s;

// Writes nothing until it knows that something is left, so the early returns leave the tables as
// they were. A line's rest is its quantity less HeldByReceipts: of 10 ordered, 4 applied by one
// receipt and 3 on another not yet saved leave 3.
OrderReceipt receiptFromOrder(Connection& db, const OrderKey& order, const ReceiptKey& receipt) {
    TransactionGuard transaction(db);
    if (!db.query(u"select 1 from compra where "_s + receiptCondition(), receipt.params()).rows.isEmpty())
        return OrderReceipt::Existing;
    const ResultSet header =
        db.query(u"select pco_data, pco_vencto from pedcompra where "_s + OrderCondition, order.params());
    if (header.rows.isEmpty()) return OrderReceipt::NothingLeft;
    Params held = order.params();
    held.insert(u"forn"_s, receipt.supplier);
    held.insert(u"nota"_s, receipt.number);
    held.insert(u"serie"_s, receipt.series);
    const ResultSet lines = db.query(
        u"select l.pro_codigo, l.pro_descricao, l.ipc_quantidade, l.ipc_desconto, l.ipc_unitario, "
        "coalesce(l.ipc_quantidade, 0) - "_s +
            HeldByReceipts + u", l.ipc_total from itpedcompra l where l."_s + OrderCondition + u" order by l.pro_codigo"_s,
        held);
    QList<QVariantList> waiting;
    // Judged at three decimals: a rest of 0.0004 counts as nothing. A line received beyond its
    // order has a negative rest and is dropped too.
    for (const QVariantList& line : lines.rows)
        if (toCurrency(line.at(5)).rounded(3) > Currency()) waiting << line;
    if (waiting.isEmpty()) return OrderReceipt::NothingLeft;
    Params params = receipt.params();
    params.insert(u"hoje"_s, QDateTime(shopToday(), QTime()));
    // Needed for the link: the queries that trace a receipt to its order want com_dtpedido filled
    // besides orc_numero.
    params.insert(u"pedido"_s, header.rows.first().at(0));
    params.insert(u"vencto"_s, header.rows.first().at(1));
    params.insert(u"ordem"_s, order.number);
    db.execute(
        u"insert into compra (emp_codigo, for_codigo, com_nota, com_serie, com_data, com_datalcto, "
        "cfo_codigo, com_dtpedido, com_recebimento, com_vencto, com_incomplete, orc_numero) values (:emp, :forn, "
        ":nota, :serie, :hoje, :hoje, '1102', :pedido, :hoje, :vencto, 1, :ordem)"_s,
        params);
    int position = 0;
    // Discount and total are scaled by rest / ordered: with 10 ordered, 4 to come, a discount of 5
    // and a total of 95, the item gets 2 and 38. The unit price is copied unscaled, and without
    // one the total is null. An ordered quantity of 0 gives nulls instead of a division by zero.
    for (const QVariantList& line : waiting) {
        const double ordered = toDouble(line.at(2));
        const double rest = fourDecimals(toDouble(line.at(5)));
        const double unit = fourDecimals(toDouble(line.at(4)));
        Params item = receipt.params();
        // Numbered as the receipt screen numbers its lines, so that it edits them in place.
        item.insert(u"item"_s, ++position);
        item.insert(u"pro"_s, line.at(0));
        item.insert(u"descricao"_s, line.at(1));
        item.insert(u"qtd"_s, rest);
        // The discount of what is still to come: its share of the line's.
        item.insert(u"desconto"_s, line.at(3).isNull() || ordered == 0.0
                                       ? QVariant()
                                       : QVariant(fourDecimals(toDouble(line.at(3)) * rest / ordered)));
        item.insert(u"unitario"_s, line.at(4).isNull() ? QVariant() : QVariant(unit));
        // The line's total, or its share for what is still to come.
        item.insert(u"total"_s, line.at(4).isNull() || ordered == 0.0
                                    ? QVariant()
                                    : QVariant(fourDecimals(toDouble(line.at(6)) * rest / ordered)));
        // ico_applied is left out: while it is null, the line counts with its full quantity as
        // held and waitingReceiptsOfOrder lists the receipt.
        db.execute(
            u"insert into itenscompra (emp_codigo, for_codigo, com_nota, com_serie, pro_codigo, "
            "ico_item, pro_descricao, ico_quantidade, ico_desconto, ico_unitario, ico_total) values (:emp, "
            ":forn, :nota, :serie, :pro, :item, :descricao, :qtd, :desconto, :unitario, :total)"_s,
            item);
    }
    transaction.commit();
    return OrderReceipt::Created;
}

QList<ReceiptKey> waitingReceiptsOfOrder(Connection& db, const OrderKey& order) {
    const ResultSet receipts = db.query(
        u"select c.for_codigo, c.com_nota, c.com_serie from compra c where c.emp_codigo = :emp and "
        "c.orc_numero = :numero and c.com_dtpedido is not null and exists (select 1 from itenscompra i where "
        "i.emp_codigo = c.emp_codigo and i.for_codigo = c.for_codigo and i.com_nota = c.com_nota and "
        "i.com_serie = c.com_serie and i.ico_applied is null) order by c.com_datalcto, c.com_nota"_s,
        order.params());
    QList<ReceiptKey> keys;
    for (const QVariantList& row : receipts.rows)
        keys << ReceiptKey{order.company, int(toInt64(row.at(0))), toText(row.at(1)).trimmed(),
                           toText(row.at(2)).trimmed()};
    return keys;
}

// Names only the first receipt, so the list must come oldest first, as waitingReceiptsOfOrder
// returns it. The two-argument arg() fills both places in one pass, so a percent sign in the
// number is not taken for a placeholder.
QString nothingLeftMessage(const QList<ReceiptKey>& waiting) {
    if (waiting.isEmpty()) return u"Nada resta a receber deste pedido."_s;
    const ReceiptKey& note = waiting.first();
    return u"Nada resta a receber deste pedido: o que falta já está na nota %1, série %2, ainda não gravada. "
           "Em Entrada de Mercadorias, abra essa nota pelo fornecedor, número e série para completá-la e "
           "gravá-la, ou para excluí-la."_s
        .arg(note.number, note.series);
}

// The first update must precede the second, which compares the ipc_atendido just written. Both
// recompute from the stored rows, so repeating the call does no harm and a deleted receipt line
// lowers the figure.
void refreshOrderAttendance(Connection& db, const OrderKey& key) {
    JoinedTransaction transaction(db);
    db.execute(
        u"update itpedcompra l set l.ipc_atendido = (select coalesce(sum(i.ico_applied), 0) from itenscompra i "
        "join compra c on c.emp_codigo = i.emp_codigo and c.for_codigo = i.for_codigo and c.com_nota = i.com_nota "
        "and c.com_serie = i.com_serie where c.emp_codigo = l.emp_codigo and c.orc_numero = l.pco_numero and "
        "c.com_dtpedido is not null and i.pro_codigo = l.pro_codigo) where l."_s +
            OrderCondition,
        key.params());
    // The 0.0005 absorbs differences below the third decimal: with 10 ordered, 9.9996 attends the
    // line, while 9.999 is under 9.9995 and leaves it pending. An order without lines gets 0, or
    // it would pass for attended with no line short.
    db.execute(
        u"update pedcompra p set p.pco_pedido = iif(exists (select 1 from itpedcompra l where "
        "l.emp_codigo = p.emp_codigo and l.pco_numero = p.pco_numero) and not exists (select 1 from itpedcompra l "
        "where l.emp_codigo = p.emp_codigo and l.pco_numero = p.pco_numero and "
        "coalesce(l.ipc_atendido, 0) < coalesce(l.ipc_quantidade, 0) - 0.0005), p.pco_numero, 0) where p."_s +
            OrderCondition,
        key.params());
    transaction.commit();
}

std::optional<OrderKey> orderOfReceipt(Connection& db, const ReceiptKey& receipt) {
    const ResultSet order = db.query(
        u"select emp_codigo, orc_numero from compra where "_s + receiptCondition() +
            u" and com_dtpedido is not null and orc_numero is not null"_s,
        receipt.params());
    if (order.rows.isEmpty()) return std::nullopt;
    return OrderKey{int(toInt64(order.rows.first().at(0))), int(toInt64(order.rows.first().at(1)))};
}

// The link is read from the stored receipt header. Once that row is deleted this does nothing, so
// take the key from orderOfReceipt before such a deletion and call refreshOrderAttendance after
// it.
void refreshReceiptOrderAttendance(Connection& db, const ReceiptKey& receipt) {
    if (const std::optional<OrderKey> order = orderOfReceipt(db, receipt)) refreshOrderAttendance(db, *order);
}

// With 10 ordered, 4 held by another receipt and 2 by another line of this one, `item` may hold 4.
// Its own stored quantity stays out of the sum, so editing a line does not count it twice.
std::optional<OrderRoom> orderRoomFor(Connection& db, const ReceiptKey& receipt, int product, int item) {
    const std::optional<OrderKey> order = orderOfReceipt(db, receipt);
    if (!order) return std::nullopt;
    Params params = order->params();
    params.insert(receipt.params());
    params.insert(u"pro"_s, product);
    params.insert(u"item"_s, item);
    const QVariant ordered = db.value(
        u"select sum(ipc_quantidade) from itpedcompra where "_s + OrderCondition + u" and pro_codigo = :pro"_s, params);
    // A sum over no rows is null, which tells a product absent from the order from one ordered
    // with quantity 0.
    if (ordered.isNull()) return std::nullopt;
    // The order's receipts, this one's other lines too: what entered stock,
    // or the whole line while it waits for its receipt's save.
    const Currency held = toCurrency(db.value(
        u"select coalesce(sum(coalesce(i.ico_applied, i.ico_quantidade)), 0) from itenscompra i join compra c on "
        "c.emp_codigo = i.emp_codigo and c.for_codigo = i.for_codigo and c.com_nota = i.com_nota and "
        "c.com_serie = i.com_serie where c.emp_codigo = :emp and c.orc_numero = :numero and "
        "c.com_dtpedido is not null and i.pro_codigo = :pro and not (c.for_codigo = :forn and "
        "c.com_nota = :nota and c.com_serie = :serie and i.ico_item = :item)"_s,
        params));
    // Never below zero: 12 held of 10 ordered gives 0, not -2.
    return OrderRoom{order->number, std::max(Currency(), toCurrency(ordered) - held)};
}

// No room given means no limit. Both sides are compared at three decimals: 5.0004 fits a room of
// 5, while 5.001 is refused.
QString orderRoomRefusal(const std::optional<OrderRoom>& room, Currency quantity) {
    if (!room || quantity.rounded(3) <= room->room.rounded(3)) return {};
    return u"Quantidade acima da pedida! O pedido %1 espera %2 deste produto; altere o pedido para receber mais."_s.arg(
        QString::number(room->order), formatFloat(u"#,##0.###", room->room));
}

// Not a plain read: it rewrites the attendance first, so that pco_pedido is current when compared.
bool orderAttended(Connection& db, const OrderKey& key) {
    refreshOrderAttendance(db, key);
    return toInt64(db.value(u"select coalesce(pco_pedido, 0) from pedcompra where "_s + OrderCondition,
                            key.params())) == key.number;
}

QString allPendingOrdersSql() { return PendingCondition + u" order by pco_data"_s; }

// The first filled filter wins and the others are ignored. `params` is cleared at once, so it
// holds just the returned text's placeholders and stays empty when there is no text.
std::optional<QString> pendingOrdersSql(const PendingOrderFilter& filter, Params& params) {
    params.clear();
    QString condition;
    if (filter.number != 0) {
        condition = u" and pco_numero = :numero"_s;
        params.insert(u"numero"_s, filter.number);
    } else if (filter.date.isValid() && filter.date > QDate(2000, 1, 1)) {
        // A half-open range, so an order with a time of day in pco_data still falls on its day.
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
