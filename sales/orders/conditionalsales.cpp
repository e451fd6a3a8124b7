#include "sales/orders/conditionalsales.h"

#include "platform/db/connection.h"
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
const QString anyKind = u"(orc_tipo = 'O' or orc_tipo = 'A' or orc_tipo = 'R')"_s;
const QString conditional = u"f.fpg_credito = 'C'"_s;
const QString selectionOrder = u" order by orc_data desc, orcamento.emp_codigo, orcamento.orc_numero"_s;

int number(const QString& text) { return text.trimmed().toInt(); }

SelectionStep query(const QString& where, const QString& name, const QVariant& value) {
    return {SelectionStep::Query, listColumns + u"where "_s + where + selectionOrder, {{name, value}}, 0};
}

}  // namespace

QString conditionalListSql() {
    return listColumns + u"where "_s + anyKind + u" and "_s + conditional +
           u" order by orc_data desc, orcamento.orc_numero desc"_s;
}

SelectionStep selectionFor(const ConditionalSelection& s) {
    if (number(s.pedido) > 0) return query(u"orc_pedido = :valor and "_s + conditional, u"valor"_s, number(s.pedido));
    if (!s.manuped.trimmed().isEmpty())
        return query(u"orc_manuped = :valor and "_s + conditional, u"valor"_s, s.manuped.trimmed());
    if (number(s.nota) > 0) return query(u"onf_nota = :valor and "_s + conditional, u"valor"_s, number(s.nota));
    if (number(s.codigo) > 0)
        return query(u"orcamento.cli_codigo = :valor and "_s + conditional + u" and "_s + anyKind, u"valor"_s,
                     number(s.codigo));
    if (number(s.empresa) != 0) return {SelectionStep::FilterCompany, {}, {}, number(s.empresa)};
    if (number(s.orcamento) != 0) return {SelectionStep::PositionOnNumber, {}, {}, number(s.orcamento)};
    return query(u"orc_nome containing :valor and "_s + anyKind, u"valor"_s, s.cliente);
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
