/*
 * Holds the rows of one document's header, items, payments and instalments in memory and can write
 * them back by deleting the present rows and inserting the kept ones.
 */
#include "sales/counter/documentsnapshot.h"

#include "app/receivedmoney.h"
#include "platform/db/connection.h"

#include <optional>

using namespace Qt::StringLiterals;

namespace {

// The company column is kept per table because PAGAMENTO calls it EMP_NUMERO.
struct PartTable {
    const char16_t* table;
    const char16_t* companyColumn;
};

// In the order of DocumentSnapshot::Part.
constexpr PartTable partTables[] = {
    {u"ORCAMENTO", u"EMP_CODIGO"},
    {u"ITENSORCA", u"EMP_CODIGO"},
    {u"ORCAPG", u"EMP_CODIGO"},
    {u"PAGAMENTO", u"EMP_NUMERO"},
};

QString whereDocument(const PartTable& part) {
    return u" where %1 = :emp and orc_numero = :orc"_s.arg(QString::fromUtf16(part.companyColumn));
}

}  // namespace

DocumentSnapshot DocumentSnapshot::take(Connection& db, int number, int company) {
    DocumentSnapshot snapshot;
    snapshot.number_ = number;
    snapshot.company_ = company;
    for (size_t i = 0; i < std::size(partTables); ++i)
        snapshot.parts_[i] =
            db.query(u"select * from "_s + QString::fromUtf16(partTables[i].table) + whereDocument(partTables[i]),
                     {{u"emp"_s, company}, {u"orc"_s, number}});
    // The condition is negated so that only the forms that take no money are kept, as they stood
    // when the snapshot was taken.
    const ResultSet moneyless = db.query(u"select fpg_codigo from formapg where not ("_s +
                                         formTakesMoneySql(u"fpg_credito"_s) + u")"_s);
    for (const QVariantList& row : moneyless.rows) snapshot.moneylessForms_.insert(row.at(0).toInt());
    return snapshot;
}

QVariant DocumentSnapshot::headerValue(const QString& column) const {
    const ResultSet& header = parts_[size_t(Part::Header)];
    // A document without a header row and an unknown column both give a null QVariant.
    const int index = header.indexOf(column);
    return header.rows.isEmpty() || index < 0 ? QVariant() : header.rows.front().at(index);
}

void DocumentSnapshot::restore(Connection& db, std::initializer_list<Part> parts) const {
    // Inside a caller's transaction the commit is left to the caller; otherwise all the parts are
    // committed together at the end.
    std::optional<TransactionGuard> transaction;
    if (!db.inTransaction()) transaction.emplace(db);
    for (const Part part : parts) {
        const PartTable& table = partTables[size_t(part)];
        const QString name = QString::fromUtf16(table.table);
        // Removes rows added since the snapshot too; a part that was empty then ends up empty
        // again.
        db.execute(u"delete from "_s + name + whereDocument(table), {{u"emp"_s, company_}, {u"orc"_s, number_}});
        const ResultSet& rows = parts_[size_t(part)];
        QStringList columns, marks;
        // Names and marks follow the snapshot's own columns: A and B give "(A, B) values (:p0,
        // :p1)", and each row is bound by the same positions.
        for (int c = 0; c < rows.columns.size(); ++c) {
            columns << rows.columns[c].name;
            marks << u":p%1"_s.arg(c);
        }
        const QString insert =
            u"insert into %1 (%2) values (%3)"_s.arg(name, columns.join(u", "_s), marks.join(u", "_s));
        for (const QVariantList& row : rows.rows) {
            Params values;
            for (int c = 0; c < row.size(); ++c) values.insert(u"p%1"_s.arg(c), row[c]);
            db.execute(insert, values);
        }
    }
    if (transaction) transaction->commit();
}

void DocumentSnapshot::restoreAll(Connection& db) const {
    restore(db, {Part::Header, Part::Items, Part::Payments, Part::Instalments});
}

// Keeps the present items, lets `action` see the earlier ones, then puts the present ones back.
// Item changes made by `action` are thus overwritten, while its changes to the header, payments or
// instalments stay.
void DocumentSnapshot::withItemsAsTaken(Connection& db, const std::function<void()>& action) const {
    const DocumentSnapshot now = take(db, number_, company_);
    restore(db, {Part::Items});
    action();
    now.restore(db, {Part::Items});
}
