/*
 * Stores the lines of a goods receipt and keeps the products in step with them: stock, costs,
 * components and supplier codes. A line is stored first and then applied by applyLine, which also
 * notes on the line what it brought in and which costs it found; giveBack reads those notes to
 * undo it. A line whose ico_applied is null is waiting and has not touched its product. Edits,
 * deletions, splits and placeholder replacements are built from these steps, and a line and its
 * product must change in the same transaction or the notes no longer fit the stock.
 */
#include "purchasing/receiptitems.h"

#include "app/cfops.h"
#include "app/nextcode.h"
#include "masterdata/productcodes.h"
#include "platform/clock/shopclock.h"
#include "platform/db/connection.h"
#include "platform/db/valueconversion.h"
#include "purchasing/receiptcalc.h"
#include "purchasing/joinedtransaction.h"
#include "purchasing/purchaseorders.h"
#include "purchasing/receiptheader.h"
#include "purchasing/receiptkey.h"
#include "purchasing/receiptpayables.h"

#include <stdexcept>

using namespace Qt::StringLiterals;
using namespace valueconversion;

namespace {

const QString lineCondition = receiptCondition() + u" and pro_codigo = :pro and ico_item = :item"_s;

Currency amount(const ReceiptLine& line, const QString& column) { return toCurrency(line.value(column)); }
QString text(const ReceiptLine& line, const QString& column) { return toText(line.value(column)); }

Params lineParams(const ReceiptKey& key, int product, int item) {
    Params params = key.params();
    params.insert(u"pro"_s, product);
    params.insert(u"item"_s, item);
    return params;
}

// What a stored line holds and how much of it its product has received
// (none while the line waits to be applied), locked for this transaction.
struct StoredQuantities {
    Currency quantity;
    std::optional<Currency> applied;
};
std::optional<StoredQuantities> storedQuantities(Connection& db, const ReceiptKey& key, int product, int item) {
    // WITH LOCK holds the row until the transaction ends, so the quantity read here is still the
    // stored one when the difference is applied.
    const ResultSet stored =
        db.query(u"select ico_quantidade, ico_applied from itenscompra where "_s + lineCondition + u" with lock"_s,
                 lineParams(key, product, item));
    if (stored.rows.isEmpty()) return std::nullopt;
    const QVariantList& row = stored.rows.first();
    return StoredQuantities{toCurrency(row.at(0)),
                            row.at(1).isNull() ? std::nullopt : std::optional<Currency>(toCurrency(row.at(1)))};
}

// Only the rules here say what a line has applied, when and at what costs; a
// line's copy never does.
const QStringList ApplicationColumns{u"ICO_APPLIED"_s,  u"ICO_DTAPLICADO"_s, u"ICO_CUSTOAPLIC"_s,
                                  u"ICO_CUSTOANT"_s, u"ICO_MEDIOANT"_s,   u"ICO_ULTANT"_s};
// The comparison is case-sensitive, so lines must carry upper-case column names, as storedLine
// gives them.
bool appliedBookkeeping(const QString& column) { return ApplicationColumns.contains(column); }

ReceiptLine withKey(ReceiptLine line, const ReceiptKey& key) {
    line.insert(u"EMP_CODIGO"_s, key.company);
    line.insert(u"FOR_CODIGO"_s, key.supplier);
    line.insert(u"COM_NOTA"_s, key.number);
    line.insert(u"COM_SERIE"_s, key.series);
    return line;
}

void insertLine(Connection& db, const ReceiptLine& line) {
    QStringList columns, values;
    Params params;
    for (auto it = line.begin(); it != line.end(); ++it) {
        // Without this a line copied by storedLine could arrive already marked as applied, and
        // applyLine would then keep the old costs noted on it.
        if (appliedBookkeeping(it.key())) continue;
        requireIdentifier(it.key());
        columns << it.key();
        values << u':' + it.key();
        params.insert(it.key(), it.value());
    }
    db.execute(u"insert into itenscompra (%1) values (%2)"_s.arg(columns.join(u", "_s), values.join(u", "_s)), params);
}

// Product and item are part of the key and never change here; moving a line to another product
// takes a delete and an insert, as in replacePlaceholderProduct.
void updateLine(Connection& db, const ReceiptKey& key, int product, int item, const ReceiptLine& line) {
    static const QStringList keyColumns{u"EMP_CODIGO"_s, u"FOR_CODIGO"_s, u"COM_NOTA"_s,
                                        u"COM_SERIE"_s,  u"PRO_CODIGO"_s, u"ICO_ITEM"_s};
    QStringList assignments;
    Params params = lineParams(key, product, item);
    for (auto it = line.begin(); it != line.end(); ++it) {
        if (keyColumns.contains(it.key()) || appliedBookkeeping(it.key())) continue;
        requireIdentifier(it.key());
        // The prefix v_ keeps the new values apart from the key binds :emp, :forn, :nota, :serie,
        // :pro and :item of the condition.
        assignments << u"%1 = :v_%1"_s.arg(it.key());
        params.insert(u"v_"_s + it.key(), it.value());
    }
    if (assignments.isEmpty()) return;
    db.execute(u"update itenscompra set "_s + assignments.join(u", "_s) + u" where "_s + lineCondition, params);
}

struct StockGroup {
    bool found = false;
    QString flag;
    // Only a group that exists and has the flag N switches stock off; a product without a group,
    // or whose group is gone, keeps stock.
    bool keepsStock() const { return !found || flag != u"N"; }
};

StockGroup groupOf(Connection& db, const QVariant& group) {
    if (group.isNull()) return {};
    const ResultSet row = db.query(u"select estoque from grupo where codigo = :gru"_s, {{u"gru"_s, group}});
    if (row.rows.isEmpty()) return {};
    return {true, toText(row.rows.first().first()).trimmed()};
}

// A positive quantity puts components back into stock and a negative one takes them out. For a
// component used at 2.5 per unit, receiving 4 units passes -4 and moves it by -10. Going through
// the components by code makes concurrent calls lock shared rows in the same order.
void moveComponents(Connection& db, int product, Currency quantity) {
    const ResultSet components = db.query(
        u"select c.com_produto, c.com_qtde from composicao c join produtos p on p.pro_codigo = c.com_produto "
        "where c.pro_codigo = :pro order by c.com_produto"_s,
        {{u"pro"_s, product}});
    for (const QVariantList& component : components.rows) {
        const Currency delta = (toCurrency(component.at(1)) * quantity).rounded(4);
        db.execute(
            u"update produtos set qtdatual = coalesce(qtdatual, 0) + :delta, ultimavenda = :today, "
            "pro_enviar = 1 where pro_codigo = :pro"_s,
            {{u"delta"_s, currencyValue(delta)},
             {u"today"_s, QDateTime(shopToday(), QTime())},
             {u"pro"_s, component.at(0)}});
    }
}

// The supplier's code of the product: the next invoice of that supplier finds
// the product by it. A line without a code (typed) leaves the stored one.
void recordSupplierCode(Connection& db, int product, int supplier, const QString& supplierCode) {
    const QString whenMatched = supplierCode.trimmed().isEmpty()
                                    ? QString()
                                    : u"when matched then update set f.for_produto = :cod "_s;
    // RDB$DATABASE has a single row, so the merge handles exactly one pair of product and
    // supplier. Without the matched branch an existing pair is left alone, while a missing pair is
    // inserted even with an empty code.
    db.execute(u"merge into prodfor f using rdb$database on f.produto = :pro and f.fornecedor = :forn "_s +
                   whenMatched +
                   u"when not matched then insert (produto, fornecedor, for_produto) values (:pro, :forn, :cod)"_s,
               {{u"pro"_s, product}, {u"forn"_s, supplier}, {u"cod"_s, supplierCode.left(30)}});
}

QString blankOr(const QString& stored, const QString& fromLine) {
    return stored.trimmed().isEmpty() && !fromLine.trimmed().isEmpty() ? fromLine : stored;
}

// Applies a line to its product by `received` units (the change of quantity
// of an edited line); `base` is the receipt's products total.
void applyLine(Connection& db, const ReceiptKey& key, const ReceiptLine& line, Currency received, Currency base,
               const ReceiptHeaderValues& header, const ProductUpdate& update, QStringList& errors) {
    const int product = int(toInt64(line.value(u"PRO_CODIGO"_s)));
    // The row is locked before stock and costs are read because the average written below is
    // computed from them; a receipt entering in between would otherwise be averaged against stale
    // figures.
    const ResultSet found = db.query(
        u"select custo, customedio, qtdatual, materiaprima, gru_codigo, ncm, unidade, strib, csosn, "
        "pro_codbarras, preco, (select count(*) from grupo g where g.codigo = p.gru_codigo), "
        "(select g.estoque from grupo g where g.codigo = p.gru_codigo), coalesce(ultcusto, 0) from produtos p "
        "where pro_codigo = :pro with lock"_s,
        {{u"pro"_s, product}});
    // A product that is not registered leaves the line waiting: ico_applied stays null, so a later
    // call can still apply it.
    if (found.rows.isEmpty()) return;
    const QVariantList& p = found.rows.first();
    const Currency costBefore = toCurrency(p.at(0)), averageBefore = toCurrency(p.at(1)),
                   stockBefore = toCurrency(p.at(2));
    const bool produced = toText(p.at(3)) == u"P";
    const Currency unitCost = amount(line, u"ICO_UNITARIO"_s);

    Currency cost = costBefore;
    // A product marked P keeps the cost it has. For others a positive cost on the line wins over a
    // new calculation.
    if (!produced) {
        if (amount(line, u"ICO_CUSTO"_s) > Currency(0)) {
            cost = amount(line, u"ICO_CUSTO"_s);
        } else {
            try {
                cost = landedUnitCost({amount(line, u"ICO_TOTAL"_s), base, header.freight, header.otherExpenses,
                                       amount(line, u"ICO_QUANTIDADE"_s), unitCost, amount(line, u"ICO_IPI"_s),
                                       amount(line, u"ICO_ICMSSUB"_s),
                                       update.costLessDiscount ? amount(line, u"ICO_DESCONTO"_s) : Currency()});
            } catch (const std::domain_error& e) {
                // The failure is reported and the product's old cost stays, so the quantity still
                // enters stock.
                errors << QString::fromUtf8(e.what());
            }
        }
    }

    // The line's CFOP is the receipt's own (an entry one, or the supplier's
    // sale): the product keeps its sale CFOP, which its sale lines fall back on.
    Params params{{u"pro"_s, product},
                  {u"custo"_s, currencyValue(cost)},
                  {u"ultcusto"_s, currencyValue(unitCost)},
                  {u"ncm"_s, blankOr(toText(p.at(5)), text(line, u"ICO_NCM"_s))},
                  {u"unidade"_s, blankOr(toText(p.at(6)), text(line, u"ICO_UNIDADE"_s)).left(2)},
                  {u"strib"_s, blankOr(toText(p.at(7)), text(line, u"ICO_ST"_s))},
                  {u"csosn"_s, blankOr(toText(p.at(8)), text(line, u"ICO_CSOSN"_s))},
                  {u"barras"_s, toText(p.at(9)).trimmed().isEmpty() ? barcodeFromInvoice(text(line, u"ICO_CODBARRAS"_s))
                                                                    : toText(p.at(9))}};
    QStringList assignments{u"custo = :custo"_s, u"ultcusto = :ultcusto"_s, u"ncm = :ncm"_s,
                            u"unidade = :unidade"_s, u"strib = :strib"_s, u"csosn = :csosn"_s,
                            u"pro_enviar = 1"_s};
    // With activatesProduct set, ativo gets 'N', the value registerPlaceholderProduct also gives a
    // new product, and the barcode is written. Otherwise barras leaves the parameters, since the
    // statement then has no such placeholder.
    if (update.activatesProduct) assignments << u"ativo = 'N'"_s << u"pro_codbarras = :barras"_s;
    else params.remove(u"barras"_s);

    const StockGroup group{p.at(11).toInt() > 0, toText(p.at(12)).trimmed()};
    if (group.keepsStock()) {
        if (group.found) {
            assignments << u"customant = :customant"_s << u"custoant = :custoant"_s;
            params.insert(u"customant"_s, currencyValue(averageBefore));
            params.insert(u"custoant"_s, currencyValue(costBefore));
        }
        // No average kept yet: the stock on hand is worth its current cost, not 0.
        Currency average = p.at(1).isNull() || averageBefore.isZero() ? costBefore : averageBefore;
        // An average below zero or above 1000000 is not carried on; the invoice's unit cost
        // replaces it as the starting point.
        if (average > Currency(1000000) || average < Currency(0)) average = unitCost;
        // The unit cost only decides whether to average; the cost averaged in is the landed one.
        // Goods invoiced at zero raise the stock and leave the starting average as it was.
        if (unitCost > Currency(0)) average = weightedAverageCost(average, stockBefore, cost, received);
        if (average.isZero()) average = cost;
        // The price itself does not change; its current value is copied to pr_anterior. Stock
        // moves by a difference, which is negative after an edit that lowers the quantity.
        assignments << u"pr_anterior = preco"_s << u"ultimacompra = :data"_s << u"customedio = :media"_s
                    << u"qtdatual = coalesce(qtdatual, 0) + :delta"_s;
        params.insert(u"data"_s, header.invoiceDate.isValid() ? QVariant(header.invoiceDate) : QVariant());
        params.insert(u"media"_s, currencyValue(average));
        params.insert(u"delta"_s, currencyValue(received));
    }
    db.execute(u"update produtos set "_s + assignments.join(u", "_s) + u" where pro_codigo = :pro"_s, params);
    // Outside the stock check, so the components move even when the product's own group keeps no
    // stock; giveBack mirrors this.
    if (produced) moveComponents(db, product, -received);
    recordSupplierCode(db, product, key.supplier, text(line, u"ICO_DESCOMPRA"_s));
    // What taking the line back needs: when and at what cost it entered, and
    // the product's costs before it first did.
    Params applied = lineParams(key, product, int(toInt64(line.value(u"ICO_ITEM"_s))));
    applied.insert(u"delta"_s, currencyValue(received));
    applied.insert(u"custo"_s, currencyValue(cost));
    applied.insert(u"custoant"_s, currencyValue(costBefore));
    applied.insert(u"medioant"_s, p.at(1).isNull() ? QVariant() : currencyValue(averageBefore));
    applied.insert(u"ultant"_s, p.at(13));
    // The costs before are written only while ico_applied is still null. If a line enters with 10
    // and is edited to 13, ico_applied goes from 10 to 13 and its cost and moment are renewed, but
    // ico_custoant still holds the cost from before the first 10.
    db.execute(
        u"update itenscompra set ico_custoant = iif(ico_applied is null, :custoant, ico_custoant), "
        "ico_medioant = iif(ico_applied is null, :medioant, ico_medioant), "
        "ico_ultant = iif(ico_applied is null, :ultant, ico_ultant), "
        "ico_applied = coalesce(ico_applied, 0) + :delta, ico_dtaplicado = shop_now(), "
        "ico_custoaplic = :custo where "_s +
            lineCondition,
        applied);
    markReceiptIncomplete(db, key);
}

// What a stored line brought in, read before it goes.
struct AppliedLine {
    int product = 0;
    int item = 0;
    Currency quantity;  // what entered stock
    QVariant moment;  // when it last entered
    QVariant cost;  // at what unit cost
    QVariant costBefore, averageBefore, lastCostBefore;  // the product's, before it first entered
};

// Ends in an open WHERE for the caller to complete. appliedLine reads the columns by position, so
// both have to change together.
const QString AppliedColumns =
    u"select pro_codigo, ico_item, coalesce(ico_applied, 0), ico_dtaplicado, ico_custoaplic, ico_custoant, "
    "ico_medioant, ico_ultant from itenscompra where "_s;

AppliedLine appliedLine(const QVariantList& row) {
    return {int(toInt64(row.at(0))), int(toInt64(row.at(1))), toCurrency(row.at(2)), row.at(3), row.at(4),
            row.at(5), row.at(6), row.at(7)};
}

std::optional<AppliedLine> storedAppliedLine(Connection& db, const ReceiptKey& key, int product, int item) {
    const ResultSet row = db.query(AppliedColumns + lineCondition + u" with lock"_s, lineParams(key, product, item));
    if (row.rows.isEmpty()) return std::nullopt;
    return appliedLine(row.rows.first());
}

// No other receipt line entered the product after this one.
bool latestReceiptOf(Connection& db, const ReceiptKey& key, const AppliedLine& line) {
    // Without a moment the order of entry is unknown, so the line does not count as the latest and
    // its old costs are not restored.
    if (line.moment.isNull()) return false;
    Params params = lineParams(key, line.product, line.item);
    params.insert(u"momento"_s, line.moment);
    // Searches the lines of every receipt, not only of this one. Lines with nothing applied are
    // ignored, and an equal moment does not count as later.
    return db.query(u"select first 1 1 from itenscompra where pro_codigo = :pro and ico_dtaplicado > :momento "
                    "and coalesce(ico_applied, 0) <> 0 and not ("_s +
                        lineCondition + u")"_s,
                    params)
        .rows.isEmpty();
}

// Takes what the line brought back out of stock, its components back in, and
// its cost out of the product's: the costs it found (the last purchase cost
// too) when it was the last receipt of the product, else its share taken
// out of the average.
void giveBack(Connection& db, const ReceiptKey& key, const AppliedLine& line) {
    // Also covers a waiting line, whose null quantity AppliedColumns reads as 0.
    if (line.quantity.isZero()) return;
    const ResultSet found = db.query(
        u"select materiaprima, gru_codigo, qtdatual, customedio from produtos where pro_codigo = :pro with lock"_s,
        {{u"pro"_s, line.product}});
    if (found.rows.isEmpty()) return;
    const QVariantList& p = found.rows.first();
    if (groupOf(db, p.at(1)).keepsStock()) {
        Params params{{u"pro"_s, line.product}, {u"qtd"_s, currencyValue(line.quantity)}};
        QString costs;
        // Restoring the old costs is right only while no later receipt has averaged on top of
        // them; otherwise it would wipe out that receipt's effect.
        if (latestReceiptOf(db, key, line) && !line.costBefore.isNull()) {
            costs = u", custo = :custo, customedio = :media"_s;
            params.insert(u"custo"_s, line.costBefore);
            params.insert(u"media"_s, line.averageBefore.isNull() ? line.costBefore : line.averageBefore);
            // A line entered before its product's last cost was kept leaves it as it is.
            if (!line.lastCostBefore.isNull()) {
                costs += u", ultcusto = :ultimo"_s;
                params.insert(u"ultimo"_s, line.lastCostBefore);
            }
        } else if (!line.cost.isNull()) {
            // Takes the line's value out of the value of the stock. With 30 in stock at an average
            // of 5 and a line of 10 at 6, (150 - 60) / 20 gives 4.5.
            const Currency stock = toCurrency(p.at(2)), average = toCurrency(p.at(3));
            const Currency left = stock - line.quantity;
            // With no stock left there is nothing to divide by, so the average stays as it is and
            // only the quantity goes down.
            if (left > Currency()) {
                costs = u", customedio = :media"_s;
                params.insert(u"media"_s,
                              currencyValue(((average * stock - toCurrency(line.cost) * line.quantity) / left).rounded(4)));
            }
        }
        db.execute(u"update produtos set qtdatual = coalesce(qtdatual, 0) - :qtd, pro_enviar = 1"_s + costs +
                       u" where pro_codigo = :pro"_s,
                   params);
    }
    if (toText(p.at(0)) == u"P") moveComponents(db, line.product, line.quantity);
}

// Loads every column under its upper-case name, the form insertLine and the bookkeeping test
// expect. The lock keeps the copy current until the caller has applied the line or moved it to
// another product.
ReceiptLine storedLine(Connection& db, const ReceiptKey& key, int product, int item) {
    const ResultSet row = db.query(u"select * from itenscompra where "_s + lineCondition + u" with lock"_s,
                                   lineParams(key, product, item));
    if (row.rows.isEmpty()) throw std::runtime_error("O item não existe mais nesta nota.");
    ReceiptLine line;
    for (int i = 0; i < row.columns.size(); ++i) line.insert(row.columns.at(i).name.toUpper(), row.rows.first().at(i));
    return line;
}

}  // namespace

QStringList commitReceiptLine(Connection& db, const ReceiptKey& key, const ReceiptLine& entered,
                              const ReceiptHeaderValues& header, const ProductUpdate& update) {
    const ReceiptLine line = withKey(entered, key);
    const int product = int(toInt64(line.value(u"PRO_CODIGO"_s)));
    const int item = int(toInt64(line.value(u"ICO_ITEM"_s)));
    QStringList errors;
    TransactionGuard transaction(db);
    // A receipt made from an order takes no more than the order waits for.
    const QString aboveOrder =
        orderRoomRefusal(orderRoomFor(db, key, product, item), amount(line, u"ICO_QUANTIDADE"_s));
    if (!aboveOrder.isEmpty()) throw std::runtime_error(aboveOrder.toStdString());
    // Has to be read before updateLine overwrites the quantity. An applied line going from 10 to
    // 12 gives received = 12 - 10 = 2, and going to 7 gives -3; a new or waiting line of 12 enters
    // with the full 12.
    const std::optional<StoredQuantities> before = storedQuantities(db, key, product, item);
    if (before) updateLine(db, key, product, item, line);
    else insertLine(db, line);
    // A line waiting to be applied enters whole; an applied one by its change
    // of quantity, also when what it applied was less (an older version's
    // order line that never entered stock applied nothing).
    const Currency received =
        amount(line, u"ICO_QUANTIDADE"_s) - (before && before->applied ? before->quantity : Currency());
    applyLine(db, key, line, received, receiptProductsTotal(db, key), header, update, errors);
    transaction.commit();
    return errors;
}

QStringList applyWaitingReceiptLines(Connection& db, const ReceiptKey& key, const ReceiptHeaderValues& header,
                                     const ProductUpdate& update) {
    QStringList errors;
    JoinedTransaction transaction(db);
    // Lines leave this set as they are applied, so calling the function again does not apply them
    // twice.
    const ResultSet waiting = db.query(u"select pro_codigo, ico_item from itenscompra where "_s + receiptCondition() +
                                           u" and ico_applied is null order by ico_item"_s,
                                       key.params());
    // Applying a line never changes ico_total, so one reading of the base serves all of them.
    const Currency base = receiptProductsTotal(db, key);
    for (const QVariantList& row : waiting.rows) {
        const int product = int(toInt64(row.at(0)));
        // A placeholder has no product to receive it; its line stays waiting until the product is
        // replaced or registered.
        if (isPlaceholderProduct(product)) continue;
        const ReceiptLine line = storedLine(db, key, product, int(toInt64(row.at(1))));
        applyLine(db, key, line, amount(line, u"ICO_QUANTIDADE"_s), base, header, update, errors);
    }
    transaction.commit();
    return errors;
}

// Opens no transaction: the caller must hold one, as importSupplierInvoice does, or a failure
// could leave the line without its effect on the product. The base comes from the caller too,
// since the lines stored so far may be only part of the receipt. Placeholder lines are stored and
// left waiting.
QStringList addReceiptLine(Connection& db, const ReceiptKey& key, const ReceiptLine& entered, Currency base,
                           const ReceiptHeaderValues& header, const ProductUpdate& update) {
    const ReceiptLine line = withKey(entered, key);
    insertLine(db, line);
    QStringList errors;
    if (!isPlaceholderProduct(int(toInt64(line.value(u"PRO_CODIGO"_s)))))
        applyLine(db, key, line, amount(line, u"ICO_QUANTIDADE"_s), base, header, update, errors);
    return errors;
}

bool deleteReceiptLine(Connection& db, const ReceiptKey& key, int product, int item) {
    TransactionGuard transaction(db);
    const std::optional<AppliedLine> line = storedAppliedLine(db, key, product, item);
    if (!line) return false;
    giveBack(db, key, *line);
    db.execute(u"delete from itenscompra where "_s + lineCondition, lineParams(key, product, item));
    markReceiptIncomplete(db, key);
    // Comes after the delete, so that the removed line is no longer there to be counted.
    refreshReceiptOrderAttendance(db, key);
    transaction.commit();
    return true;
}

void deleteReceipt(Connection& db, const ReceiptKey& key) {
    TransactionGuard transaction(db);
    deleteReceiptPayables(db, key);
    forgetImportedInstalments(db, key);
    // The last to enter goes back first, so that each finds the costs it left.
    const ResultSet lines =
        db.query(AppliedColumns + receiptCondition() + u" order by ico_dtaplicado desc nulls last, ico_item desc"_s,
                 key.params());
    for (const QVariantList& line : lines.rows) {
        giveBack(db, key, appliedLine(line));
        Params gone = key.params();
        gone.insert(u"pro"_s, line.at(0));
        gone.insert(u"item"_s, line.at(1));
        // Each line is deleted before the next is given back, or latestReceiptOf would still find
        // it. If line A took a cost from 5 to 6 and line B then to 7, undoing B restores 6, and
        // with B gone A is the latest and restores 5.
        db.execute(u"delete from itenscompra where "_s + lineCondition, gone);
    }
    // Read while the header still exists; the order is refreshed once the receipt is gone.
    const std::optional<OrderKey> order = orderOfReceipt(db, key);
    db.execute(u"delete from compra where "_s + receiptCondition(), key.params());
    // The order it came from waits again for what it brought.
    if (order) refreshOrderAttendance(db, *order);
    db.execute(u"execute procedure prc_gravapag(:forn, null, 0, 0, 0, 0, 0)"_s, {{u"forn"_s, key.supplier}});
    transaction.commit();
}

// The whole line is given back and each part then enters as a new line, so in the end stock moves
// by the difference between the parts and the original. With no parts the line is simply removed.
void splitReceiptLine(Connection& db, const ReceiptKey& key, int product, int item, const QList<ReceiptLine>& parts,
                      const ReceiptHeaderValues& header, const ProductUpdate& update) {
    TransactionGuard transaction(db);
    const std::optional<AppliedLine> line = storedAppliedLine(db, key, product, item);
    if (!line) throw std::runtime_error("O item não existe mais nesta nota.");
    giveBack(db, key, *line);
    db.execute(u"delete from itenscompra where "_s + lineCondition, lineParams(key, product, item));
    QStringList ignored;  // the parts carry the costs the lookup computed
    for (ReceiptLine part : parts) {
        part = withKey(part, key);
        part.insert(u"ICO_ITEM"_s, nextReceiptItemNumber(db, key));
        insertLine(db, part);
        applyLine(db, key, part, amount(part, u"ICO_QUANTIDADE"_s), receiptProductsTotal(db, key), header, update,
                  ignored);
    }
    transaction.commit();
}

void replacePlaceholderProduct(Connection& db, const ReceiptKey& key, int placeholder, int item, int product,
                               const ReceiptHeaderValues& header, const ProductUpdate& update) {
    TransactionGuard transaction(db);
    ReceiptLine line = storedLine(db, key, placeholder, item);
    const ResultSet chosen = db.query(
        u"select descricao, margem, preco, prprazo from produtos where pro_codigo = :pro"_s, {{u"pro"_s, product}});
    if (chosen.rows.isEmpty()) throw std::runtime_error("Produto não encontrado no cadastro!");
    const QVariantList& p = chosen.rows.first();
    line.insert(u"PRO_CODIGO"_s, product);
    line.insert(u"PRO_DESCRICAO"_s, toText(p.at(0)));
    line.insert(u"ICO_MARGEM"_s, p.at(1));
    line.insert(u"ICO_VENDA"_s, p.at(2));
    line.insert(u"ICO_PRPRAZO"_s, p.at(3));
    // No giveBack is needed: addReceiptLine and applyWaitingReceiptLines leave placeholder lines
    // unapplied. The line keeps its item number, as only the product part of its key changes.
    db.execute(u"delete from itenscompra where "_s + lineCondition, lineParams(key, placeholder, item));
    insertLine(db, line);
    QStringList ignored;
    // Enters the full quantity and, when the line has a supplier code, records it for the chosen
    // product, so that supplier's next invoice finds the product directly.
    applyLine(db, key, line, amount(line, u"ICO_QUANTIDADE"_s), receiptProductsTotal(db, key), header, update, ignored);
    transaction.commit();
}

// Creates the product with zero cost and stock, moves the line to it and lets applyLine bring in
// cost and quantity the same way as for other lines. The lambda serves both ways of choosing the
// code.
int registerPlaceholderProduct(Connection& db, const ReceiptKey& key, int placeholder, int item,
                               const ReceiptHeaderValues& header, const QDateTime& now, bool simples, int group,
                               bool keepBarcode, const ProductUpdate& update) {
    auto make = [&](Connection& c, int code) {
        ReceiptLine line = storedLine(c, key, placeholder, item);
        const QString invoiceBarcode = text(line, u"ICO_CODBARRAS"_s).trimmed();
        // With keepBarcode the invoice's text is stored as it is, even when empty. Otherwise an
        // empty one or "SEM GTIN", the NF-e's mark for goods without a barcode, gives way to a
        // code made from the clock.
        const bool noBarcode = !keepBarcode && (invoiceBarcode.isEmpty() || invoiceBarcode == u"SEM GTIN");
        // Three or more characters on the line count as a given CSOSN; the product's is then
        // inserted as null and applyLine fills it from the line. 102 is used only when simples is
        // set and the line has none.
        const bool ownCsosn = text(line, u"ICO_CSOSN"_s).trimmed().size() >= 3;
        c.execute(
            u"insert into produtos (pro_codigo, for_codigo, pro_codbarras, descricao, ncm, custo, cfop, aliquota, "
            "strib, csosn, referencia, preco, prprazo, ativo, qtdatual, pro_enviar, gru_codigo) values (:pro, :forn, "
            ":barras, :descr, :ncm, 0, :cfop, :aliq, :strib, :csosn, :ref, 0, 0, 'N', 0, 1, :grupo)"_s,
            {{u"pro"_s, code},
             {u"grupo"_s, group},
             {u"forn"_s, key.supplier},
             {u"barras"_s, noBarcode     ? freeBarcode(c, barcodeFromClock(now))
                           : keepBarcode ? text(line, u"ICO_CODBARRAS"_s)
                                         : invoiceBarcode},
             {u"descr"_s, text(line, u"PRO_DESCRICAO"_s)},
             {u"ncm"_s, text(line, u"ICO_NCM"_s)},
             // Only a sale CFOP is one the product's sales can fall back on.
             {u"cfop"_s, isExitCfop(text(line, u"CFO_CODIGO"_s)) ? QVariant(text(line, u"CFO_CODIGO"_s).left(4))
                                                                 : QVariant()},
             {u"aliq"_s, line.value(u"ICO_ALIQICMS"_s)},
             {u"strib"_s, simples ? QVariant() : QVariant(text(line, u"ICO_ST"_s))},
             {u"csosn"_s, simples && !ownCsosn ? QVariant(u"102"_s) : QVariant()},
             {u"ref"_s, text(line, u"ICO_DESCOMPRA"_s).left(20)}});
        line.insert(u"PRO_CODIGO"_s, code);
        // Deleted before the insert because code can equal placeholder, as in the last branch
        // below, and the two rows would then have the same key.
        c.execute(u"delete from itenscompra where "_s + lineCondition, lineParams(key, placeholder, item));
        insertLine(c, line);
        QStringList ignored;
        applyLine(c, key, line, amount(line, u"ICO_QUANTIDADE"_s), receiptProductsTotal(c, key), header, update,
                  ignored);
    };
    // Series 888 without keepBarcode registers the product under the code already on the line, so
    // no new code is drawn.
    if (keepBarcode || key.series != u"888")
        return insertWithNextCode(db, {u"PRODUTOS"_s, u"PRO_CODIGO"_s, {}, {}}, make);
    TransactionGuard transaction(db);
    make(db, placeholder);
    transaction.commit();
    return placeholder;
}

// Tests the leading digits, not a range: 999990 and 9999912 are placeholders, 99998 is not. lineOf
// builds its codes with this prefix, so the two must change together.
bool isPlaceholderProduct(int product) { return QString::number(product).startsWith(u"99999"_s); }
