/*
 * Reads the receivables that still have something owed on them and gives each the mark that
 * decides whether it is issued. One list is chosen by period and another by sales document; both
 * share the same select text and the same conversion of a result line into a row. The remaining
 * functions work on marks alone, without the database: they derive the first mark, change it by
 * key, and carry it over to a list read again.
 */
#include "boleto/screens/worklist.h"

#include "platform/db/connection.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// Receivables paid before this day are still listed.
const QDate LastPaymentListed(2001, 1, 1);
// Issued after this day means issued by these screens.
const QDate IssuedSince(2000, 1, 1);

// The text ends in "and", so whoever uses it must add a condition. rowOf reads the columns by
// position, so a new one belongs at the end. A null credit counts as nothing paid: with a debit of
// 100, a credit of 40 is listed and one of 100 is not. The left joins keep customers who have no
// city.
const QString Listed =
    u"select r.emp_codigo, r.ctr_lcto, r.cli_codigo, c.cli_nome, r.ctr_debito, r.ctr_desconto, r.ctr_vencto, "
    "r.ctr_nossonum, r.ctr_enviar, r.ctr_envio, cid.cid_nome, cob.cid_nome as cid_nomecob, "
    "coalesce(r.ctr_credito, 0), r.ctr_idboleto, "
    "(select count(*) from boleto b where b.id_boleto = r.ctr_idboleto and b.bol_status = 'E' "
    "and b.bol_envio is not null) "
    "from receber r join cliente c on c.cli_codigo = r.cli_codigo "
    "left join cidade cid on cid.cid_codigo = c.cid_codigo "
    "left join cidade cob on cob.cid_codigo = c.cli_cobcid "
    "where coalesce(r.ctr_credito, 0) < r.ctr_debito and "_s;

// The end of the period is exclusive, and loadWorkList passes the day after the last one: for a
// period up to 31/03 the test is before 01/04 at midnight, which takes in any hour of the 31st.
// The :cli condition appears only when a customer is given, just as its parameter does.
QString statement(const WorkListCriteria& criteria) {
    const QString date = criteria.porDataEmissao ? u"r.ctr_data"_s : u"r.ctr_vencto"_s;
    QString sql = Listed + u"r.emp_codigo = :emp and "_s + date + u" >= :de and "_s + date +
                  u" < :depois and (r.ctr_pgto is null or r.ctr_pgto < :pago)"_s;
    if (criteria.cliente) sql += u" and r.cli_codigo = :cli"_s;
    return sql + u" order by r.cli_codigo, r.ctr_vencto, r.ctr_lcto"_s;
}

WorkListRow rowOf(const QVariantList& r) {
    WorkListRow row;
    row.EMP_CODIGO = r[0].toInt();
    row.CTR_LCTO = r[1].toInt();
    row.CLI_CODIGO = r[2].toInt();
    row.CLI_NOME = r[3].toString();
    row.CTR_DEBITO = r[4].value<Currency>();
    row.CTR_DESCONTO = r[5].value<Currency>();
    row.CTR_VENCTO = r[6].toDateTime().date();
    row.CTR_NOSSONUM = r[7].toString();
    // The count covers only a live boleto that went out, so an id whose boleto was deleted,
    // replaced or never sent counts zero and gives NotSent.
    const ReceivableBoleto boleto = r[13].isNull()      ? ReceivableBoleto::None
                                    : r[14].toInt() > 0 ? ReceivableBoleto::Sent
                                                        : ReceivableBoleto::NotSent;
    row.CTR_ENVIAR = workListMark(r[8].toString(), r[9].toDateTime().date(), boleto);
    // Noted now because the operator's keys overwrite CTR_ENVIAR, after which the mark no longer
    // tells that the row was listed as sent.
    row.listedSent = row.CTR_ENVIAR == u"J"_s;
    row.CID_NOME = r[10].toString();
    row.CID_NOMECOB = r[11].toString();
    row.CTR_CREDITO = r[12].value<Currency>();
    return row;
}

}  // namespace

// The boleto's own state comes first: NotSent gives "N" even when the receivable carries an issue
// date. Otherwise a date after 01/01/2000 gives "J", while that day itself does not and falls
// through to the stored mark, where anything but "T" reads as "F".
QString workListMark(const QString& ctrEnviar, const QDate& ctrEnvio, ReceivableBoleto boleto) {
    if (boleto == ReceivableBoleto::NotSent) return NotSentMark;
    if (ctrEnvio.isValid() && ctrEnvio > IssuedSince) return u"J"_s;
    return ctrEnviar == u"T"_s ? u"T"_s : u"F"_s;
}

QString toggledMark(const QString& mark) { return mark == u"T"_s ? u"F"_s : u"T"_s; }

// Over a customer's rows marked "F" and "J" this gives "T" and "F": the open one is issued, and
// the one already sent is left out.
QString customerFlippedMark(const QString& mark) { return mark == u"F"_s || mark == NotSentMark ? u"T"_s : u"F"_s; }

QList<WorkListRow> loadWorkList(Connection& db, const WorkListCriteria& criteria) {
    Params params{{u"emp"_s, criteria.empresa},
                  {u"de"_s, QDateTime(criteria.de, QTime(0, 0))},
                  {u"depois"_s, QDateTime(criteria.ate.addDays(1), QTime(0, 0))},
                  {u"pago"_s, QDateTime(LastPaymentListed, QTime(0, 0))}};
    if (criteria.cliente) params.insert(u"cli"_s, *criteria.cliente);
    const ResultSet result = db.query(statement(criteria), params);
    QList<WorkListRow> rows;
    rows.reserve(result.rows.size());
    for (const QVariantList& r : result.rows) rows.append(rowOf(r));
    return rows;
}

// No period or payment date limits this list. The mark from rowOf is overwritten, and listedSent
// follows the boleto itself, so a receivable with only an old issue date counts as sent in
// loadWorkList but not here.
QList<WorkListRow> documentWorkList(Connection& db, int empresa, int orcamento) {
    QList<WorkListRow> rows;
    for (const QVariantList& r :
         db.query(Listed + u"r.emp_codigo = :emp and r.orc_numero = :orc order by r.ctr_ordem, r.ctr_lcto"_s,
                  {{u"emp"_s, empresa}, {u"orc"_s, orcamento}})
             .rows) {
        WorkListRow row = rowOf(r);
        // Asked for now: a boleto sent is replaced knowingly.
        row.listedSent = r[14].toInt() > 0;
        row.CTR_ENVIAR = u"T"_s;
        rows.append(std::move(row));
    }
    return rows;
}

// Company and entry number identify the row; the other fields compared show whether it changed. A
// row marked "T" with credit 0 that has since received 30 no longer matches and takes the mark
// just read. Rows gone from the stored list are dropped, and new ones stay as read.
QList<WorkListRow> withMarksKept(const QList<WorkListRow>& shown, QList<WorkListRow> stored) {
    const auto asSeen = [](const WorkListRow& a, const WorkListRow& b) {
        return a.EMP_CODIGO == b.EMP_CODIGO && a.CTR_LCTO == b.CTR_LCTO && a.CTR_DEBITO == b.CTR_DEBITO &&
               a.CTR_CREDITO == b.CTR_CREDITO && a.CTR_DESCONTO == b.CTR_DESCONTO && a.CTR_VENCTO == b.CTR_VENCTO &&
               a.CTR_NOSSONUM == b.CTR_NOSSONUM && a.listedSent == b.listedSent;
    };
    for (WorkListRow& row : stored) {
        const auto seen = std::find_if(shown.begin(), shown.end(), [&](const WorkListRow& s) { return asSeen(s, row); });
        if (seen != shown.end()) row.CTR_ENVIAR = seen->CTR_ENVIAR;
    }
    return stored;
}
