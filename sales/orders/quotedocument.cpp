/*
 * Works on a sales document through its whole life: it creates and deletes quotes, judges what a
 * recall may do, reverses orders and renumbers lines, keyed by company and number.
 * readRecalledHeader supplies the facts, and the rule functions turn them, with the screen's
 * policy, into answers without touching the database. The functions that write open a
 * TransactionGuard, make their checks, write, and commit as the last step, so a refusal or an
 * exception leaves before anything is committed.
 */
#include "sales/orders/quotedocument.h"

#include "app/cancelleddocument.h"
#include "app/documentcreation.h"
#include "app/receivedmoney.h"
#include "platform/db/connection.h"
#include "platform/db/sqlvalue.h"
#include "platform/db/valueconversion.h"
#include "platform/ui/dialogs.h"
#include "sales/orders/stockreturn.h"

using namespace Qt::StringLiterals;
using namespace valueconversion;

namespace {

// The statements that take this key must name their parameters :emp and :orca; callers copy it and
// insert further values when a statement needs more.
Params documentKey(int company, int number) { return {{u"emp"_s, company}, {u"orca"_s, number}}; }

// Within the caller's transaction.
void deleteQuoteRows(Connection& db, const Params& key) {
    // The rows that point to the document go before its header, which is deleted last.
    db.execute(u"delete from orcapg where emp_codigo = :emp and orc_numero = :orca"_s, key);
    // In pagamento the company column is emp_numero, not emp_codigo as in the other three tables.
    db.execute(u"delete from pagamento where emp_numero = :emp and orc_numero = :orca"_s, key);
    db.execute(u"delete from itensorca where emp_codigo = :emp and orc_numero = :orca"_s, key);
    db.execute(u"delete from orcamento where emp_codigo = :emp and orc_numero = :orca"_s, key);
}

}  // namespace

int createQuoteHeader(Connection& db, int company) {
    const ResultSet companyRow =
        db.query(u"select cfop, emp_modelonota from empresa where emp_empresa = :emp"_s, {{u"emp"_s, company}});
    // The number is drawn before the transaction opens, so a failure further down leaves no header
    // under it, and a new attempt draws again.
    const int number = int(db.nextGeneratorValue(u"orcamento_id"_s));
    TransactionGuard transaction(db);
    db.execute(u"update empresa set emp_orcamento = :orca where emp_empresa = :emp"_s, documentKey(company, number));
    Params header = documentKey(company, number);
    // A company without a row in empresa does not stop the creation: the CFOP and the model are
    // then written as null.
    header.insert(u"cfo"_s, companyRow.rows.isEmpty() ? QVariant() : companyRow.rows[0][0]);
    header.insert(u"modelo"_s, companyRow.rows.isEmpty() ? QVariant() : companyRow.rows[0][1]);
    // This has to supply :data and :hora, which the insert uses and nothing else here sets; :data
    // fills both orc_data and orc_dtorc.
    addCreationMoment(header);
    db.execute(
        u"insert into orcamento (emp_codigo, orc_numero, orc_desconto, orc_pedido, onf_nota, cfo_codigo, "
        "orc_tipo, onf_modelo, orc_data, orc_dtorc, orc_hora) "
        "values (:emp, :orca, 0, 0, 0, :cfo, 'O', :modelo, :data, :data, :hora)"_s,
        header);
    transaction.commit();
    return number;
}

bool deleteAbandonedQuote(Connection& db, int company, int number) {
    TransactionGuard transaction(db);
    // The lock holds the header row until the transaction ends, so nobody can name a client or
    // give it an order number between this check and the delete.
    const ResultSet header = db.query(
        u"select orc_nome, orc_pedido from orcamento where emp_codigo = :emp and orc_numero = :orca with lock"_s,
        documentKey(company, number));
    if (header.rows.isEmpty()) return false;
    // A name made only of spaces counts as no name. Either a real name or an order number other
    // than 0 keeps the document.
    if (!toText(header.rows[0][0]).trimmed().isEmpty() || toInt64(header.rows[0][1]) != 0) return false;
    deleteQuoteRows(db, documentKey(company, number));
    transaction.commit();
    return true;
}

bool discardNewQuote(Connection& db, int company, int number) {
    TransactionGuard transaction(db);
    const ResultSet header =
        db.query(u"select orc_pedido from orcamento where emp_codigo = :emp and orc_numero = :orca with lock"_s,
                 documentKey(company, number));
    // Unlike deleteAbandonedQuote, this ignores the client's name: only a missing header or an
    // order number stops the deletion.
    if (header.rows.isEmpty() || toInt64(header.rows[0][0]) != 0) return false;
    deleteQuoteRows(db, documentKey(company, number));
    transaction.commit();
    return true;
}

// Null and 0 differ here except on the furniture screen. With ordNumero 12, a null pedido reopens
// unasked for furniture but not for the other variant, while a pedido of 0 reopens unasked for
// both.
bool RecalledHeader::reopensUnasked(const QuotePolicy& policy) const {
    if (policy.variant == QuoteVariant::Furniture) return !isOrder();
    if (pedido.isNull()) return ordNumero <= 0;
    return pedido.toInt() == 0;
}

std::optional<RecalledHeader> readRecalledHeader(Connection& db, int company, int number) {
    const ResultSet rows = db.query(
        u"select orc_pedido, ord_numero, orc_tipo, cli_codigo, orc_formapg from orcamento "
        "where emp_codigo = :emp and orc_numero = :orca"_s,
        documentKey(company, number));
    if (rows.rows.isEmpty()) return std::nullopt;
    const QVariantList& row = rows.rows[0];
    // A null order number is kept as null instead of becoming 0, because reopensUnasked tells the
    // two apart.
    return RecalledHeader{row[0].isNull() ? QVariant() : QVariant(int(toInt64(row[0]))), int(toInt64(row[1])),
                          toText(row[2]), int(toInt64(row[3])), int(toInt64(row[4]))};
}

// Turns the refusal into a warning and a plain answer for the screen. Any other exception, such as
// a database error, still reaches the caller.
bool documentMayBeClosed(Connection& db, int company, int number) {
    try {
        refuseCancelledDocument(db, company, number);
        return true;
    } catch (const CancelledDocumentRefusal& refused) {
        dialogs().warning(refused.message(), u"Atenção"_s);
        return false;
    }
}

bool mayChangeDocument(const QuotePolicy& policy, const RecalledHeader& header, const QString& fpgCredito,
                       bool privileged) {
    // Any one of the three conditions is enough. Past this point the user lacks the privilege the
    // policy asks for, and may change only a document that is not an order.
    if (!policy.recallNeedsPrivilege || privileged || fpgCredito == u"C") return true;
    return !header.isOrder();
}

QString reversalQuestion(const QuotePolicy& policy, const RecalledHeader& header) {
    // A null order number with a service order counts as a service-order quote, so the reseller
    // documents that reopensUnasked holds back for that reason get this question, not the one
    // about a confirmed sale.
    if (policy.variant == QuoteVariant::Reseller && header.isServiceOrderQuote())
        return u"Os produtos desta O.S. retornarão ao estoque até que o PEDIDO seja concluído, você confirma?"_s;
    return u"Esta venda já foi confirmada, deseja realmente estorná-la?\r\n"
           "Lembrando que ao estorná-la, para voltar a ser contabilizada\r\n"
           "nas vendas, você deverá clicar em PEDIDO novamente, caso\r\n"
           "contrário esta venda não existirá mais. \r\n"
           "clique em   N   Ã   O   para desistir"_s;
}

ReversalDecision decideReversal(const QuotePolicy& policy, const QString& extReceb, int client) {
    // Only an exact "N" counts as no; an empty text or "n" takes the first branch. Even there the
    // policy has the last word, since its reversalSetsFinanceCompany is what is returned.
    if (extReceb != u"N" || (policy.walkInClientReverses && client == 1)) return {policy.reversalSetsFinanceCompany};
    return {false};
}

// The order of steps matters: both refusals come before any write, the clients are collected
// before their receivables go, and the balances are recomputed after. With no financeCompany,
// orc_financeira keeps its value; a null QVariant passed inside the optional is a value and is
// written as null.
void reverseOrder(Connection& db, int company, int number, const QString& tipo,
                  const std::optional<QVariant>& financeCompany) {
    const Params key = documentKey(company, number);
    TransactionGuard transaction(db);
    // A cancelled order gave its stock back when it was cancelled.
    refuseCancelledDocument(db, company, number);
    refuseReceivedOnDocument(db, company, number, ReceivedScope::AnyPayment);
    if (tipo != u"A") {
        const ResultSet lines = db.query(
            u"select pro_codigo, ite_quantidade from itensorca where emp_codigo = :emp and orc_numero = :orca "
            "order by ite_item"_s,
            key);
        // Each line gives back its own quantity, so a product on two lines with 2 and 3 gets 5
        // back in two calls.
        for (const QVariantList& line : lines.rows) giveBackLineStock(db, int(toInt64(line[0])), toCurrency(line[1]));
    }
    // Must run before the receivables are deleted, as they are the source of this list. Distinct
    // gives one balance call per client, however many instalments there were.
    const ResultSet clients = db.query(
        u"select distinct cli_codigo from receber where emp_codigo = :emp and orc_numero = :orca and cli_codigo > 0"_s,
        key);
    deleteDocumentReceivables(db, company, number);
    if (financeCompany) {
        Params withFinance = key;
        withFinance.insert(u"fin"_s, *financeCompany);
        db.execute(
            u"update orcamento set orc_pedido = 0, orc_financeira = :fin "
            "where emp_codigo = :emp and orc_numero = :orca"_s,
            withFinance);
    } else {
        db.execute(u"update orcamento set orc_pedido = 0 where emp_codigo = :emp and orc_numero = :orca"_s, key);
    }
    // The receivables went by statement, not through the shared dataset
    // that keeps the balances: the clients' balances are brought up to date here.
    for (const QVariantList& client : clients.rows)
        db.executeProcedure(u"PRC_GRAVAREC"_s, {{u"CLI_CODIGO"_s, client[0]},
                                                {u"CTR_VENCTO"_s, QVariant()},
                                                {u"SALDO"_s, 0},
                                                {u"EMPRESA"_s, company},
                                                {u"LANCTO"_s, 0},
                                                {u"DEBITO"_s, 0},
                                                {u"CREDITO"_s, 0}});
    transaction.commit();
}

void renumberLines(Connection& db, const QuotePolicy& policy, int company, int number) {
    const Params key = documentKey(company, number);
    TransactionGuard transaction(db);
    // Columns are read by position because several share a name: 3 is the product's code in the
    // register, 6 the product's CFOP, 7 the group's and 8 the header's. The left join leaves 3
    // null when the product is gone.
    const ResultSet lines = db.query(
        u"select i.pro_codigo, i.ite_item, i.cfo_codigo, p.pro_codigo, p.pro_fixacompl, p.pro_complemento, p.cfop, "
        "g.cfo_codigo, o.cfo_codigo from itensorca i "
        "join orcamento o on o.emp_codigo = i.emp_codigo and o.orc_numero = i.orc_numero "
        "left join produtos p on p.pro_codigo = i.pro_codigo left join grupo g on g.codigo = p.gru_codigo "
        "where i.emp_codigo = :emp and i.orc_numero = :orca order by i.ite_item"_s,
        key);
    // Out of the way first, so that no new number meets an old one of the same product.
    db.execute(u"update itensorca set ite_item = -ite_item where emp_codigo = :emp and orc_numero = :orca"_s, key);
    // Lines numbered 2, 5 and 7 are now -2, -5 and -7 and become 1, 2 and 3. The list was read
    // before the sign change, so the old number has to be negated to find its row.
    int position = 0;
    for (const QVariantList& line : lines.rows) {
        Params where = key;
        where.insert(u"pro"_s, line[0]);
        where.insert(u"old"_s, -toInt64(line[1]));
        where.insert(u"item"_s, ++position);
        if (line[3].isNull()) {  // no longer in the register: only its number changes
            db.execute(
                u"update itensorca set ite_item = :item where emp_codigo = :emp and orc_numero = :orca "
                "and pro_codigo = :pro and ite_item = :old"_s,
                where);
            // The position has already advanced, so the numbering stays without gaps.
            continue;
        }
        QVariant cfo = line[2];
        // Furniture replaces the line's CFOP even when it has one: a line with 5102 whose group
        // has 6102 becomes 6102. Elsewhere the line keeps its 5102, and only a blank one takes the
        // product's.
        if (policy.variant == QuoteVariant::Furniture) cfo = toText(line[7]).trimmed().isEmpty() ? line[8] : line[7];
        else if (toText(line[2]).trimmed().isEmpty()) cfo = line[6];
        where.insert(u"cfo"_s, cfo);
        // Two statements are needed so that a complement typed on the line survives when the
        // product does not fix its own.
        if (toText(line[4]) == u"S") {
            where.insert(u"compl"_s, line[5]);
            db.execute(
                u"update itensorca set ite_item = :item, cfo_codigo = :cfo, ite_complemento = :compl "
                "where emp_codigo = :emp and orc_numero = :orca and pro_codigo = :pro and ite_item = :old"_s,
                where);
        } else {
            db.execute(
                u"update itensorca set ite_item = :item, cfo_codigo = :cfo "
                "where emp_codigo = :emp and orc_numero = :orca and pro_codigo = :pro and ite_item = :old"_s,
                where);
        }
    }
    transaction.commit();
}
