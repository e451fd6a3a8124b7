#include "purchasing/receiptitems.h"

#include "app/nextcode.h"
#include "masterdata/productcodes.h"
#include "platform/db/connection.h"
#include "platform/db/valueconversion.h"
#include "purchasing/receiptcalc.h"
#include "purchasing/joinedtransaction.h"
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

// How much of the stored line its product has received (0 while the line
// waits to be applied), locked for this transaction; none when it is new.
std::optional<Currency> appliedQuantity(Connection& db, const ReceiptKey& key, int product, int item) {
    const ResultSet stored =
        db.query(u"select coalesce(ico_applied, 0) from itenscompra where "_s + lineCondition + u" with lock"_s,
                 lineParams(key, product, item));
    if (stored.rows.isEmpty()) return std::nullopt;
    return toCurrency(stored.rows.first().first());
}

// What a stored line holds and how much of it its product has received
// (none while the line waits to be applied), locked for this transaction.
struct StoredQuantities {
    Currency quantity;
    std::optional<Currency> applied;
};
std::optional<StoredQuantities> storedQuantities(Connection& db, const ReceiptKey& key, int product, int item) {
    const ResultSet stored =
        db.query(u"select ico_quantidade, ico_applied from itenscompra where "_s + lineCondition + u" with lock"_s,
                 lineParams(key, product, item));
    if (stored.rows.isEmpty()) return std::nullopt;
    const QVariantList& row = stored.rows.first();
    return StoredQuantities{toCurrency(row.at(0)),
                            row.at(1).isNull() ? std::nullopt : std::optional<Currency>(toCurrency(row.at(1)))};
}

// Only the rules here say what a line has applied; a line's copy never does.
const QString AppliedColumn = u"ICO_APPLIED"_s;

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
        if (it.key() == AppliedColumn) continue;
        requireIdentifier(it.key());
        columns << it.key();
        values << u':' + it.key();
        params.insert(it.key(), it.value());
    }
    db.execute(u"insert into itenscompra (%1) values (%2)"_s.arg(columns.join(u", "_s), values.join(u", "_s)), params);
}

void updateLine(Connection& db, const ReceiptKey& key, int product, int item, const ReceiptLine& line) {
    static const QStringList keyColumns{u"EMP_CODIGO"_s, u"FOR_CODIGO"_s, u"COM_NOTA"_s,
                                        u"COM_SERIE"_s,  u"PRO_CODIGO"_s, u"ICO_ITEM"_s};
    QStringList assignments;
    Params params = lineParams(key, product, item);
    for (auto it = line.begin(); it != line.end(); ++it) {
        if (keyColumns.contains(it.key()) || it.key() == AppliedColumn) continue;
        requireIdentifier(it.key());
        assignments << u"%1 = :v_%1"_s.arg(it.key());
        params.insert(u"v_"_s + it.key(), it.value());
    }
    if (assignments.isEmpty()) return;
    db.execute(u"update itenscompra set "_s + assignments.join(u", "_s) + u" where "_s + lineCondition, params);
}

struct StockGroup {
    bool found = false;
    QString flag;
    bool keepsStock() const { return !found || flag != u"N"; }
};

StockGroup groupOf(Connection& db, const QVariant& group) {
    if (group.isNull()) return {};
    const ResultSet row = db.query(u"select estoque from grupo where codigo = :gru"_s, {{u"gru"_s, group}});
    if (row.rows.isEmpty()) return {};
    return {true, toText(row.rows.first().first()).trimmed()};
}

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
             {u"today"_s, QDateTime(QDate::currentDate(), QTime())},
             {u"pro"_s, component.at(0)}});
    }
}

// A pair that has a row keeps it as it is.
void recordSupplierCode(Connection& db, int product, int supplier, const QString& supplierCode) {
    db.execute(
        u"merge into prodfor f using rdb$database on f.produto = :pro and f.fornecedor = :forn "
        "when not matched then insert (produto, fornecedor, for_produto) values (:pro, :forn, :cod)"_s,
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
    const ResultSet found = db.query(
        u"select custo, customedio, qtdatual, materiaprima, gru_codigo, ncm, unidade, strib, csosn, "
        "pro_codbarras, preco, (select count(*) from grupo g where g.codigo = p.gru_codigo), "
        "(select g.estoque from grupo g where g.codigo = p.gru_codigo) from produtos p "
        "where pro_codigo = :pro with lock"_s,
        {{u"pro"_s, product}});
    if (found.rows.isEmpty()) return;
    const QVariantList& p = found.rows.first();
    const Currency costBefore = toCurrency(p.at(0)), averageBefore = toCurrency(p.at(1)),
                   stockBefore = toCurrency(p.at(2));
    const bool produced = toText(p.at(3)) == u"P";
    const Currency unitCost = amount(line, u"ICO_UNITARIO"_s);

    Currency cost = costBefore;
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
                errors << QString::fromUtf8(e.what());
            }
        }
    }

    Params params{{u"pro"_s, product},
                  {u"cfop"_s, text(line, u"CFO_CODIGO"_s).left(4)},
                  {u"custo"_s, currencyValue(cost)},
                  {u"ultcusto"_s, currencyValue(unitCost)},
                  {u"ncm"_s, blankOr(toText(p.at(5)), text(line, u"ICO_NCM"_s))},
                  {u"unidade"_s, blankOr(toText(p.at(6)), text(line, u"ICO_UNIDADE"_s)).left(2)},
                  {u"strib"_s, blankOr(toText(p.at(7)), text(line, u"ICO_ST"_s))},
                  {u"csosn"_s, blankOr(toText(p.at(8)), text(line, u"ICO_CSOSN"_s))},
                  {u"barras"_s, toText(p.at(9)).trimmed().isEmpty() ? barcodeFromInvoice(text(line, u"ICO_CODBARRAS"_s))
                                                                    : toText(p.at(9))}};
    QStringList assignments{u"cfop = :cfop"_s,   u"custo = :custo"_s,     u"ultcusto = :ultcusto"_s,
                            u"ncm = :ncm"_s,     u"unidade = :unidade"_s, u"strib = :strib"_s,
                            u"csosn = :csosn"_s, u"pro_enviar = 1"_s};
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
        if (average > Currency(1000000) || average < Currency(0)) average = unitCost;
        if (unitCost > Currency(0)) average = weightedAverageCost(average, stockBefore, cost, received);
        if (average.isZero()) average = cost;
        assignments << u"pr_anterior = preco"_s << u"ultimacompra = :data"_s << u"customedio = :media"_s
                    << u"qtdatual = coalesce(qtdatual, 0) + :delta"_s;
        params.insert(u"data"_s, header.invoiceDate.isValid() ? QVariant(header.invoiceDate) : QVariant());
        params.insert(u"media"_s, currencyValue(average));
        params.insert(u"delta"_s, currencyValue(received));
    }
    db.execute(u"update produtos set "_s + assignments.join(u", "_s) + u" where pro_codigo = :pro"_s, params);
    if (produced) moveComponents(db, product, -received);
    recordSupplierCode(db, product, key.supplier, text(line, u"ICO_DESCOMPRA"_s));
    Params applied = lineParams(key, product, int(toInt64(line.value(u"ICO_ITEM"_s))));
    applied.insert(u"delta"_s, currencyValue(received));
    db.execute(u"update itenscompra set ico_applied = coalesce(ico_applied, 0) + :delta where "_s + lineCondition,
               applied);
    markReceiptIncomplete(db, key);
}

// Takes `quantity` of the product back out of stock, its components back in.
void giveBack(Connection& db, int product, Currency quantity) {
    if (quantity.isZero()) return;
    const ResultSet found = db.query(
        u"select materiaprima, gru_codigo from produtos where pro_codigo = :pro with lock"_s, {{u"pro"_s, product}});
    if (found.rows.isEmpty()) return;
    if (groupOf(db, found.rows.first().at(1)).keepsStock())
        db.execute(
            u"update produtos set qtdatual = coalesce(qtdatual, 0) - :qtd, pro_enviar = 1 "
            "where pro_codigo = :pro"_s,
            {{u"qtd"_s, currencyValue(quantity)}, {u"pro"_s, product}});
    if (toText(found.rows.first().at(0)) == u"P") moveComponents(db, product, quantity);
}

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
    const ResultSet waiting = db.query(u"select pro_codigo, ico_item from itenscompra where "_s + receiptCondition() +
                                           u" and ico_applied is null order by ico_item"_s,
                                       key.params());
    const Currency base = receiptProductsTotal(db, key);
    for (const QVariantList& row : waiting.rows) {
        const int product = int(toInt64(row.at(0)));
        if (isPlaceholderProduct(product)) continue;
        const ReceiptLine line = storedLine(db, key, product, int(toInt64(row.at(1))));
        applyLine(db, key, line, amount(line, u"ICO_QUANTIDADE"_s), base, header, update, errors);
    }
    transaction.commit();
    return errors;
}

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
    const std::optional<Currency> quantity = appliedQuantity(db, key, product, item);
    if (!quantity) return false;
    db.execute(u"delete from itenscompra where "_s + lineCondition, lineParams(key, product, item));
    giveBack(db, product, *quantity);
    markReceiptIncomplete(db, key);
    transaction.commit();
    return true;
}

void deleteReceipt(Connection& db, const ReceiptKey& key) {
    TransactionGuard transaction(db);
    deleteReceiptPayables(db, key);
    forgetImportedInstalments(db, key);
    const ResultSet lines = db.query(
        u"select pro_codigo, coalesce(ico_applied, 0) from itenscompra where "_s + receiptCondition() +
            u" order by ico_item"_s,
        key.params());
    for (const QVariantList& line : lines.rows) giveBack(db, int(toInt64(line.at(0))), toCurrency(line.at(1)));
    db.execute(u"delete from itenscompra where "_s + receiptCondition(), key.params());
    db.execute(u"delete from compra where "_s + receiptCondition(), key.params());
    db.execute(u"execute procedure prc_gravapag(:forn, null, 0, 0, 0, 0, 0)"_s, {{u"forn"_s, key.supplier}});
    transaction.commit();
}

void splitReceiptLine(Connection& db, const ReceiptKey& key, int product, int item, const QList<ReceiptLine>& parts,
                      const ReceiptHeaderValues& header, const ProductUpdate& update) {
    TransactionGuard transaction(db);
    const std::optional<Currency> quantity = appliedQuantity(db, key, product, item);
    if (!quantity) throw std::runtime_error("O item não existe mais nesta nota.");
    db.execute(u"delete from itenscompra where "_s + lineCondition, lineParams(key, product, item));
    giveBack(db, product, *quantity);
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
    db.execute(u"delete from itenscompra where "_s + lineCondition, lineParams(key, placeholder, item));
    insertLine(db, line);
    QStringList ignored;
    applyLine(db, key, line, amount(line, u"ICO_QUANTIDADE"_s), receiptProductsTotal(db, key), header, update, ignored);
    transaction.commit();
}

int registerPlaceholderProduct(Connection& db, const ReceiptKey& key, int placeholder, int item,
                               const ReceiptHeaderValues& header, const QDateTime& now, bool simples, bool keepBarcode,
                               const ProductUpdate& update) {
    auto make = [&](Connection& c, int code) {
        ReceiptLine line = storedLine(c, key, placeholder, item);
        const QString invoiceBarcode = text(line, u"ICO_CODBARRAS"_s).trimmed();
        const bool noBarcode = !keepBarcode && (invoiceBarcode.isEmpty() || invoiceBarcode == u"SEM GTIN");
        const bool ownCsosn = text(line, u"ICO_CSOSN"_s).trimmed().size() >= 3;
        c.execute(
            u"insert into produtos (pro_codigo, for_codigo, pro_codbarras, descricao, ncm, custo, cfop, aliquota, "
            "strib, csosn, referencia, preco, prprazo, ativo, qtdatual, pro_enviar) values (:pro, :forn, :barras, "
            ":descr, :ncm, 0, :cfop, :aliq, :strib, :csosn, :ref, 0, 0, 'N', 0, 1)"_s,
            {{u"pro"_s, code},
             {u"forn"_s, key.supplier},
             {u"barras"_s, noBarcode     ? freeBarcode(c, barcodeFromClock(now))
                           : keepBarcode ? text(line, u"ICO_CODBARRAS"_s)
                                         : invoiceBarcode},
             {u"descr"_s, text(line, u"PRO_DESCRICAO"_s)},
             {u"ncm"_s, text(line, u"ICO_NCM"_s)},
             {u"cfop"_s, text(line, u"CFO_CODIGO"_s).left(4)},
             {u"aliq"_s, line.value(u"ICO_ALIQICMS"_s)},
             {u"strib"_s, simples ? QVariant() : QVariant(text(line, u"ICO_ST"_s))},
             {u"csosn"_s, simples && !ownCsosn ? QVariant(u"102"_s) : QVariant()},
             {u"ref"_s, text(line, u"ICO_DESCOMPRA"_s).left(20)}});
        line.insert(u"PRO_CODIGO"_s, code);
        c.execute(u"delete from itenscompra where "_s + lineCondition, lineParams(key, placeholder, item));
        insertLine(c, line);
        QStringList ignored;
        applyLine(c, key, line, amount(line, u"ICO_QUANTIDADE"_s), receiptProductsTotal(c, key), header, update,
                  ignored);
    };
    if (keepBarcode || key.series != u"888")
        return insertWithNextCode(db, {u"PRODUTOS"_s, u"PRO_CODIGO"_s, {}, {}}, make);
    TransactionGuard transaction(db);
    make(db, placeholder);
    transaction.commit();
    return placeholder;
}

bool isPlaceholderProduct(int product) { return QString::number(product).startsWith(u"99999"_s); }
