#include "finance/commitments.h"

#include "platform/db/connection.h"
#include "platform/db/dataset.h"
#include "platform/db/valueconversion.h"

using namespace Qt::StringLiterals;

namespace {

QString rowsOf(Commitment kind) {
    return kind == Commitment::Payables
               ? u"from pagar p left join fornecedor f on f.for_codigo = p.for_codigo "
                 "where p.ctp_vencto between :dat1 and :dat2 and coalesce(p.ctp_credito, 0) = 0"_s
               : u"from receber r left join cliente c on c.cli_codigo = r.cli_codigo "
                 "where r.ctr_vencto between :dat1 and :dat2 and coalesce(r.ctr_credito, 0) = 0"_s;
}

Params range(const QDate& from, const QDate& to) { return {{u"dat1"_s, from}, {u"dat2"_s, to}}; }

}  // namespace

void openCommitments(Dataset& list, Commitment kind, const QDate& from, const QDate& to) {
    list.close();
    list.setSql(kind == Commitment::Payables
                    ? u"select p.for_codigo, p.ctp_lcto, p.ctp_vencto as vencto, f.for_nome as clifor, "
                      "p.ctp_debito as pagar "_s +
                          rowsOf(kind)
                    : u"select r.cli_codigo, r.ctr_lcto, r.ctr_vencto as vencto, c.cli_nome as clifor, "
                      "r.ctr_debito as receber "_s +
                          rowsOf(kind) + u" order by r.cli_codigo, r.ctr_lcto"_s);
    list.setParam(u"dat1"_s, from);
    list.setParam(u"dat2"_s, to);
    list.open();
}

Currency commitmentTotal(Connection& db, Commitment kind, const QDate& from, const QDate& to) {
    const QString column = kind == Commitment::Payables ? u"p.ctp_debito"_s : u"r.ctr_debito"_s;
    return valueconversion::toCurrency(db.value(u"select sum(%1) "_s.arg(column) + rowsOf(kind), range(from, to)));
}
