/*
 * Divides one receipt line among several products, kept as rows of a private SQLite table in
 * memory. recreateItemSplit must come first: it discards the earlier split and shapes the table
 * after the receipt lines. Each appendSplitLine then copies the source line, replaces what differs
 * and works out the tax shares from the rows already there, so the shares depend on the order of
 * the calls.
 */
#include "masterdata/itemsplit.h"

#include "platform/db/dataset.h"
#include "platform/db/sqlconnection.h"
#include "platform/db/valueconversion.h"

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

// Holds the in-memory database of one split for as long as its dataset.
class MemoryStore : public QObject {
public:
    // A SQLite :memory: database ends with its connection, so a new store starts without tables
    // and the create table below cannot clash with an earlier split.
    explicit MemoryStore(QObject* owner) : QObject(owner), db(SqlConnection::sqlite(u":memory:"_s)) { db->open(); }
    std::unique_ptr<SqlConnection> db;
};

QString sqliteType(FieldType type) {
    switch (type) {
    case FieldType::Integer:
        return u"INTEGER"_s;
    case FieldType::Numeric:
    case FieldType::Float:
        return u"NUMERIC"_s;
    case FieldType::Binary:
        return u"BLOB"_s;
    default:
        return u"TEXT"_s;
    }
}

}  // namespace

void recreateItemSplit(Dataset& desmem, Dataset& lines) {
    desmem.close();
    if (auto* old = desmem.findChild<MemoryStore*>(QString(), Qt::FindDirectChildrenOnly)) {
        // The dataset lets go of the connection before the store that owns it is deleted, or it
        // would keep a dangling pointer.
        desmem.setConnection(nullptr);
        delete old;
    }
    QStringList names, columns;
    // A closed source is opened just to read its fields and closed again, so the caller finds it
    // in the state it was in.
    const bool wasOpen = lines.isActive();
    if (!wasOpen) lines.open();
    for (int i = 0; i < lines.fieldCount(); ++i) {
        names << lines.field(i).name();
        columns << names.last() + u' ' + sqliteType(lines.field(i).type());
    }
    if (!wasOpen) lines.close();

    auto* store = new MemoryStore(&desmem);
    store->db->executeDirect(u"create table DESMEM (%1)"_s.arg(columns.join(u", "_s)));
    desmem.setConnection(store->db.get());
    desmem.setSql(u"select %1 from DESMEM"_s.arg(names.join(u", "_s)));
    // PRO_CODIGO is the key for updates, so two lines of the same product would share one key;
    // splitHoldsProduct tells whether a product is already there.
    desmem.setUpdateTable(u"DESMEM"_s, {u"PRO_CODIGO"_s});
    desmem.open();
}

bool splitHoldsProduct(Dataset& desmem, int product) {
    for (int row = 0; row < desmem.recordCount(); ++row)
        if (desmem.valueAt(row, desmem.fieldByName(u"PRO_CODIGO"_s).index()).toInt() == product) return true;
    return false;
}

namespace {

Currency splitTotal(const Dataset& desmem, const QString& column) {
    Currency total;
    const int index = desmem.fieldByName(column).index();
    for (int row = 0; row < desmem.recordCount(); ++row) total += valueconversion::toCurrency(desmem.valueAt(row, index));
    return total;
}

// What `quantity` of the line carries of its `column`: its share by quantity,
// in cents; the part that completes the line's quantity takes what the parts
// before left, so that the parts add up to the line.
Currency shareOfLine(const Dataset& desmem, const Dataset& line, const QString& column, Currency quantity) {
    const Currency whole = line.fieldByName(column).asCurrency();
    const Currency lineQuantity = line.fieldByName(u"ICO_QUANTIDADE"_s).asCurrency();
    // Three parts of 1 from a line of 3 with a tax of 10.00 get 3.33, 3.33 and then 10.00 - 6.66 =
    // 3.34. Rounding every part would give only 9.99.
    if (splitTotal(desmem, u"ICO_QUANTIDADE"_s) + quantity >= lineQuantity)
        return whole - splitTotal(desmem, column);
    return (whole * quantity / lineQuantity).rounded(2);
}

}  // namespace

void appendSplitLine(Dataset& desmem, const Dataset& line, const SplitLine& split) {
    if (split.quantity.isZero()) throw std::domain_error("quantity 0");
    QList<std::pair<QString, Currency>> taxes;
    QStringList taxColumns{u"ICO_ICMS"_s, u"ICO_BASEICMS"_s};
    if (line.fieldByName(u"ICO_BASESUB"_s).asCurrency() > Currency())
        taxColumns << u"ICO_BASESUB"_s << u"ICO_ICMSSUB"_s;
    // Computed before the append: afterwards splitTotal would also count the new row with the
    // whole line's copied amounts.
    for (const QString& column : taxColumns) taxes.append({column, shareOfLine(desmem, line, column, split.quantity)});
    desmem.append();
    // The copy comes first and the specific values overwrite it, so the assignments below must
    // stay after this loop. Columns they do not touch keep the value of the whole line.
    for (int i = 0; i < line.fieldCount(); ++i)
        if (Field* target = desmem.findField(line.field(i).name())) target->setValue(line.field(i).value());
    desmem.fieldByName(u"PRO_CODIGO"_s).setValue(split.product);
    desmem.fieldByName(u"PRO_DESCRICAO"_s).setValue(split.description);
    desmem.fieldByName(u"ICO_QUANTIDADE"_s).setValue(split.quantity);
    desmem.fieldByName(u"ICO_UNITARIO"_s).setValue(split.unitPrice);
    desmem.fieldByName(u"ICO_TOTAL"_s).setValue(split.quantity * split.unitPrice);
    for (const auto& [column, share] : taxes) desmem.fieldByName(column).setValue(share);
    desmem.post();
}
