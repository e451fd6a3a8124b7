/*
 * Builds the pharmacy document list's SQL and deletes documents or single lines from the database.
 * Both deletions follow the same path: open a transaction, read what decides whether stock goes
 * back, return the stock, delete the dependent rows and commit last. A return or exception before
 * the commit leaves the work uncommitted. The whole-document deletion works through dmvend's
 * connection and its shared item dataset, while the line deletion uses the connection it is given.
 */
#include "sales/counter/pharmacydocuments.h"

#include "app/datamodule.h"
#include "app/receivedmoney.h"
#include "app/stockmovement.h"
#include "platform/db/connection.h"
#include "platform/db/dataset.h"
#include "platform/db/firebirdconnection.h"
#include "platform/db/valueconversion.h"
#include "sales/orders/conditionalsales.h"
#include "sales/orders/stockreturn.h"

using namespace Qt::StringLiterals;
using namespace valueconversion;

namespace {

// Left joins keep documents that have no NF-e, service order, payment form or supplier. The text
// ends in a blank because a where clause is appended straight to it.
const QString listColumns =
    u"select orcamento.*, nfe.nfe_protocolo, nfe.nfe_status, ordemserv.ord_equipamento, ordemserv.ord_nserie, "
    "formapg.fpg_credito, fornecedor.for_nome from orcamento "
    "left join nfe on nfe.emp_codigo = orcamento.emp_codigo and nfe.orc_numero = orcamento.orc_numero "
    "left join ordemserv on ordemserv.ord_numero = orcamento.ord_numero "
    "left join formapg on formapg.fpg_codigo = orcamento.orc_formapg "
    "left join fornecedor on fornecedor.for_codigo = orcamento.for_codigo "_s;

// The names must match the :emp and :orc placeholders of the statements below.
Params pharmacyDocumentKey(int empresa, int numero) { return {{u"emp"_s, empresa}, {u"orc"_s, numero}}; }

}  // namespace

DocumentListQuery pharmacyDocumentList() { return {listColumns, {}}; }

QString pharmacyOpeningListSql() {
    return listColumns +
           u"where orcamento.orc_tipo in ('O', 'A', 'R') order by orcamento.orc_data desc, orcamento.orc_numero desc"_s;
}

bool reopeningWordGiven(const QString& answer) { return answer.trimmed().toUpper() == u"KIEQHVIK"; }

bool deletePharmacyDocument(int empresa, int numero) {
    Connection& db = *dmvend->juxdados;
    const Params key = pharmacyDocumentKey(empresa, numero);
    TransactionGuard transaction(db);
    // The lock holds the header row until the transaction ends, so the kind and orc_pedido read
    // here cannot be changed by another transaction while the stock is being returned.
    const ResultSet header = db.query(
        u"select orc_tipo, orc_pedido from orcamento where emp_codigo = :emp and orc_numero = :orc with lock"_s, key);
    if (header.rows.isEmpty()) return false;
    // Before the stock moves: money received, its own cash too, refuses the
    // whole deletion.
    refuseReceivedOnDocument(db, empresa, numero, ReceivedScope::AnyPayment);
    deleteDocumentReceivables(db, empresa, numero);
    if (toText(header.rows[0][0]) != u"A" && toInt64(header.rows[0][1]) > 0) {
        // EstornaEstoque takes no arguments, so the shared dataset is closed and pointed at this
        // document first. This has to come before the loop below deletes the itensorca rows.
        Dataset& items = *dmvend->tblitensorca;
        items.close();
        items.setParam(u"emp"_s, empresa);
        items.setParam(u"orca"_s, numero);
        EstornaEstoque();  // joins this transaction
    }
    for (const QString& table : {u"itensform"_s, u"itensorca"_s, u"itenslote"_s, u"orcapg"_s})
        db.execute(u"delete from %1 where emp_codigo = :emp and orc_numero = :orc"_s.arg(table), key);
    // Kept out of the loop because this table names its company column emp_numero.
    db.execute(u"delete from pagamento where emp_numero = :emp and orc_numero = :orc"_s, key);
    db.execute(u"delete from orcamento where emp_codigo = :emp and orc_numero = :orc"_s, key);
    transaction.commit();
    return true;
}

void deletePharmacyItem(Connection& db, int empresa, int numero, int produto, int item) {
    Params key = pharmacyDocumentKey(empresa, numero);
    TransactionGuard transaction(db);
    const bool order =
        toInt64(db.value(u"select orc_pedido from orcamento where emp_codigo = :emp and orc_numero = :orc"_s, key)) > 0;
    key.insert(u"pro"_s, produto);
    key.insert(u"item"_s, item);
    // Shared by the select and the delete, so the quantity given back comes from the very line
    // that is removed.
    const QString line =
        u" from itensorca where emp_codigo = :emp and orc_numero = :orc and pro_codigo = :pro "
        "and ite_item = :item"_s;
    const ResultSet quantity = db.query(u"select ite_quantidade"_s + line, key);
    // Leaving here when the line is not there means a repeated deletion gives no stock back twice.
    if (quantity.rows.isEmpty()) return;
    if (order) giveBackLineStock(db, produto, toCurrency(quantity.rows.first().at(0)));
    // Has its own parameters because this statement has no :pro; ingredient lines are matched by
    // item number alone.
    db.execute(u"delete from itensform where emp_codigo = :emp and orc_numero = :orc and ite_item = :item"_s,
               {{u"emp"_s, empresa}, {u"orc"_s, numero}, {u"item"_s, item}});
    db.execute(u"delete"_s + line, key);
    transaction.commit();
}
