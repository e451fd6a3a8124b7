/*
 * Words the warning for an entry whose due date moves away from that of its live boleto, from a
 * single read of both tables.
 */
#include "boleto/screens/boletoduedate.h"

#include "platform/db/connection.h"

using namespace Qt::StringLiterals;

QString dueDateChangeNotice(Connection& db, const QVariant& company, const QVariant& entry, const QDate& due) {
    // `is distinct from` treats null as a value. An invalid `due` is bound as null, so clearing a
    // stored date gives the notice, while null against null gives none.
    const ResultSet boleto = db.query(
        u"select b.bol_boleto, b.bol_arquivo from receber r join boleto b on b.id_boleto = r.ctr_idboleto "
        "where r.emp_codigo = :emp and r.ctr_lcto = :lcto and b.bol_status = 'E' "
        "and r.ctr_vencto is distinct from :vencto"_s,
        {{u"emp"_s, company}, {u"lcto"_s, entry}, {u"vencto"_s, due.isValid() ? QVariant(due) : QVariant()}});
    if (boleto.rows.isEmpty()) return {};
    const QVariantList& b = boleto.rows.front();
    const bool atTheBank = !b.at(1).toString().trimmed().isEmpty();
    return u"O boleto de nosso número %1 desta conta vence na data antiga e foi cancelado%2. "
           "Emita um boleto novo para o novo vencimento em \"Emissão de Boleto Bancário\"."_s.arg(b.at(0).toInt())
        .arg(atTheBank ? u": o pedido de baixa vai no próximo arquivo de remessa do banco"_s : QString());
}
