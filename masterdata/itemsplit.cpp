#include "masterdata/itemsplit.h"

#include "platform/db/dataset.h"
#include "platform/db/sqlconnection.h"

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

// Holds the in-memory database of one split for as long as its dataset.
class MemoryStore : public QObject {
public:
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
        desmem.setConnection(nullptr);
        delete old;
    }
    QStringList names, columns;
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
    desmem.setUpdateTable(u"DESMEM"_s, {u"PRO_CODIGO"_s});
    desmem.open();
}

bool splitHoldsProduct(Dataset& desmem, int product) {
    for (int row = 0; row < desmem.recordCount(); ++row)
        if (desmem.valueAt(row, desmem.fieldByName(u"PRO_CODIGO"_s).index()).toInt() == product) return true;
    return false;
}

void appendSplitLine(Dataset& desmem, const Dataset& line, const SplitLine& split) {
    if (split.quantity.isZero()) throw std::domain_error("quantity 0");
    const auto perUnit = [&](const QString& name) { return line.fieldByName(name).asCurrency() / split.quantity; };
    desmem.append();
    for (int i = 0; i < line.fieldCount(); ++i)
        if (Field* target = desmem.findField(line.field(i).name())) target->setValue(line.field(i).value());
    desmem.fieldByName(u"PRO_CODIGO"_s).setValue(split.product);
    desmem.fieldByName(u"PRO_DESCRICAO"_s).setValue(split.description);
    desmem.fieldByName(u"ICO_QUANTIDADE"_s).setValue(split.quantity);
    desmem.fieldByName(u"ICO_UNITARIO"_s).setValue(split.unitPrice);
    desmem.fieldByName(u"ICO_TOTAL"_s).setValue(split.quantity * split.unitPrice);
    desmem.fieldByName(u"ICO_ICMS"_s).setValue(perUnit(u"ICO_ICMS"_s));
    desmem.fieldByName(u"ICO_BASEICMS"_s).setValue(perUnit(u"ICO_BASEICMS"_s));
    if (line.fieldByName(u"ICO_BASESUB"_s).asCurrency() > Currency()) {
        desmem.fieldByName(u"ICO_BASESUB"_s).setValue(perUnit(u"ICO_BASESUB"_s));
        desmem.fieldByName(u"ICO_ICMSSUB"_s).setValue(perUnit(u"ICO_ICMSSUB"_s));
    }
    desmem.post();
}
