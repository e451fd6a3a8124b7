#include "sales/orders/conditionalsales.h"

#include "platform/db/connection.h"
#include "platform/db/dataset.h"
#include "platform/db/sqlvalue.h"
#include "platform/db/valueconversion.h"
#include "sales/orders/documenttotals.h"
#include "sales/orders/stockreturn.h"

using namespace Qt::StringLiterals;
using namespace valueconversion;

namespace {

const QString listColumns =
    u"select orcamento.*, os.ord_equipamento, os.ord_nserie, f.fpg_credito, v.fun_nome from orcamento "
    "left join ordemserv os on os.ord_numero = orcamento.ord_numero "
    "left join formapg f on f.fpg_codigo = orcamento.orc_formapg "
    "left join funcionario v on v.fun_codigo = orcamento.fun_codigo "_s;
const QString anyKind = u"(orcamento.orc_tipo = 'O' or orcamento.orc_tipo = 'A' or orcamento.orc_tipo = 'R')"_s;
const QString conditional = u"f.fpg_credito = 'C'"_s;
const QString selectionOrder = u" order by orcamento.orc_data desc, orcamento.emp_codigo, orcamento.orc_numero"_s;

int number(const QString& text) { return text.trimmed().toInt(); }

// Only an order's stock was written off (a quote's never left, nor that of
// a document of kind "A").
bool stockWrittenOff(Connection& db, int company, int number) {
    const ResultSet header = db.query(
        u"select orc_pedido, orc_tipo from orcamento where emp_codigo = :emp and orc_numero = :orca"_s,
        {{u"emp"_s, company}, {u"orca"_s, number}});
    return !header.rows.isEmpty() && toInt64(header.rows[0][0]) > 0 && toText(header.rows[0][1]) != u"A";
}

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

SelectionStep selectionFor(const ConditionalSelection& s, const DocumentListQuery& list) {
    if (number(s.pedido) > 0) return query(list, u"orcamento.orc_pedido = :valor"_s, u"valor"_s, number(s.pedido));
    if (!s.manuped.trimmed().isEmpty())
        return query(list, u"orcamento.orc_manuped = :valor"_s, u"valor"_s, s.manuped.trimmed());
    if (number(s.nota) > 0) return query(list, u"orcamento.onf_nota = :valor"_s, u"valor"_s, number(s.nota));
    if (number(s.codigo) > 0)
        return query(list, u"orcamento.cli_codigo = :valor and "_s + anyKind, u"valor"_s, number(s.codigo));
    if (number(s.empresa) != 0) return {SelectionStep::FilterCompany, {}, {}, number(s.empresa)};
    if (number(s.orcamento) != 0) return {SelectionStep::PositionOnNumber, {}, {}, number(s.orcamento)};
    // The name is looked for among every document, whatever the list keeps.
    return query({list.columns, {}}, u"orcamento.orc_nome containing :valor and "_s + anyKind, u"valor"_s, s.cliente);
}

void applySelection(Dataset& list, const SelectionStep& step) {
    switch (step.kind) {
    case SelectionStep::Query:
        list.close();
        list.setFiltered(false);
        list.clearParams();
        list.setSql(step.sql);
        for (auto it = step.params.cbegin(); it != step.params.cend(); ++it) list.setParam(it.key(), it.value());
        list.open();
        list.first();
        break;
    case SelectionStep::FilterCompany: {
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

ChoiceRule choiceFor(bool privileged, int onfNota, int orcPedido, const QString& fpgCredito) {
    if (privileged) return onfNota > 0 ? ChoiceRule::AskAgreement : ChoiceRule::Choose;
    if (onfNota > 0) return ChoiceRule::Refuse;
    if (orcPedido > 0 && fpgCredito != u"C") return ChoiceRule::AskSupervisor;
    return ChoiceRule::Choose;
}

bool agreementGiven(const QString& answer) { return answer.trimmed().toUpper() == u"CONCORDO"; }

bool markReturnedLine(Connection& db, int company, int number, int product) {
    const Params key{{u"emp"_s, company}, {u"orca"_s, number}, {u"pro"_s, product}};
    const ResultSet line = db.query(
        u"select first 1 ite_item from itensorca where emp_codigo = :emp "
        "and orc_numero = :orca and pro_codigo = :pro order by ite_item"_s,
        key);
    if (line.rows.isEmpty()) return false;
    Params where = key;
    where.insert(u"item"_s, line.rows[0][0]);
    db.execute(
        u"update itensorca set ite_encomenda = 'X' where emp_codigo = :emp and orc_numero = :orca "
        "and pro_codigo = :pro and ite_item = :item"_s,
        where);
    return true;
}

bool deleteReturnedLines(Connection& db, int company, int number, bool giveBackStock) {
    const Params key{{u"emp"_s, company}, {u"orca"_s, number}};
    TransactionGuard transaction(db);
    if (giveBackStock) giveBackStock = stockWrittenOff(db, company, number);
    const ResultSet marked = db.query(
        u"select pro_codigo, ite_item, ite_quantidade from itensorca "
        "where emp_codigo = :emp and orc_numero = :orca and ite_encomenda = 'X'"_s,
        key);
    for (const QVariantList& line : marked.rows) {
        if (giveBackStock) giveBackLineStock(db, int(toInt64(line[0])), toCurrency(line[2]));
        Params where = key;
        where.insert(u"pro"_s, line[0]);
        where.insert(u"item"_s, line[1]);
        db.execute(
            u"delete from itensorca where emp_codigo = :emp and orc_numero = :orca and pro_codigo = :pro "
            "and ite_item = :item"_s,
            where);
    }
    const bool emptied = readLineCount(db, company, number) == 0;
    if (emptied) {
        db.execute(u"delete from orcamento where emp_codigo = :emp and orc_numero = :orca"_s, key);
    } else if (!marked.rows.isEmpty()) {
        const bool simples = toText(db.value(u"select emp_simples from empresa where emp_empresa = :emp"_s,
                                             {{u"emp"_s, company}})) == u"1";
        writeHeaderTotals(db, company, number, simples);
    }
    transaction.commit();
    return emptied;
}
