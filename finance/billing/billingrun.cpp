#include "finance/billing/billingrun.h"

#include "finance/receivablerows.h"
#include "platform/clock/shopclock.h"
#include "platform/db/connection.h"
#include "platform/text/currency.h"

#include <QDateTime>

using namespace Qt::StringLiterals;

namespace {

const QString BilledEntryChanged = QStringLiteral(
    "Uma conta deste faturamento foi paga ou alterada em outro terminal durante o faturamento. "
    "Nada foi gravado; gere o faturamento de novo.");

// The orders a run looks at: confirmed, not cancelled, of the period (and of
// the client when one was typed).
struct OrderFilter {
    QString where;
    Params params;
};

OrderFilter ordersOf(const BillingRequest& request, const QString& alias) {
    OrderFilter filter{
        u"%1orc_data between :data1 and :data2 and %1orc_pedido > 0 and %1orc_datacancel is null "
        "and %1orc_tipo = 'O'"_s.arg(alias),
        {{u"data1"_s, dayValue(request.from)}, {u"data2"_s, dayValue(request.to)}}};
    if (request.client) {
        filter.where += u" and %1cli_codigo = :cli"_s.arg(alias);
        filter.params.insert(u"cli"_s, *request.client);
    }
    return filter;
}

Params merged(Params params, const Params& more) {
    for (auto it = more.begin(); it != more.end(); ++it) params.insert(it.key(), it.value());
    return params;
}

void updateBalance(Connection& db, int client, const QVariant& company, QDate due) {
    if (client <= 1) return;
    db.executeProcedure(
        u"PRC_GRAVAREC"_s,
        {{u"CLI_CODIGO"_s, client}, {u"CTR_VENCTO"_s, dayValue(due.addDays(-30))}, {u"EMPRESA"_s, company}});
}

// What the order's closing put on the account already: its own receivables
// (not a billing's), paid or still open.
Currency onOwnReceivables(Connection& db, const QVariant& company, const QVariant& order) {
    return amountOf(
        db.value(u"select sum(r.ctr_debito) from receber r where r.emp_codigo = :emp and r.orc_numero = :orca "
                 "and not exists (select 1 from orcarec l where l.rec_lcto = r.ctr_lcto)"_s,
                 {{u"emp"_s, company}, {u"orca"_s, order}}));
}

// What an order added to its bill: as the run wrote it down, or, for a link
// written before runs did, its total less what its own receivables carry.
Currency addedByOrder(Connection& db, const QVariantList& link) {
    if (!link[1].isNull()) return amountOf(link[1]);
    return amountOf(link[3]) - onOwnReceivables(db, link[2], link[0]);
}

// Undoes the billing of the period's orders due in the range: each open bill
// (and the walk-in client's) gives back what those orders added to it and
// loses their links; a bill left with nothing goes, and the orders it held
// are billed again. Whatever else a bill holds (another period's orders, an
// amount typed on it) stays. A bill partly paid stays, and so do its orders.
void undoBilling(Connection& db, const BillingRequest& request) {
    const OrderFilter orders = ordersOf(request, u"o."_s);
    const Params range{{u"venc1"_s, dayValue(request.due)}, {u"venc2"_s, dayValue(request.redoDueTo)}};
    const ResultSet billed = db.query(
        u"select r.emp_codigo, r.ctr_lcto, coalesce(r.ctr_debito, 0), coalesce(r.ctr_credito, 0), r.cli_codigo "
        "from receber r where r.ctr_vencto between :venc1 and :venc2 "
        "and (coalesce(r.ctr_credito, 0) = 0 or r.cli_codigo = 1) and exists (select 1 from orcarec l "
        "join orcamento o on o.orc_numero = l.rec_orcamento where l.rec_lcto = r.ctr_lcto and %1)"_s.arg(orders.where),
        merged(range, orders.params));
    QVariantList unbilled;
    for (const QVariantList& bill : billed.rows) {
        const ResultSet links = db.query(
            u"select o.orc_numero, l.rec_valor, o.emp_codigo, o.onf_total from orcarec l "
            "join orcamento o on o.orc_numero = l.rec_orcamento where l.rec_lcto = :lcto and %1"_s.arg(orders.where),
            merged({{u"lcto"_s, bill[1]}}, orders.params));
        Currency added;
        for (const QVariantList& link : links.rows) added += addedByOrder(db, link);
        const Currency debit = amountOf(bill[2]);
        const Currency left = debit - added;
        const Params read{{u"emp"_s, bill[0]}, {u"lcto"_s, bill[1]}, {u"readdeb"_s, bill[2]}, {u"readcred"_s, bill[3]}};
        // Written only over the amounts read: a bill another terminal has
        // paid or changed since stops the run.
        const QString asRead =
            u" where emp_codigo = :emp and ctr_lcto = :lcto and coalesce(ctr_debito, 0) = :readdeb "
            "and coalesce(ctr_credito, 0) = :readcred"_s;
        int written = 0;
        if (left > Currency() && bill[4].toInt() != 1) {
            written = db.execute(
                u"update receber set ctr_debito = :deb, ctr_saldo = :saldo"_s + asRead,
                merged(read, {{u"deb"_s, currencyValue(left)}, {u"saldo"_s, currencyValue(amountOf(bill[3]) - left)}}));
            for (const QVariantList& link : links.rows)
                db.execute(u"delete from orcarec where rec_lcto = :lcto and rec_orcamento = :orca"_s,
                           {{u"lcto"_s, bill[1]}, {u"orca"_s, link[0]}});
        } else {
            written = db.execute(u"delete from receber"_s + asRead, read);
            for (const QVariantList& order :
                 db.query(u"select rec_orcamento from orcarec where rec_lcto = :lcto"_s, {{u"lcto"_s, bill[1]}}).rows)
                unbilled << order[0];
            db.execute(u"delete from orcarec where rec_lcto = :lcto"_s, {{u"lcto"_s, bill[1]}});
        }
        if (written == 0) throw EntryChanged(BilledEntryChanged);
        updateBalance(db, bill[4].toInt(), bill[0], request.due);
    }
    const OrderFilter unlinked = ordersOf(request, QString());
    db.execute(
        u"update orcamento set orc_dtatua = null where %1 and orc_dtatua is not null and not exists "
        "(select 1 from orcarec l where l.rec_orcamento = orcamento.orc_numero)"_s.arg(unlinked.where),
        unlinked.params);
    // A bill gone that held orders of another period leaves them to be billed again.
    for (const QVariant& order : unbilled)
        db.execute(
            u"update orcamento set orc_dtatua = null where orc_numero = :orca and not exists "
            "(select 1 from orcarec l where l.rec_orcamento = orcamento.orc_numero)"_s,
            {{u"orca"_s, order}});
}

}  // namespace

BillingResult runBilling(Connection& db, const BillingRequest& request, const BillingProgress& progress) {
    TransactionGuard transaction(db);
    if (request.redo) undoBilling(db, request);
    const OrderFilter filter = ordersOf(request, QString());
    const ResultSet orders = db.query(
        u"select emp_codigo, orc_numero, cli_codigo, onf_total, onf_cupom, orc_pedido, cax_codigo, orc_nome, "
        "orc_data, orc_formapg, orc_caixa, cax_turno, cax_data "
        "from orcamento where %1 and orc_dtatua is null order by cli_codigo, orc_data"_s.arg(filter.where),
        filter.params);
    const int total = int(orders.rows.size());
    BillingResult result;
    // Each client's balance is brought up to date once, after its last order.
    int client = 0;
    QVariant company;
    for (int i = 0; i < total; ++i) {
        const QVariantList& order = orders.rows[i];
        const Currency orderTotal = amountOf(order[3]);
        const Currency amount = orderTotal - onOwnReceivables(db, order[0], order[1]);
        if (orderTotal > Currency() && amount <= Currency()) {
            ++result.alreadyOnAccount;
            if (progress) progress(i + 1, total);
            continue;
        }
        if (result.orders > 0 && order[2].toInt() != client) updateBalance(db, client, company, request.due);
        if (result.orders == 0 || order[2].toInt() != client) company = order[0];
        client = order[2].toInt();
        ++result.orders;
        result.amount += amount;
        const ResultSet open = db.query(
            u"select first 1 r.emp_codigo, r.ctr_lcto, coalesce(r.ctr_debito, 0), coalesce(r.ctr_credito, 0) "
            "from receber r where r.cli_codigo = :cli and r.ctr_vencto = :venc and r.ctr_credito = 0 "
            "and exists (select 1 from orcarec l where l.rec_lcto = r.ctr_lcto)"_s,
            {{u"cli"_s, client}, {u"venc"_s, dayValue(request.due)}});
        QVariant entry;
        if (!open.rows.isEmpty()) {
            const QVariantList& found = open.rows.front();
            entry = found[1];
            const Currency debit = found[2].value<Currency>() + amount;
            const Currency credit = found[3].value<Currency>() + (client == 1 ? amount : Currency());
            // Written only over the amounts read: a payment another terminal
            // made since stops the billing.
            if (db.execute(u"update receber set ctr_debito = :deb, ctr_credito = :cred, ctr_saldo = :saldo "
                           "where emp_codigo = :emp and ctr_lcto = :lcto and coalesce(ctr_debito, 0) = :readdeb "
                           "and coalesce(ctr_credito, 0) = :readcred"_s,
                           {{u"deb"_s, currencyValue(debit)},
                            {u"cred"_s, currencyValue(credit)},
                            {u"saldo"_s, currencyValue(credit - debit)},
                            {u"emp"_s, found[0]},
                            {u"lcto"_s, entry},
                            {u"readdeb"_s, found[2]},
                            {u"readcred"_s, found[3]}}) == 0)
                throw EntryChanged(BilledEntryChanged);
        } else {
            // Drawn here, the number is this receivable's whatever other
            // terminals insert meanwhile.
            entry = db.nextGeneratorValue(u"GCTRLCTO"_s);
            // The walk-in client paid the order when it was closed: his bill
            // is that payment, dated, in the form and the shift that took
            // it. The cash closing counts the money once, by the order's
            // payment lines, or by this bill when the order has none.
            const bool paidWithTheOrder = client < 2;
            const Currency credit = paidWithTheOrder ? amount : Currency();
            db.execute(
                u"insert into receber (emp_codigo, ctr_lcto, orc_numero, cli_codigo, ctr_ordem, ctr_data, "
                "ctr_vencto, ctr_nossonum, ctr_debito, ctr_credito, ctr_saldo, ctr_cheque, his_codigo, "
                "cax_codigo, ctr_obsv, ctr_pgto, fpg_codigo, cax_turno, cax_data) values (:emp, :lcto, :orca, "
                ":cli, 1, :hoje, :venc, :nosso, :deb, :cred, :saldo, :cupom, :pedido, :caixa, :obsv, :pgto, "
                ":forma, :turno, :caxdata)"_s,
                {{u"emp"_s, order[0]},
                 {u"lcto"_s, entry},
                 {u"orca"_s, order[1]},
                 {u"cli"_s, client},
                 {u"hoje"_s, dayValue(shopToday())},
                 {u"venc"_s, dayValue(request.due)},
                 {u"nosso"_s, order[1].toString()},
                 {u"deb"_s, currencyValue(amount)},
                 {u"cred"_s, currencyValue(credit)},
                 {u"saldo"_s, currencyValue(credit - amount)},
                 {u"cupom"_s, order[4]},
                 {u"pedido"_s, order[5]},
                 {u"caixa"_s, paidWithTheOrder ? order[10] : order[6]},
                 {u"obsv"_s, order[7].toString().left(50)},
                 {u"pgto"_s, paidWithTheOrder ? order[8] : QVariant()},
                 {u"forma"_s, paidWithTheOrder ? order[9] : QVariant()},
                 {u"turno"_s, paidWithTheOrder ? order[11] : QVariant()},
                 {u"caxdata"_s, paidWithTheOrder ? order[12] : QVariant()}});
        }
        db.execute(u"insert into orcarec (rec_lcto, rec_orcamento, rec_valor) values (:lcto, :orca, :valor)"_s,
                   {{u"lcto"_s, entry}, {u"orca"_s, order[1]}, {u"valor"_s, currencyValue(amount)}});
        db.execute(u"update orcamento set orc_dtatua = :agora where emp_codigo = :emp and orc_numero = :orca"_s,
                   {{u"agora"_s, shopNow()}, {u"emp"_s, order[0]}, {u"orca"_s, order[1]}});
        if (progress) progress(i + 1, total);
    }
    if (result.orders > 0) updateBalance(db, client, company, request.due);
    transaction.commit();
    return result;
}
