/*
 * Lists the sales on approval, turns the selection panel into a query, filter or row move, and
 * takes returned goods out of a document. A return runs in two stages: nextReturnableLine and
 * markReturnedLine put an 'X' on whole lines, and deleteReturnedLines later removes the marked
 * lines in one transaction. That transaction gives back stock, then either deletes the emptied
 * document or rewrites its totals and refits its moneyless payments. The selection half is shared
 * with other browsers, which pass their own select and restriction.
 */
#include "sales/orders/conditionalsales.h"

#include "app/receivedmoney.h"
#include "platform/db/connection.h"
#include "platform/db/dataset.h"
#include "platform/db/sqlvalue.h"
#include "platform/db/valueconversion.h"
#include "platform/text/numberformat.h"
#include "sales/orders/documenttotals.h"
#include "sales/orders/stockreturn.h"

#include <algorithm>

using namespace Qt::StringLiterals;
using namespace valueconversion;

namespace {

// Ends before the where clause and with a space, so that a condition can be appended directly. The
// left joins keep documents that have no service order, payment form or salesperson.
const QString listColumns =
    u"select orcamento.*, os.ord_equipamento, os.ord_nserie, f.fpg_credito, v.fun_nome from orcamento "
    "left join ordemserv os on os.ord_numero = orcamento.ord_numero "
    "left join formapg f on f.fpg_codigo = orcamento.orc_formapg "
    "left join funcionario v on v.fun_codigo = orcamento.fun_codigo "_s;
// The parentheses matter: the condition is joined to others with "and", which binds tighter than
// "or".
const QString anyKind = u"(orcamento.orc_tipo = 'O' or orcamento.orc_tipo = 'A' or orcamento.orc_tipo = 'R')"_s;
const QString conditional = u"f.fpg_credito = 'C'"_s;
const QString selectionOrder = u" order by orcamento.orc_data desc, orcamento.emp_codigo, orcamento.orc_numero"_s;

// Text that is not a number gives 0, which the selection treats as an empty field.
int number(const QString& text) { return text.trimmed().toInt(); }

// Only an order's stock was written off (a quote's never left, nor that of
// a document of kind "A").
bool stockWrittenOff(Connection& db, int company, int number) {
    const ResultSet header = db.query(
        u"select orc_pedido, orc_tipo from orcamento where emp_codigo = :emp and orc_numero = :orca"_s,
        {{u"emp"_s, company}, {u"orca"_s, number}});
    // A document without a header answers false, so no stock is given back for it.
    return !header.rows.isEmpty() && toInt64(header.rows[0][0]) > 0 && toText(header.rows[0][1]) != u"A";
}

// The payment lines (ORCAPG) or instalments (PAGAMENTO) of a document.
struct PaymentTable {
    // The two tables hold the same kind of rows under different column names. These names are
    // pasted into the SQL, so they must stay constants and never come from typed text.
    QString table, companyColumn, orderColumn, valueColumn, assignment;
};
// A payment line holds its amount in two columns, and both are set to the same value; instalments
// have one.
const PaymentTable paymentLines{u"orcapg"_s, u"emp_codigo"_s, u"opg_ordem"_s, u"opg_real"_s,
                                u"opg_valor = :valor, opg_real = :valor"_s};
const PaymentTable instalments{u"pagamento"_s, u"emp_numero"_s, u"pag_ordem"_s, u"pag_valor"_s,
                               u"pag_valor = :valor"_s};

// The subquery reads the credit kind of the row's own form, so the surrounding query must alias
// its table as "p".
QString formCondition(bool takesMoney) {
    const QString test = u"(select f.fpg_credito from formapg f where f.fpg_codigo = p.fpg_codigo)"_s;
    return takesMoney ? formTakesMoneySql(test) : u"not ("_s + formTakesMoneySql(test) + u")"_s;
}

// The rows of `table` in forms that take money, or in forms that take none.
ResultSet rowsOf(Connection& db, const PaymentTable& table, int company, int number, bool takesMoney) {
    // Column 0 is the row's order number and column 1 its value, as fitMoneyless and
    // deleteReturnedDocument read them. The ordering decides which row is the last one and takes
    // the rounding.
    return db.query(u"select p.%1, p.%2 from %3 p where p.%4 = :emp and p.orc_numero = :orca and %5 order by p.%1"_s
                        .arg(table.orderColumn, table.valueColumn, table.table, table.companyColumn,
                             formCondition(takesMoney)),
                    {{u"emp"_s, company}, {u"orca"_s, number}});
}

// The goods left on approval are what the document's moneyless rows of
// `table` now stand for: they come to the total less what its rows with
// money paid, each keeping its share and the last taking the rounding.
void fitMoneyless(Connection& db, const PaymentTable& table, int company, int number, Currency total) {
    // With a total of 140, 40 paid in money and three moneyless rows of 30, the target is 100 and
    // the old sum 90. The first two rows get 30 * 100 / 90 = 33.33 each and the last one 100 -
    // 66.66 = 33.34.
    Currency withMoney, before;
    for (const QVariantList& row : rowsOf(db, table, company, number, true).rows) withMoney += toCurrency(row[1]);
    const ResultSet moneyless = rowsOf(db, table, company, number, false);
    for (const QVariantList& row : moneyless.rows) before += toCurrency(row[1]);
    // When the money received already exceeds the new total, the target is 0 and the moneyless
    // rows are all set to 0.
    const Currency target = std::max(total - withMoney, Currency());
    Currency given;
    for (qsizetype i = 0; i < moneyless.rows.size(); ++i) {
        const QVariantList& row = moneyless.rows[i];
        const bool last = i + 1 == moneyless.rows.size();
        // If the old rows add up to 0 there are no shares to keep and nothing to divide by: the
        // earlier rows get 0 and the last one the whole target.
        const Currency share =
            last ? target - given : before.isZero() ? Currency() : (toCurrency(row[1]) * target / before).rounded(2);
        given += share;
        db.execute(u"update %1 set %2 where %3 = :emp and orc_numero = :orca and %4 = :ordem"_s.arg(
                       table.table, table.assignment, table.companyColumn, table.orderColumn),
                   {{u"emp"_s, company}, {u"orca"_s, number}, {u"ordem"_s, row[0]}, {u"valor"_s, currencyValue(share)}});
    }
}

// A document whose goods all came back goes with its moneyless rows and its
// receivables; one holding money received is refused, whole.
void deleteReturnedDocument(Connection& db, int company, int number) {
    // Checked before anything is deleted here. The exception also leaves deleteReturnedLines
    // before its commit, so the lines and stock it has already handled are not committed either.
    const ResultSet paid = rowsOf(db, paymentLines, company, number, true);
    if (!paid.rows.isEmpty()) {
        Currency received;
        for (const QVariantList& row : paid.rows) received += toCurrency(row[1]);
        throw PaidReceivablesRefusal(
            u"Este condicional tem R$ %1 em pagamentos recebidos, que não podem ser apagados: deixe nele ao menos "
            "um item."_s.arg(received.format(2)));
    }
    const Params key{{u"emp"_s, company}, {u"orca"_s, number}};
    deleteDocumentReceivables(db, company, number);
    db.execute(u"delete from orcapg where emp_codigo = :emp and orc_numero = :orca"_s, key);
    db.execute(u"delete from pagamento where emp_numero = :emp and orc_numero = :orca"_s, key);
    db.execute(u"delete from orcamento where emp_codigo = :emp and orc_numero = :orca"_s, key);
}

// Joins the condition with the list's own restriction and a fixed order. `list.columns` must end
// with a space, as "where" follows it directly, and the name in `where` must match `name`.
SelectionStep query(const DocumentListQuery& list, const QString& where, const QString& name, const QVariant& value) {
    const QString kept = list.restriction.isEmpty() ? QString() : u" and "_s + list.restriction;
    return {SelectionStep::Query, list.columns + u"where "_s + where + kept + selectionOrder, {{name, value}}, 0};
}

}  // namespace

QString conditionalListSql() {
    return listColumns + u"where "_s + anyKind + u" and "_s + conditional +
           u" order by orc_data desc, orcamento.orc_numero desc"_s;
}

SelectionStep selectionFor(const ConditionalSelection& s) { return selectionFor(s, {listColumns, conditional}); }

// The first filled field wins, in the order order number, manual order, invoice, customer code,
// company, document number, name. With invoice 120 and a customer name both typed, only the
// invoice is searched.
SelectionStep selectionFor(const ConditionalSelection& s, const DocumentListQuery& list) {
    if (number(s.pedido) > 0) return query(list, u"orcamento.orc_pedido = :valor"_s, u"valor"_s, number(s.pedido));
    if (!s.manuped.trimmed().isEmpty())
        return query(list, u"orcamento.orc_manuped = :valor"_s, u"valor"_s, s.manuped.trimmed());
    if (number(s.nota) > 0) return query(list, u"orcamento.onf_nota = :valor"_s, u"valor"_s, number(s.nota));
    if (number(s.codigo) > 0)
        return query(list, u"orcamento.cli_codigo = :valor and "_s + anyKind, u"valor"_s, number(s.codigo));
    // This step and the next carry no SQL: they work on the rows the list already has.
    if (number(s.empresa) != 0) return {SelectionStep::FilterCompany, {}, {}, number(s.empresa)};
    if (number(s.orcamento) != 0) return {SelectionStep::PositionOnNumber, {}, {}, number(s.orcamento)};
    // The name is looked for among every document, whatever the list keeps.
    return query({list.columns, {}}, u"orcamento.orc_nome containing :valor and "_s + anyKind, u"valor"_s, s.cliente);
}

// A query replaces the list, a company step narrows it and a number step only moves the current
// row.
void applySelection(Dataset& list, const SelectionStep& step) {
    switch (step.kind) {
    case SelectionStep::Query:
        list.close();
        // A company filter left from an earlier selection would hide rows of the new query.
        list.setFiltered(false);
        list.clearParams();
        list.setSql(step.sql);
        for (auto it = step.params.cbegin(); it != step.params.cend(); ++it) list.setParam(it.key(), it.value());
        list.open();
        list.first();
        break;
    case SelectionStep::FilterCompany: {
        // Copied out of the step because the filter keeps running after this call has returned.
        const int wanted = step.value;
        list.setFilter([wanted](const Dataset& row) { return row.fieldByName(u"EMP_CODIGO"_s).asInteger() == wanted; });
        list.setFiltered(true);
        list.first();
        break;
    }
    case SelectionStep::PositionOnNumber:
        list.locate(u"ORC_NUMERO"_s, step.value);
        break;
    }
}

// The invoice is tested before the order: an issued invoice stops an ordinary user outright, while
// a privileged one has to agree first. Without an invoice, an ordinary user needs the supervisor
// only for an order whose form is not of kind "C".
ChoiceRule choiceFor(bool privileged, int onfNota, int orcPedido, const QString& fpgCredito) {
    if (privileged) return onfNota > 0 ? ChoiceRule::AskAgreement : ChoiceRule::Choose;
    if (onfNota > 0) return ChoiceRule::Refuse;
    if (orcPedido > 0 && fpgCredito != u"C") return ChoiceRule::AskSupervisor;
    return ChoiceRule::Choose;
}

// Spaces around the word and its case do not matter: " concordo " passes, "sim" does not.
bool agreementGiven(const QString& answer) { return answer.trimmed().toUpper() == u"CONCORDO"; }

// A product may stand on several lines, so the search goes by ITE_ITEM and skips those with an
// 'X'. The answer keeps a product not in the document apart from one whose lines are all marked.
ReturnableLine nextReturnableLine(Connection& db, int company, int number, int product) {
    const ResultSet lines = db.query(
        u"select ite_item, ite_quantidade, ite_encomenda from itensorca where emp_codigo = :emp "
        "and orc_numero = :orca and pro_codigo = :pro order by ite_item"_s,
        {{u"emp"_s, company}, {u"orca"_s, number}, {u"pro"_s, product}});
    if (lines.rows.isEmpty()) return {};
    for (const QVariantList& line : lines.rows)
        if (toText(line[2]) != u"X") return {ReturnableLine::Found, int(toInt64(line[0])), toCurrency(line[1])};
    return {ReturnableLine::AllMarked};
}

// The item number is part of the key because the product alone could match several lines. The mark
// changes neither stock nor totals; deleteReturnedLines does that.
void markReturnedLine(Connection& db, int company, int number, int product, int item) {
    db.execute(
        u"update itensorca set ite_encomenda = 'X' where emp_codigo = :emp and orc_numero = :orca "
        "and pro_codigo = :pro and ite_item = :item"_s,
        {{u"emp"_s, company}, {u"orca"_s, number}, {u"pro"_s, product}, {u"item"_s, item}});
}

QString wholeLineQuestion(const QString& description, Currency quantity) {
    // An empty text means nothing to ask; a fraction such as 0.5 is also covered by it.
    if (quantity <= Currency(1)) return {};
    return u"A linha de %1 tem %2 unidades e volta inteira: todas as %2 voltam ao estoque e deixam de ser "
           "cobradas. Marcar a linha inteira?"_s.arg(description.trimmed(), formatFloat(u"#,##0.###", quantity));
}

// The order inside the transaction matters: stock and lines first, then the count that decides
// between deleting the document and recalculating it. Answers true when the header was deleted.
bool deleteReturnedLines(Connection& db, int company, int number, bool giveBackStock) {
    const Params key{{u"emp"_s, company}, {u"orca"_s, number}};
    TransactionGuard transaction(db);
    // The caller's wish is narrowed by the document itself, whose header is still there to be read
    // at this point.
    if (giveBackStock) giveBackStock = stockWrittenOff(db, company, number);
    const ResultSet marked = db.query(
        u"select pro_codigo, ite_item, ite_quantidade from itensorca "
        "where emp_codigo = :emp and orc_numero = :orca and ite_encomenda = 'X'"_s,
        key);
    for (const QVariantList& line : marked.rows) {
        if (giveBackStock) giveBackLineStock(db, int(toInt64(line[0])), toCurrency(line[2]));
        // A copy, so that `key` keeps only the document's two values for the statements below.
        Params where = key;
        where.insert(u"pro"_s, line[0]);
        where.insert(u"item"_s, line[1]);
        db.execute(
            u"delete from itensorca where emp_codigo = :emp and orc_numero = :orca and pro_codigo = :pro "
            "and ite_item = :item"_s,
            where);
    }
    // Counted after the deletions. A document that had no lines at all also counts as emptied,
    // even if nothing was marked.
    const bool emptied = readLineCount(db, company, number) == 0;
    if (emptied) {
        deleteReturnedDocument(db, company, number);
    } else if (!marked.rows.isEmpty()) {
        const bool simples = toText(db.value(u"select emp_simples from empresa where emp_empresa = :emp"_s,
                                             {{u"emp"_s, company}})) == u"1";
        // Must come before the total is read back: the header then holds the remaining lines less
        // discount plus charges, which is the amount the payments have to match.
        writeHeaderTotals(db, company, number, simples);
        const Currency total =
            toCurrency(db.value(u"select onf_total from orcamento where emp_codigo = :emp and orc_numero = :orca"_s, key));
        // The two tables are fitted separately, each to the full total; their sums are not added
        // together.
        for (const PaymentTable& table : {paymentLines, instalments}) fitMoneyless(db, table, company, number, total);
    }
    transaction.commit();
    return emptied;
}
