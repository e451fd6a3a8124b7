#include "finance/statements/clientstatement.h"

#include "platform/db/connection.h"
#include "platform/textprint/textreport.h"
#include "platform/textprint/textstyle.h"

#include <QSet>

using namespace Qt::StringLiterals;

namespace {

constexpr int Width = 156;
constexpr int FirstBodyLine = 6;
constexpr int LastBodyLine = 63;

QVariant day(QDate date) { return QDateTime(date, QTime()); }

QString shown(QDate date) { return date.isValid() ? date.toString(u"dd/MM/yyyy"_s) : QString(); }

Currency money(const QVariant& value) { return value.isNull() ? Currency() : value.value<Currency>(); }

QString dateColumn(StatementDate field) {
    switch (field) {
    case StatementDate::Due:
        return u"ctr_vencto"_s;
    case StatementDate::Payment:
        return u"ctr_pgto"_s;
    case StatementDate::Entry:
        break;
    }
    return u"ctr_data"_s;
}

}  // namespace

QList<StatementEntry> statementEntries(Connection& db, const StatementFilter& filter) {
    QString where = u"r.ctr_lcto is not null and r.%1 between :data1 and :data2"_s.arg(dateColumn(filter.dateField));
    Params params{{u"data1"_s, day(filter.from)}, {u"data2"_s, day(filter.to)}};
    if (filter.billedOnly) where += u" and (char_length(r.ctr_banco) > 0 or char_length(r.ctr_nossonum) > 0)"_s;
    if (filter.omitPaid) where += u" and (r.ctr_debito - r.ctr_credito) <> 0"_s;
    if (filter.advanceCredits)
        where += u" and r.ctr_data = r.ctr_pgto and f.fpg_credito = 'N' and r.ctr_titular <> 'ENTRADA'"_s;
    if (filter.company) {
        where += u" and r.emp_codigo = :emp"_s;
        params.insert(u"emp"_s, *filter.company);
    }
    if (filter.paymentForm) {
        where += u" and o.orc_formapg = :fpg"_s;
        params.insert(u"fpg"_s, *filter.paymentForm);
    }
    if (filter.client) {
        where += u" and r.cli_codigo = :cli"_s;
        params.insert(u"cli"_s, *filter.client);
    }
    const QString byDate = filter.order == StatementOrder::Due ? u"r.ctr_vencto"_s : u"r.ctr_data"_s;
    const ResultSet rows = db.query(
        u"select distinct r.cli_codigo, c.cli_nome, c.cid_codigo, r.ctr_vencto, r.ctr_data, r.ctr_pgto, r.ctr_banco, "
        "r.his_codigo, r.ctr_debito, r.ctr_credito, r.ctr_nossonum, r.emp_codigo, r.ctr_lcto from receber r "
        "left join cliente c on c.cli_codigo = r.cli_codigo "
        "left join orcamento o on o.emp_codigo = r.emp_codigo and o.orc_numero = r.orc_numero "
        "left join formapg f on f.fpg_codigo = o.orc_formapg where %1 "
        "order by c.cli_nome, r.cli_codigo, %2, r.his_codigo, r.ctr_lcto"_s.arg(where, byDate),
        params);
    QList<StatementEntry> entries;
    QSet<int> listed;
    for (const QVariantList& row : rows.rows) {
        StatementEntry entry{row[0].toInt(),  row[1].toString(), row[2].toInt(),    row[3].toDate(),
                             row[4].toDate(), row[5].toDate(),   row[6].toString(), row[7].toInt(),
                             money(row[8]),   money(row[9]),     row[10].toString()};
        listed.insert(entry.client);
        entries << entry;
    }
    // Clients who owe from before the period and have nothing in it.
    Params oldParams{{u"data"_s, day(filter.from)}};
    QString ofClient;
    if (filter.client) {
        ofClient = u" and r.cli_codigo = :cli"_s;
        oldParams.insert(u"cli"_s, *filter.client);
    }
    const ResultSet owing = db.query(
        u"select r.cli_codigo, c.cli_nome, c.cid_codigo, sum(coalesce(r.ctr_debito, 0) - coalesce(r.ctr_credito, 0)) "
        "from receber r left join cliente c on c.cli_codigo = r.cli_codigo where r.ctr_vencto < :data "
        "and (r.ctr_financeira is null or r.ctr_financeira = 999999)%1 group by r.cli_codigo, c.cli_nome, "
        "c.cid_codigo having sum(coalesce(r.ctr_debito, 0) - coalesce(r.ctr_credito, 0)) > 0"_s.arg(ofClient),
        oldParams);
    for (const QVariantList& row : owing.rows) {
        if (listed.contains(row[0].toInt())) continue;
        StatementEntry placeholder;
        placeholder.client = row[0].toInt();
        placeholder.name = row[1].toString();
        placeholder.city = row[2].toInt();
        placeholder.order = 1;
        placeholder.carriedOnly = true;
        entries << placeholder;
    }
    std::stable_sort(entries.begin(), entries.end(), [](const StatementEntry& a, const StatementEntry& b) {
        return std::pair(a.name, a.client) < std::pair(b.name, b.client);
    });
    if (filter.city) entries.removeIf([&filter](const StatementEntry& entry) { return entry.city != *filter.city; });
    return entries;
}

Currency carriedBalance(Connection& db, int client, QDate from, StatementOrder order) {
    return money(db.value(
        u"select sum(coalesce(ctr_debito, 0) - coalesce(ctr_credito, 0)) as saldo from receber "
        "where cli_codigo = :cli and %1 < :dat1"_s.arg(order == StatementOrder::Due ? u"ctr_vencto"_s : u"ctr_data"_s),
        {{u"cli"_s, client}, {u"dat1"_s, day(from)}}));
}

void printClientStatement(TextReport& report, Connection& db, const QList<StatementEntry>& entries,
                          const StatementFilter& filter, const StatementHeading& heading, int& page) {
    const bool balances = !filter.advanceCredits;
    int line = FirstBodyLine;
    auto pageHeader = [&] {
        ++page;
        report.print(1, 1, heading.company);
        report.print(1, 137, heading.printedAt.toString(u"dd/MM/yyyy hh:mm:ss"_s));
        report.print(2, 1, u"Extrato de "_s + shown(filter.from) + u" a "_s + shown(filter.to));
        report.print(2, 146, u"Pagina:"_s + QString::number(page).rightJustified(3, u'0'));
        report.rule(3, 1, Width);
        const QList<std::pair<int, QString>> titles{
            {1, u"Vencimento"_s},   {13, u"  Compra  "_s},  {25, u"Cliente"_s},    {34, u"Nome"_s},
            {72, u"Pagamento"_s},   {84, u"Nota"_s},        {91, u"Pedido"_s},     {98, u" Saldo Ant"_s},
            {112, u"    Debito"_s}, {123, u"   Credito"_s}, {134, u"    Saldo"_s}, {145, u"Titulo"_s}};
        for (const auto& [column, title] : titles)
            if (balances || (column != 98 && column != 134)) report.print(4, column, title);
        report.rule(5, 1, Width);
        line = FirstBodyLine;
    };
    auto clientName = [&](const StatementEntry& entry) {
        report.print(line, 25, QString::number(entry.client).rightJustified(6, u'0'));
        report.print(line, 34, entry.name.left(37));
    };
    const QString endSql =
        u"select first 1 (select sum(a.ctr_debito) - sum(a.ctr_credito) from receber a "
        "where a.cli_codigo = r.cli_codigo and a.ctr_data <= r.ctr_data) as saldo from receber r "
        "where r.cli_codigo = :cli and r.ctr_data <= :data group by r.cli_codigo, r.ctr_data order by r.ctr_data desc"_s;

    pageHeader();
    int current = -1;
    bool skipped = false;
    Currency running;
    bool printedAny = false;
    for (const StatementEntry& entry : entries) {
        if (entry.client != current) {
            current = entry.client;
            // A client whose balance at the end rounds to nothing is left out.
            skipped =
                filter.omitPaid &&
                money(db.value(endSql, {{u"cli"_s, current}, {u"data"_s, day(filter.to)}})).rounded(0) <= Currency();
            if (skipped) continue;
            if (line != FirstBodyLine) {
                report.rule(line, 1, Width);
                line += 2;
            }
            if (line > LastBodyLine) pageHeader();
            running = carriedBalance(db, current, filter.from, filter.order);
            clientName(entry);
            if (balances) report.printNumber(line, 98, u"###,##0.00"_s, running, TextStyle::Bold);
            printedAny = true;
        }
        if (skipped) continue;
        if (entry.carriedOnly) {
            ++line;
            continue;
        }
        if (line > LastBodyLine) {
            pageHeader();
            clientName(entry);
        }
        report.print(line, 1, shown(entry.due));
        report.print(line, 13, shown(entry.entryDate));
        report.print(line, 72, shown(entry.paid));
        report.print(line, 84, entry.invoice.left(6));
        report.print(line, 91, QString::number(entry.order).rightJustified(6, u'0'));
        report.printNumber(line, 112, u"###,##0.00"_s, entry.debit);
        report.printNumber(line, 123, u"###,##0.00"_s, entry.credit);
        running += entry.debit - entry.credit;
        if (balances) report.printNumber(line, 134, u"##,##0.00"_s, running);
        report.print(line, 145, entry.bankNumber.left(12));
        ++line;
    }
    if (printedAny) report.rule(line, 1, Width);
}
