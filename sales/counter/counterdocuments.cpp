/*
 * Creates, changes, copies, finds and removes sale documents with direct SQL, each addressed by
 * company and number. Numbers come from a database generator, and the header's orc_pedido tells an
 * open document (null or 0) from a closed order (above 0), which decides what may be removed,
 * given back or offered again. Methods that remove, reverse or copy a document open their own
 * transaction; create joins one already running, while setCustomer and applyReopening leave
 * transactions to the caller.
 */
#include "sales/counter/counterdocuments.h"

#include "app/documentcreation.h"
#include "app/documenthold.h"
#include "app/receivedmoney.h"
#include "platform/db/connection.h"
#include "platform/db/databaseerror.h"
#include "platform/db/valueconversion.h"
#include "sales/orders/stockreturn.h"

#include <QDateTime>
#include <QMap>
#include <QStringList>

#include <optional>

using namespace Qt::StringLiterals;

namespace {

// Callers add their own parameters to this pair. The table pagamento names its company column
// emp_numero but is matched with the same :emp value.
Params documentKey(int number) { return {{u"emp"_s, CounterDocuments::Company}, {u"orc"_s, number}}; }

}  // namespace

int CounterDocuments::create(const NewDocument& document) {
    // Firebird generators work outside transactions: if the insert fails, the number is lost and
    // leaves a gap, but no other terminal can get the same one.
    const int number = int(db_.nextGeneratorValue(u"orcamento_id"_s));
    const DocumentCustomer& c = document.customer;
    std::optional<TransactionGuard> transaction;
    // Inside a caller's transaction no guard is made, and the new document is stored only when the
    // caller commits.
    if (!db_.inTransaction()) transaction.emplace(db_);
    // The address joins street and house number: "Rua A " with "12345678" becomes "Rua A 1234567",
    // cut at 80 characters. The date is stored at midnight, with the time apart in orc_hora. A
    // document that is no tab gets a null orc_comanda, which cutOffSale relies on, as openTab
    // relies on the "S".
    db_.execute(
        u"insert into orcamento (emp_codigo, orc_numero, cli_codigo, orc_nome, orc_endereco, orc_bairro, "
        "cid_codigo, orc_telefone, fun_codigo, orc_data, orc_hora, orc_desconto, orc_pedido, orc_formapg, "
        "orc_tipo, cfo_codigo, onf_serie, orc_comanda, cax_terminal) values (:emp, :orc, :cli, :nome, :endereco, "
        ":bairro, :cid, :telefone, :fun, :data, :hora, 0, 0, 1, :tipo, '5102', :serie, :comanda, :terminal)"_s,
        {{u"emp"_s, Company},
         {u"orc"_s, number},
         {u"cli"_s, c.code},
         {u"nome"_s, c.nome},
         {u"endereco"_s, (c.endereco.trimmed() + u' ' + c.endNumero.left(7)).left(80)},
         {u"bairro"_s, c.bairro},
         {u"cid"_s, c.cidade},
         {u"telefone"_s, c.telefone},
         {u"fun"_s, document.salesperson},
         {u"data"_s, QDateTime(document.created.date(), QTime())},
         {u"hora"_s, creationTime(document.created.time())},
         {u"tipo"_s, document.tipo},
         {u"serie"_s, document.serie},
         {u"comanda"_s, document.comanda ? QVariant(u"S"_s) : QVariant()},
         {u"terminal"_s, document.terminal}});
    if (transaction) transaction->commit();
    // Comes after the commit, so with a transaction of its own the document is already stored and
    // the company row is not held along with it.
    if (document.recordOnCompany) recordOnCompany(number);
    return number;
}

// EMP_ORCAMENTO only records the last number handed out: when another
// terminal holds the company row, starting a sale itself, it records a
// number of its own and this one is not kept waiting or refused for that.
void CounterDocuments::recordOnCompany(int number) {
    try {
        db_.execute(u"update empresa set emp_orcamento = :orc, emp_pedido = 0 where emp_empresa = :emp"_s,
                    documentKey(number));
    } catch (const DatabaseError& error) {
        // Only a lock conflict is passed over; other database errors still reach the caller.
        if (error.reason() != DatabaseError::Reason::LockConflict) throw;
    }
}

void CounterDocuments::setCustomer(int number, const DocumentCustomer& c) {
    Params params = documentKey(number);
    params.insert(u"cli"_s, c.code);
    params.insert(u"nome"_s, c.nome);
    // The address is stored as given; endNumero is not added here as it is in create.
    params.insert(u"endereco"_s, c.endereco.left(80));
    params.insert(u"bairro"_s, c.bairro);
    params.insert(u"cid"_s, c.cidade);
    params.insert(u"telefone"_s, c.telefone);
    db_.execute(
        u"update orcamento set cli_codigo = :cli, orc_nome = :nome, orc_endereco = :endereco, "
        "orc_bairro = :bairro, cid_codigo = :cid, orc_telefone = :telefone "
        "where emp_codigo = :emp and orc_numero = :orc"_s,
        params);
}

bool CounterDocuments::removeOpen(int number) {
    TransactionGuard transaction(db_);
    // "with lock" holds the header row until the transaction ends, so another terminal cannot
    // close the order between this test and the deletes.
    const ResultSet header =
        db_.query(u"select orc_pedido from orcamento where emp_codigo = :emp and orc_numero = :orc with lock"_s,
                  documentKey(number));
    // A missing document and a closed order both answer false with nothing deleted. A null
    // orc_pedido converts to 0 and counts as open.
    if (header.rows.isEmpty() || header.rows[0][0].toInt() > 0) return false;
    // The rows that belong to the document go first and its header last, so that none is left
    // pointing to a missing header.
    db_.execute(u"delete from orcapg where emp_codigo = :emp and orc_numero = :orc"_s, documentKey(number));
    db_.execute(u"delete from pagamento where emp_numero = :emp and orc_numero = :orc"_s, documentKey(number));
    db_.execute(u"delete from itensform where emp_codigo = :emp and orc_numero = :orc"_s, documentKey(number));
    db_.execute(u"delete from itensorca where emp_codigo = :emp and orc_numero = :orc"_s, documentKey(number));
    db_.execute(u"delete from orcamento where emp_codigo = :emp and orc_numero = :orc"_s, documentKey(number));
    transaction.commit();
    return true;
}

// Does not look at orc_pedido and clears just these two tables, so the caller must know that the
// document may go and has no payments recorded.
void CounterDocuments::removeWithItems(int number) {
    TransactionGuard transaction(db_);
    db_.execute(u"delete from itensorca where emp_codigo = :emp and orc_numero = :orc"_s, documentKey(number));
    db_.execute(u"delete from orcamento where emp_codigo = :emp and orc_numero = :orc"_s, documentKey(number));
    transaction.commit();
}

void CounterDocuments::reverseOrder(int number, bool returnStockToo) {
    TransactionGuard transaction(db_);
    // Its receivables go, so none may carry money: not even the cash its
    // closing took, which would leave the shift's closing.
    refuseReceivedOnDocument(db_, Company, number, ReceivedScope::AnyPayment);
    deleteDocumentReceivables(db_, Company, number);
    if (returnStockToo) returnStock(number);
    // Shares the transaction with the stock return, so the order cannot be left open without its
    // stock back, or the reverse.
    db_.execute(u"update orcamento set orc_pedido = 0 where emp_codigo = :emp and orc_numero = :orc"_s,
                documentKey(number));
    transaction.commit();
}

// Opens no transaction, so the caller needs one around the call for these statements to be stored
// or undone together.
void CounterDocuments::applyReopening(int number, const QString& trgEstoque, bool giveStockBack) {
    deleteDocumentReceivables(db_, Company, number);
    if (trgEstoque == u"N") {
        // Read before the last update sets orc_pedido to 0; afterwards the test below would never
        // find a closed order and no stock would come back.
        const QVariant pedido = db_.value(
            u"select orc_pedido from orcamento where emp_codigo = :emp and orc_numero = :orc"_s, documentKey(number));
        // An order already open has 0 or null here, so reopening it again does not return its
        // stock twice.
        if (giveStockBack && pedido.toInt() > 0) returnStock(number);
        // In this branch only lines with pro_codigo below 1 are reset, the very ones returnStock
        // leaves out.
        db_.execute(
            u"update itensorca set orc_pedido = 0 where emp_codigo = :emp and orc_numero = :orc "
            "and pro_codigo < 1"_s,
            documentKey(number));
    } else {
        // Here every line is reset and returnStock is not called, whatever giveStockBack says.
        db_.execute(u"update itensorca set orc_pedido = 0 where emp_codigo = :emp and orc_numero = :orc"_s,
                    documentKey(number));
    }
    db_.execute(u"delete from pagamento where emp_numero = :emp and orc_numero = :orc"_s, documentKey(number));
    db_.execute(u"delete from orcapg where emp_codigo = :emp and orc_numero = :orc"_s, documentKey(number));
    db_.execute(u"update orcamento set orc_pedido = 0 where emp_codigo = :emp and orc_numero = :orc"_s,
                documentKey(number));
}

// Each item by the rule of every give-back; each update adds in the
// database, so another terminal's movement stays.
void CounterDocuments::returnStock(int number) {
    const ResultSet items = db_.query(
        u"select pro_codigo, ite_quantidade from itensorca where emp_codigo = :emp and orc_numero = :orc "
        "and pro_codigo >= 1 order by ite_item"_s,
        documentKey(number));
    // Lines are not summed by product: one product on two lines, with 2 and 3, is given back in
    // two calls.
    for (const QVariantList& item : items.rows)
        giveBackLineStock(db_, item[0].toInt(), valueconversion::toCurrency(item[1]));
}

// Every stored column of the table, checked as a plain identifier.
QStringList CounterDocuments::storedColumns(const QString& table) {
    // Computed columns are left out because they cannot be inserted into. Firebird pads names in
    // its system tables, hence the trim, and keeps unquoted names in capitals, so `table` must be
    // given in capitals.
    const ResultSet rows = db_.query(
        u"select trim(rf.rdb$field_name) from rdb$relation_fields rf "
        "join rdb$fields f on f.rdb$field_name = rf.rdb$field_source "
        "where rf.rdb$relation_name = :table and f.rdb$computed_blr is null order by rf.rdb$field_position"_s,
        {{u"table"_s, table}});
    QStringList columns;
    for (const QVariantList& row : rows.rows) {
        // The names become part of the SQL text in copyRows, where a parameter cannot stand for a
        // column.
        requireIdentifier(row[0].toString());
        columns << row[0].toString();
    }
    return columns;
}

// Copies the rows of `table` of the model into the new number, every column
// as it is but the document's key and the values in `replaced`.
void CounterDocuments::copyRows(const QString& table, int model, int number, const QMap<QString, QString>& replaced,
                                const QVariantMap& values) {
    const QStringList columns = storedColumns(table);
    QStringList selected;
    // A column found in `replaced` gives its expression, another gives its own name: ORC_NUMERO
    // turns into "cast(:orc as integer)" while CLI_CODIGO stays. The keys must match the stored
    // names in capitals.
    for (const QString& column : columns) selected << replaced.value(column, column);
    requireIdentifier(table);
    Params params{{u"emp"_s, Company}, {u"model"_s, model}, {u"orc"_s, number}};
    for (auto it = values.begin(); it != values.end(); ++it) params.insert(it.key(), it.value());
    // Both lists come from `columns` in the same order, which is what pairs each value with its
    // column.
    db_.execute(u"insert into %1 (%2) select %3 from %1 where emp_codigo = :emp and orc_numero = :model"_s.arg(
                    table, columns.join(u", "_s), selected.join(u", "_s)),
                params);
}

// The copy is a document of its own, dated when it is made.
int CounterDocuments::copyQuoteModel(int model, const QDateTime& created) {
    const int number = int(db_.nextGeneratorValue(u"orcamento_id"_s));
    TransactionGuard transaction(db_);
    // The casts give the parameters a type, which Firebird cannot work out for a bare parameter in
    // a select list. The names :data and :hora must match the keys of the values passed along.
    copyRows(u"ORCAMENTO"_s, model, number,
             {{u"ORC_NUMERO"_s, u"cast(:orc as integer)"_s},
              {u"ORC_TIPO"_s, u"'O'"_s},
              {u"ORC_DATA"_s, u"cast(:data as timestamp)"_s},
              {u"ORC_HORA"_s, u"cast(:hora as varchar(10))"_s}},
             {{u"data"_s, QDateTime(created.date(), QTime())}, {u"hora"_s, creationTime(created.time())}});
    // Follows the header in the same transaction, so a failure here does not leave a copy without
    // its items.
    copyRows(u"ITENSORCA"_s, model, number, {{u"ORC_NUMERO"_s, u"cast(:orc as integer)"_s}, {u"EMP_CODIGO"_s, u"1"_s}});
    transaction.commit();
    return number;
}

int CounterDocuments::openTab(int customer, int form) {
    // Takes tabs neither cancelled nor given a coupon number that are still open or were closed on
    // payment form `form`, newest first.
    const ResultSet tabs = db_.query(
        u"select orc_numero from orcamento where emp_codigo = :emp and cli_codigo = :cli and orc_comanda = 'S' "
        "and orc_datacancel is null and coalesce(onf_cupom, 0) = 0 "
        "and (orc_formapg = :conv or coalesce(orc_pedido, 0) = 0) order by orc_numero desc"_s,
        {{u"emp"_s, Company}, {u"cli"_s, customer}, {u"conv"_s, form}});
    // With tabs 120 and 115, and money received on 120, the answer is 115; if each has some, it is
    // 0.
    for (const QVariantList& tab : tabs.rows)
        if (receivedOnDocument(db_, Company, tab[0].toInt()).isEmpty()) return tab[0].toInt();
    return 0;
}

bool CounterDocuments::hasOverdue(int customer, const QDate& before) {
    // The comparison is strict: with `before` at 10 May, a receivable due on the 9th counts and
    // one due on the 10th does not. One row is enough for the answer.
    return !db_.query(
                   u"select first 1 ctr_lcto from receber where ctr_vencto < :venc "
                   "and (ctr_credito = 0 or ctr_credito is null) and cli_codigo = :cod"_s,
                   {{u"venc"_s, QDateTime(before, QTime())}, {u"cod"_s, customer}})
                .rows.isEmpty();
}

DocumentCustomer loadDocumentCustomer(Connection& db, int code, bool* found) {
    const ResultSet rows = db.query(
        u"select cli_codigo, cli_nome, cli_endereco, cli_endnumero, cli_bairro, "
        "cid_codigo, cli_telefone from cliente where cli_codigo = :cli"_s,
        {{u"cli"_s, code}});
    if (found) *found = !rows.rows.isEmpty();
    DocumentCustomer customer;
    // The code is kept even when no row exists, so a caller that must tell the two apart has to
    // pass `found`.
    customer.code = code;
    if (rows.rows.isEmpty()) return customer;
    const QVariantList& r = rows.rows[0];
    customer.nome = r[1].toString();
    customer.endereco = r[2].toString();
    customer.endNumero = r[3].toString();
    customer.bairro = r[4].toString();
    customer.cidade = r[5].toInt();
    customer.telefone = r[6].toString();
    return customer;
}

DocumentCustomer newDocumentCustomer(Connection& db, int code) {
    bool found = false;
    const DocumentCustomer customer = loadDocumentCustomer(db, code, &found);
    // An unknown code is not carried into a new document; a blank customer takes its place.
    return found ? customer : DocumentCustomer{0, {}, {}, {}, {}, {}, 0};
}

std::optional<CutOffSale> CounterDocuments::cutOffSale(int terminal) {
    // The inner join leaves out a sale without items. Tabs, cancelled sales and closed orders are
    // left out too, and the newest five are looked at.
    const ResultSet open = db_.query(
        u"select first 5 o.orc_numero, count(i.orc_numero), sum(i.ite_total) from orcamento o "
        "join itensorca i on i.emp_codigo = o.emp_codigo and i.orc_numero = o.orc_numero "
        "where o.cax_terminal = :term and o.cax_data is null and o.emp_codigo = :emp and o.orc_datacancel is null "
        "and coalesce(o.orc_pedido, 0) = 0 and o.orc_tipo = 'O' and o.orc_comanda is null "
        "group by o.orc_numero order by o.orc_numero desc"_s,
        {{u"term"_s, terminal}, {u"emp"_s, Company}});
    for (const QVariantList& row : open.rows) {
        const int number = row.at(0).toInt();
        if (documentHeldElsewhere(db_, Company, number)) continue;  // being typed on another copy of the program
        return CutOffSale{number, row.at(1).toInt(), valueconversion::toCurrency(row.at(2))};
    }
    // Also reached when each of the sales read is held elsewhere, even if an older one is free.
    return std::nullopt;
}
