/*
 * Builds the list of clients with an open balance from one grouped query over the receivables, and
 * holds the two small statements that go with it. The filter becomes conditions and named
 * parameters, the database sums per client, and the loop then drops the rows that SQL let through
 * but the inquiry does not want.
 */
#include "finance/inquiry/accountinquiry.h"

#include "platform/db/connection.h"

#include <QDateTime>

using namespace Qt::StringLiterals;

namespace {

// A sum over nothing but nulls comes back as null and counts here as zero.
Currency moneyOf(const QVariant& value) { return value.isNull() ? Currency() : value.value<Currency>(); }

// A date not after 01/01/1900 stands for none.
QDate paymentDate(const QVariant& value) {
    const QDate date = value.toDate();
    return date.isValid() && date > QDate(1900, 1, 1) ? date : QDate();
}

}  // namespace

QList<InquiryRow> inquireAccounts(Connection& db, const InquiryFilter& filter) {
    // Code 1 and below is left out whatever the filter says, so asking for client 1 gives an empty
    // list.
    QString where = u"c.cli_codigo > 1 and c.cli_nome is not null and c.cli_nome <> ' '"_s;
    QString ofClient;
    Params params{{u"data1"_s, QDateTime(filter.from, QTime())}, {u"data2"_s, QDateTime(filter.to, QTime())}};
    if (filter.billingKind > 0) {
        where += u" and c.cli_tipovenda = :tipo"_s;
        params.insert(u"tipo"_s, filter.billingKind);
    }
    // onlyBlocked wins over includeBlocked. A null CLI_SITUACAO counts as not blocked, which is
    // why the coalesce is there.
    if (filter.onlyBlocked) where += u" and c.cli_situacao = 'S'"_s;
    else if (!filter.includeBlocked) where += u" and coalesce(c.cli_situacao, 'N') <> 'S'"_s;
    // A client code outranks a name, and it narrows the inner query so that only his entries are
    // summed.
    if (filter.client) {
        ofClient = u" where r.cli_codigo = :cli"_s;
        params.insert(u"cli"_s, *filter.client);
    } else if (!filter.name.isEmpty()) {
        where += u" and c.cli_nome like :nome"_s;
        params.insert(u"nome"_s, u'%' + filter.name + u'%');
    }
    // One pass over the receivables, client by client: the sums of the
    // entries in the period, and the last payment over every entry, which
    // also tells whether the client paid on or after the end date.
    const QString inPeriod =
        u"r.%1 between :data1 and :data2"_s.arg(filter.bySaleDate ? u"ctr_data"_s : u"ctr_vencto"_s);
    // Entries outside the period turn into null, which sum and count skip, while max still sees
    // them. The inner coalesce keeps a debit of 100 with a null credit at 100 instead of null. The
    // loop reads columns by position, so the select order must match it.
    const ResultSet rows = db.query(
        u"select c.cli_codigo, c.cli_nome, s.debito, s.credito, s.saldo, c.cli_telefone, c.cli_situacao, s.pagamento "
        "from (select r.cli_codigo, sum(iif(%1, r.ctr_debito, null)) as debito, "
        "sum(iif(%1, r.ctr_credito, null)) as credito, "
        "sum(iif(%1, coalesce(r.ctr_debito, 0) - coalesce(r.ctr_credito, 0), null)) as saldo, "
        "max(r.ctr_pgto) as pagamento, count(iif(%1, 1, null)) as lancamentos from receber r%2 "
        "group by r.cli_codigo) s join cliente c on c.cli_codigo = s.cli_codigo "
        "where s.lancamentos > 0 and %3 order by %4"_s.arg(inPeriod, ofClient, where,
                                                           filter.byCode ? u"c.cli_codigo"_s : u"c.cli_nome"_s),
        params);
    QList<InquiryRow> list;
    for (const QVariantList& row : rows.rows) {
        const Currency balance = moneyOf(row[4]);
        if (balance.isZero()) continue;
        const QDate last = row[7].toDate();
        // With an end date of 31/01, a last payment on 31/01 hides the client and one on 30/01
        // keeps him.
        if (!filter.ignoreLaterPayments && last.isValid() && last >= filter.to) continue;
        list << InquiryRow{row[0].toInt(), row[1].toString(), moneyOf(row[2]),     moneyOf(row[3]),
                           balance,        row[5].toString(), paymentDate(row[7]), row[6].toString() == u"S"_s};
    }
    return list;
}

void setClientBlocked(Connection& db, int client, bool blocked) {
    db.execute(u"update cliente set cli_situacao = :sit where cli_codigo = :cli"_s,
               {{u"sit"_s, blocked ? u"S"_s : u"N"_s}, {u"cli"_s, client}});
}

// Adds the CTR_DEBITO of all the client's renegocia rows, whatever their date, to the credits
// handed in; without such rows the credits come back unchanged.
Currency paymentsWithRenegotiations(Connection& db, int client, Currency credits) {
    return credits +
           moneyOf(db.value(u"select sum(coalesce(ctr_debito, 0)) as pagos from renegocia where cli_codigo = :cli"_s,
                            {{u"cli"_s, client}}));
}
