/*
 * Closes a stored order by writing its new state, a sales document with items, and what is owed
 * for it, all through one connection. The checks that can refuse the closing run before the first
 * write. closeServiceOrder then carries a ClosedDocument through the steps: the receivables check
 * fixes the amount owed, the document step fixes company and number, and only then can items,
 * payment line and receivables be written under that key. owedOnClosing computes the same debt
 * without writing, for a caller that must agree instalments beforehand.
 */
#include "service/orderclosing.h"

#include "app/cancelleddocument.h"
#include "app/datamodule.h"
#include "app/documentcreation.h"
#include "app/productlookup.h"
#include "finance/plans/planwriter.h"
#include "platform/clock/shopclock.h"
#include "platform/db/connection.h"
#include "platform/db/firebirdconnection.h"
#include "platform/db/dataset.h"
#include "platform/db/valueconversion.h"
#include "service/orderheader.h"
#include "service/orderitems.h"

#include <algorithm>
#include <optional>

using namespace Qt::StringLiterals;
using namespace valueconversion;

namespace {

const QString ClosingAction = u"fechá-la"_s;

// First row of a result, keyed by upper-cased column name, so lookups must be written in capitals.
// No row gives an empty map, where each lookup yields an invalid QVariant. A column name that
// occurs twice keeps the value of the later column.
QVariantMap rowOf(const ResultSet& result) {
    QVariantMap row;
    if (result.rows.isEmpty()) return row;
    for (int i = 0; i < result.columns.size(); ++i) row.insert(result.columns.at(i).name.toUpper(), result.rows[0][i]);
    return row;
}

void recomputeBalance(Connection& db, const QVariant& customer, int company) {
    if (customer.toInt() <= 0) return;
    db.execute(u"execute procedure prc_gravarec(:cli, null, 0, :emp, 0, 0, 0)"_s,
               {{u"cli"_s, customer}, {u"emp"_s, company}});
}

QVariantMap orderRow(Connection& db, int order) {
    return rowOf(
        db.query(u"select o.*, c.cid_codigo, c.cli_estado, c.cli_endnumero, e.emp_modelonota "
                 "from ordemserv o left join cliente c on c.cli_codigo = o.cli_codigo "
                 "left join empresa e on e.emp_empresa = o.emp_codigo where o.ord_numero = :ord"_s,
                 {{u"ord"_s, order}}));
}

// The product's CSOSN and NCM as the product lookup finds them; none when
// the product is gone.
std::pair<QVariant, QVariant> taxCodes(int product) {
    // The lookup leaves the product it finds in the data module's tblproduto, so both codes are
    // taken at once, before the next item's lookup replaces them.
    if (!BuscaProduto(QString::number(product), u"V"_s)) return {};
    const Dataset& produto = *dmvend->tblproduto;
    return {produto.fieldByName(u"CSOSN"_s).value(), produto.fieldByName(u"NCM"_s).value()};
}

// Tries an update first and inserts when no row matched. Both statements share one parameter set,
// so a new column has to be added to all three.
void writeDocumentItems(Connection& db, int order, const ClosedDocument& document) {
    const ResultSet items = db.query(
        u"select pro_codigo, ite_nitem, pro_descricao, ite_unitario, ite_total, "
        "ite_quantidade, ite_totcusto from itos where ord_numero = :ord "
        "order by ite_nitem, pro_codigo"_s,
        {{u"ord"_s, order}});
    for (const QVariantList& item : items.rows) {
        // Only the tax codes come from the product as it stands now; description, prices, quantity
        // and cost are those recorded on the order's item.
        const auto [csosn, ncm] = taxCodes(int(toInt64(item.at(0))));
        const Params params{{u"emp"_s, document.company},
                            {u"orc"_s, document.number},
                            {u"pro"_s, item.at(0)},
                            {u"item"_s, item.at(1)},
                            {u"descr"_s, item.at(2)},
                            {u"unit"_s, item.at(3)},
                            {u"total"_s, item.at(4)},
                            {u"qtd"_s, item.at(5)},
                            {u"custo"_s, item.at(6)},
                            {u"csosn"_s, csosn},
                            {u"ncm"_s, ncm}};
        const qint64 updated = db.execute(
            u"update itensorca set pro_descricao = :descr, ite_unitario = :unit, ite_total = :total, "
            "ite_quantidade = :qtd, ite_totcusto = :custo, ite_csosn = :csosn, ite_ncm = :ncm, "
            "orc_tipo = 'S' where emp_codigo = :emp and orc_numero = :orc and pro_codigo = :pro "
            "and ite_item = :item"_s,
            params);
        if (updated == 0)
            db.execute(
                u"insert into itensorca (emp_codigo, orc_numero, pro_codigo, ite_item, pro_descricao, "
                "ite_unitario, ite_total, ite_quantidade, ite_totcusto, ite_csosn, ite_ncm, orc_tipo) "
                "values (:emp, :orc, :pro, :item, :descr, :unit, :total, :qtd, :custo, :csosn, :ncm, 'S')"_s,
                params);
    }
}

// The receivables of the order, in whatever company they stand: those paid
// in part or whole stay; the others go, so that what is owed is written once.
// Answers what the kept ones carry, or throws when they carry more than the
// order's new total.
Currency keepPaidReceivables(Connection& db, int order, Currency total) {
    // The check comes before the deletion: when the paid receivables exceed the total it throws,
    // and the unpaid ones are still there.
    const PaidReceivables paid = paidWithin(db, order, total, ClosingAction);
    deleteOrderReceivables(db, order, OrderReceivables::Unpaid);
    return paid.debit;
}

// The one receivable of what the order still owes and the document's payment
// line, in the caller's transaction. A form "Sem Caixa" takes no money: its
// line stands alone, owed by nobody.
void writeSingleReceivable(Connection& db, int order, const ClosedDocument& document, const PaymentForm& form,
                           const QDate& today, const std::optional<ShiftStamp>& shift) {
    // Read again here because closeServiceOrder has just stored the delivery date: the row it
    // loaded at its start may still hold an earlier one, or none.
    const QVariantMap os = rowOf(
        db.query(u"select cli_codigo, ord_entregue, ord_cliente from ordemserv where ord_numero = :ord"_s,
                 {{u"ord"_s, order}}));
    // Nothing is owed when earlier payments cover the whole total, so no receivable is written,
    // yet the payment line below still is.
    if (document.owed > Currency() && formTakesMoney(form.credit)) {
        const QDate due = today.addDays(form.days);
        // A form marked "S" is paid in the same stroke: 80 owed gives debit 80, credit 80, balance
        // 0 and a payment date. Any other form gives credit 0, balance 80 and no payment date.
        const bool settled = form.credit == u"S";
        const Currency credit = settled ? document.owed : Currency();
        // CTR_LCTO is drawn from GCTRLCTO by the table's trigger.
        db.execute(
            u"insert into receber (ctr_ordem, propriedade, ctr_vencto, ctr_data, emp_codigo, orc_numero, ord_numero, "
            "his_codigo, cli_codigo, ctr_debito, ctr_credito, ctr_pgto, ctr_saldo, ctr_obsv, dtlct, fpg_codigo, "
            "cax_codigo, cax_turno, cax_data) "
            "values (1, 0, :vencto, :data, :emp, :orc, :ord, :orc, :cli, :debito, :credito, :pgto, :saldo, :obsv, "
            ":hoje, :fpg, :cax, :turno, :caxdata)"_s,
            {{u"vencto"_s, due},
             {u"data"_s, os.value(u"ORD_ENTREGUE"_s)},
             {u"emp"_s, document.company},
             {u"orc"_s, document.number},
             {u"ord"_s, order},
             {u"cli"_s, os.value(u"CLI_CODIGO"_s)},
             {u"debito"_s, currencyValue(document.owed)},
             {u"credito"_s, currencyValue(credit)},
             // Received by today: a form's days never date the payment ahead.
             {u"pgto"_s, settled ? QVariant(std::min(due, today)) : QVariant()},
             {u"saldo"_s, currencyValue(document.owed - credit)},
             {u"obsv"_s, toText(os.value(u"ORD_CLIENTE"_s)).left(50)},
             {u"hoje"_s, today},
             {u"fpg"_s, form.code},
             {u"cax"_s, shift ? QVariant(shift->cashier) : QVariant()},
             {u"turno"_s, shift ? QVariant(shift->shift) : QVariant()},
             {u"caxdata"_s, shift ? QVariant(shift->date) : QVariant()}});
        recomputeBalance(db, os.value(u"CLI_CODIGO"_s), document.company);
    }
    const Params doc{{u"emp"_s, document.company}, {u"orc"_s, document.number}};
    // A document closed before may still have its old payment lines; clearing them leaves exactly
    // one, with opg_ordem 1.
    db.execute(u"delete from orcapg where emp_codigo = :emp and orc_numero = :orc"_s, doc);
    Params line = doc;
    line.insert(u"fpg"_s, form.code);
    line.insert(u"descr"_s, form.description.left(20));
    // The line carries the full total, not what is still owed: with a total of 180 and 50 paid
    // earlier, the receivable is for 130 and the line for 180.
    line.insert(u"valor"_s, currencyValue(document.total));
    db.execute(
        u"insert into orcapg (emp_codigo, orc_numero, fpg_codigo, opg_descricao, opg_valor, opg_real, "
        "opg_ordem) values (:emp, :orc, :fpg, :descr, :valor, :valor, 1)"_s,
        line);
}

// The till's shift as the columns of a document (ORC_CAIXA, CAX_DATA,
// CAX_TERMINAL, CAX_TURNO); all empty without a shift.
Params documentShift(const ClosingTill& till) {
    const std::optional<ShiftStamp>& shift = till.shift;
    return {{u"caixa"_s, shift ? QVariant(shift->cashier) : QVariant()},
            {u"caxdata"_s, shift ? QVariant(shift->date) : QVariant()},
            {u"caxterminal"_s, shift ? QVariant(till.terminal) : QVariant()},
            {u"caxturno"_s, shift ? QVariant(shift->shift) : QVariant()}};
}

// The sale an order was closed into, or no row when it never was. Should several exist, the lowest
// document number is picked, so the refusal and the replacement look at the same one.
ResultSet saleOf(Connection& db, int order) {
    return db.query(
        u"select first 1 emp_codigo, orc_numero from orcamento where ord_numero = :ord order by orc_numero"_s,
        {{u"ord"_s, order}});
}

}  // namespace

void refuseCancelledSale(Connection& db, int order) {
    const ResultSet existing = saleOf(db, order);
    if (!existing.rows.isEmpty())
        refuseCancelledDocument(db, int(toInt64(existing.rows[0][0])), int(toInt64(existing.rows[0][1])));
}

// The fallback is the form with the lowest code, so the result's code can differ from the one
// asked for; what is written later must use the returned code.
PaymentForm paymentFormFor(Connection& db, int code) {
    QVariantMap row =
        rowOf(db.query(u"select fpg_codigo, fpg_descricao, fpg_dia, fpg_credito from formapg where fpg_codigo = :fpg"_s,
                       {{u"fpg"_s, code}}));
    if (row.isEmpty())
        row = rowOf(db.query(
            u"select first 1 fpg_codigo, fpg_descricao, fpg_dia, fpg_credito from formapg order by fpg_codigo"_s));
    return {int(toInt64(row.value(u"FPG_CODIGO"_s))), toText(row.value(u"FPG_DESCRICAO"_s)),
            int(toInt64(row.value(u"FPG_DIA"_s))), toText(row.value(u"FPG_CREDITO"_s))};
}

// The discount is a parameter and not read from the order, so one that is not saved yet can be
// tried. Items of 200, a discount of 20 and paid debits of 50 give a total of 180 and 130 owed.
Currency owedOnClosing(Connection& db, int order, Currency discount) {
    const Currency total = orderTotal(db, order, discount);
    return total - paidWithin(db, order, total, ClosingAction).debit;
}

ClosedDocument closeServiceOrder(Connection& db, int order, const QDate& delivered, const PaymentForm& form,
                                 const QList<PlanRow>& plan, const ClosingTill& till) {
    // A transaction is opened only when the caller has none. Inside a caller's transaction this
    // function never commits, and undoing a failure is the caller's task.
    std::optional<TransactionGuard> transaction;
    if (!db.inTransaction()) transaction.emplace(db);
    // Loaded before any write, so ORD_STATUS below is still the state the order had before this
    // closing.
    const QVariantMap os = orderRow(db, order);
    refuseUnknownCustomer(db, int(toInt64(os.value(u"CLI_CODIGO"_s))));
    const ResultSet existing = saleOf(db, order);
    refuseCancelledSale(db, order);
    // A discount beyond the items never makes the sale negative.
    const Currency total = orderTotal(db, order, toCurrency(os.value(u"ORD_DESCONTO"_s)));
    // Company and number are provisional: the number is 0 until one is drawn or found, and the
    // company changes to that of an existing document.
    ClosedDocument document{int(toInt64(os.value(u"EMP_CODIGO"_s))), 0, total, total};
    document.owed = total - keepPaidReceivables(db, order, total);

    // The closed state is the last code in the status table, not a constant, so a new status with
    // a higher code becomes the closed one. Stock moves only on the way out of quote: an order
    // closed a second time already bears the closed state, and its parts do not leave twice.
    const QVariant closedState = db.value(u"select first 1 codigo from status order by codigo desc"_s);
    // A quote's parts leave stock as it stops being one.
    if (toText(os.value(u"ORD_STATUS"_s)) == QuoteStatus && toText(closedState) != QuoteStatus)
        moveOrderStock(db, order, -1);
    db.execute(
        u"update ordemserv set ord_total = :total, ord_status = :status, ord_entregue = :entregue "
        "where ord_numero = :ord"_s,
        {{u"total"_s, currencyValue(total)},
         {u"status"_s, closedState},
         {u"entregue"_s, delivered},
         {u"ord"_s, order}});

    // Values that the insert and the update have in common; each branch adds its own key, and the
    // insert also the payment form, the time and orc_pedido.
    Params header{{u"modelo"_s, os.value(u"EMP_MODELONOTA"_s)},
                  {u"cli"_s, os.value(u"CLI_CODIGO"_s)},
                  {u"cid"_s, os.value(u"CID_CODIGO"_s)},
                  {u"fone"_s, os.value(u"ORD_TELEFONE"_s)},
                  {u"data"_s, delivered},
                  {u"fun"_s, os.value(u"RESP_CODIGO"_s)},
                  {u"ord"_s, order},
                  {u"uf"_s, os.value(u"CLI_ESTADO"_s)},
                  {u"ender"_s, os.value(u"ORD_ENDERECO"_s)},
                  {u"endnum"_s, os.value(u"CLI_ENDNUMERO"_s)},
                  {u"nome"_s, os.value(u"ORD_CLIENTE"_s)},
                  {u"total"_s, currencyValue(total)},
                  {u"desc"_s, os.value(u"ORD_DESCONTO"_s)}};
    header.insert(documentShift(till));
    if (existing.rows.isEmpty()) {
        document.number = int(db.nextGeneratorValue(u"orcamento_id"_s));
        header.insert(u"pedido"_s, db.nextGeneratorValue(u"pedido_id"_s));
        header.insert(u"fpg"_s, form.code);
        header.insert(u"emp"_s, document.company);
        header.insert(u"orc"_s, document.number);
        // Dated by its delivery; timed as it is written.
        header.insert(u"hora"_s, creationTime());
        db.execute(
            u"insert into orcamento (emp_codigo, orc_numero, orc_formapg, onf_modelo, cli_codigo, cid_codigo, "
            "orc_telefone, orc_data, orc_hora, fun_codigo, orc_tipo, ord_numero, cfo_codigo, orc_uf, orc_endereco, "
            "orc_endnumero, orc_nome, onf_total, orc_pedido, orc_desconto, orc_caixa, cax_data, cax_terminal, "
            "cax_turno) values (:emp, :orc, :fpg, :modelo, :cli, :cid, :fone, :data, :hora, :fun, 'O', :ord, '5102', "
            ":uf, :ender, :endnum, :nome, :total, :pedido, :desc, :caixa, :caxdata, :caxterminal, :caxturno)"_s,
            header);
    } else {
        // The document of an earlier closing is replaced: same number and
        // order number, today's header and items.
        document.company = int(toInt64(existing.rows[0][0]));
        // The key is that of the stored document, so items, payment line and receivables follow
        // its company even if the order's company has changed since.
        document.number = int(toInt64(existing.rows[0][1]));
        header.insert(u"emp"_s, document.company);
        header.insert(u"orc"_s, document.number);
        db.execute(
            u"update orcamento set onf_modelo = :modelo, cli_codigo = :cli, cid_codigo = :cid, "
            "orc_telefone = :fone, orc_data = :data, fun_codigo = :fun, orc_tipo = 'O', ord_numero = :ord, "
            "cfo_codigo = '5102', orc_uf = :uf, orc_endereco = :ender, orc_endnumero = :endnum, "
            "orc_nome = :nome, onf_total = :total, orc_desconto = :desc, orc_caixa = :caixa, cax_data = :caxdata, "
            "cax_terminal = :caxterminal, cax_turno = :caxturno where emp_codigo = :emp and orc_numero = :orc"_s,
            header);
        // Deleted in full, since an item taken off the order after the last closing would
        // otherwise stay on the document.
        db.execute(u"delete from itensorca where emp_codigo = :emp and orc_numero = :orc"_s,
                   {{u"emp"_s, document.company}, {u"orc"_s, document.number}});
    }
    writeDocumentItems(db, order, document);
    // The receivables it writes belong to the till's shift, like a counter's.
    if (plan.isEmpty() || !formTakesMoney(form.credit))
        writeSingleReceivable(db, order, document, form, shopToday(), till.shift);
    else
        writeServiceOrderPlan(db, plan, order, document.company, document.number, shopToday(),
                              till.shift ? &*till.shift : nullptr);
    if (transaction) transaction->commit();
    return document;
}
