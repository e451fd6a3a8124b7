/*
 * Reads a period's receivables entries and prints them as one statement per client on fixed-width
 * pages. completeStatementEntries returns the rows sorted by client, statementClients reduces that
 * list to one record per client, and dropSettledClients can then thin the clients out.
 * printCompleteStatement takes both lists, walks the clients marked as chosen and picks the
 * entries of each out of the full list. CompletePrinter holds the line position that headers,
 * entries and summary share, and its nextLine opens a new page once the last usable line is
 * passed.
 */
#include "finance/statements/completestatement.h"

#include "finance/receivablerows.h"
#include "finance/statements/reportfilters.h"
#include "platform/db/connection.h"
#include "platform/textprint/textreport.h"
#include "platform/textprint/textstyle.h"

using namespace Qt::StringLiterals;

namespace {

constexpr int CompleteWidth = 156;
constexpr int CompleteFirstLine = 8;
constexpr int CompleteLastLine = 63;
// Beyond this line neither another client's short header nor a summary is begun. Four summary
// lines started on 60 end exactly on 63.
constexpr int LastStartLine = 60;
const QString CompleteAmount = u"###,##0.00"_s;

// The result goes into the SQL text itself, because a column name cannot be a bound parameter, so
// it must stay one of these fixed names. Entry leaves the switch and takes the entry date below
// it.
QString completeDateColumn(StatementDate field) {
    switch (field) {
    case StatementDate::Due:
        return u"r.ctr_vencto"_s;
    case StatementDate::Payment:
        return u"r.ctr_pgto"_s;
    case StatementDate::Entry:
        break;
    }
    return u"r.ctr_data"_s;
}

// The printing of one run: the line, the page and the headers.
class CompletePrinter {
public:
    // Keeps references and copies nothing, so the arguments must outlive the printer. The page
    // number is the caller's own counter, which fullHeader advances directly.
    CompletePrinter(TextReport& report, const CompleteFilter& filter, const CompleteLayout& layout,
                    const CompanyHeading& heading, int& page)
        : report_(report), filter_(filter), layout_(layout), heading_(heading), page_(page) {}

    // The line to print on next. printCompleteStatement also moves it by hand for the summary and
    // the gap between clients, without the page check of nextLine.
    int line = CompleteFirstLine;

    void fullHeader(const StatementClient& client) {
        // The first header goes on the page the report is already at; only later ones ask for a
        // new page.
        if (started_) report_.newPage();
        started_ = true;
        ++page_;
        report_.print(1, 1, heading_.description, TextStyle::Bold);
        report_.print(1, 137, heading_.printedAt.toString(u"dd/MM/yyyy hh:mm:ss"_s), TextStyle::Bold);
        report_.print(2, 1, heading_.address + u" - "_s + heading_.district, TextStyle::Bold);
        report_.print(3, 1, heading_.telephone + u" - "_s + heading_.email, TextStyle::Bold);
        periodLine(4, client);
        report_.rule(5, 1, CompleteWidth);
        titles(6);
        report_.rule(7, 1, CompleteWidth);
        line = CompleteFirstLine;
    }

    // A later client on the same page.
    void shortHeader(const StatementClient& client) {
        // Fills five lines and leaves the position on the sixth: begun on 20, it takes 20 to 24
        // and the first entry goes on 25. The page number stays as it is, because the client
        // shares the page.
        report_.print(line, 1, heading_.description, TextStyle::Bold);
        report_.print(line, 137, heading_.printedAt.toString(u"dd/MM/yyyy hh:mm:ss"_s), TextStyle::Bold);
        periodLine(++line, client);
        report_.rule(++line, 1, CompleteWidth);
        titles(++line);
        report_.rule(++line, 1, CompleteWidth);
        ++line;
    }

    void nextLine(const StatementClient& client) {
        if (++line > CompleteLastLine) fullHeader(client);
    }

    TextReport& report() { return report_; }

private:
    // Client 42 on page 7 shows as 000042 and 007. The page counter must already be advanced when
    // this runs, as fullHeader does.
    void periodLine(int at, const StatementClient& client) {
        report_.print(at, 1,
                      u"Extrato de "_s + shownDate(filter_.from) + u" a "_s + shownDate(filter_.to) + u" - "_s +
                          QString::number(client.code).rightJustified(6, u'0') + u' ' + client.name);
        report_.print(at, 146, u"Página:"_s + QString::number(page_).rightJustified(3, u'0'));
    }
    // These columns have to agree with the ones printCompleteStatement prints its values at; a
    // column moved here must be moved there too.
    void titles(int at) {
        QList<std::pair<int, QString>> titles{{1, u"Venc."_s},       {7, u"Venda"_s},       {13, u"Pagto"_s},
                                              {20, u"Nota"_s},       {27, u"Pedido"_s},     {50, u"Saldo Ant"_s},
                                              {60, u"    Débito"_s}, {71, u"   Crédito"_s}, {82, u"     Saldo"_s}};
        // Only the product headings depend on this setting. Notes and the service order text still
        // use column 95 when products are left out.
        if (!layout_.withoutProducts)
            titles << std::pair{95, u"P r o d u t o"_s} << std::pair{127, u" Quantid."_s}
                   << std::pair{138, u"Unitário"_s} << std::pair{148, u"   Total"_s};
        for (const auto& [column, title] : titles) report_.print(at, column, title);
    }

    TextReport& report_;
    const CompleteFilter& filter_;
    const CompleteLayout& layout_;
    const CompanyHeading& heading_;
    int& page_;
    bool started_ = false;
};

}  // namespace

// Each optional filter adds its clause and its bound value together, and an unset one adds
// neither. Both ends of the period are included. A null date matches no period, so filtering by
// payment date leaves out rows without one.
QList<CompleteEntry> completeStatementEntries(Connection& db, const CompleteFilter& filter) {
    QString where =
        u"r.ctr_lcto is not null and %1 between :data1 and :data2"_s.arg(completeDateColumn(filter.dateField));
    Params params{{u"data1"_s, dayValue(filter.from)}, {u"data2"_s, dayValue(filter.to)}};
    if (filter.billingKind > 0) {
        where += u" and c.cli_tipovenda = :tipo"_s;
        params.insert(u"tipo"_s, filter.billingKind);
    }
    if (filter.company) {
        where += u" and r.emp_codigo = :emp"_s;
        params.insert(u"emp"_s, *filter.company);
    }
    if (filter.client) {
        where += u" and r.cli_codigo = :cli"_s;
        params.insert(u"cli"_s, *filter.client);
    }
    // The code follows the name so that two clients with the same name do not mix their rows;
    // statementClients needs each client's rows to stand together.
    const QString clients = filter.byCode ? u"r.cli_codigo, c.cli_nome"_s : u"c.cli_nome, r.cli_codigo"_s;
    const QString byDate = filter.order == StatementOrder::Due ? u"r.ctr_vencto"_s : u"r.ctr_data"_s;
    // ctr_lcto is selected though no field takes it: it keeps distinct from merging two entries
    // that differ in nothing else.
    const ResultSet rows = db.query(
        u"select distinct r.cli_codigo, c.cli_nome, c.cli_enviaconta, r.emp_codigo, r.orc_numero, r.ord_numero, "
        "r.ctr_pai, r.his_codigo, r.ctr_obsv, r.ctr_banco, r.ctr_vencto, r.ctr_data, r.ctr_pgto, r.ctr_debito, "
        "r.ctr_credito, r.ctr_lcto from receber r left join cliente c on c.cli_codigo = r.cli_codigo where %1 "
        "order by %2, %3, r.his_codigo, r.ctr_lcto"_s.arg(where, clients, byDate),
        params);
    QList<CompleteEntry> entries;
    for (const QVariantList& row : rows.rows) {
        // Filled by position, so the select list and the members of CompleteEntry must keep the
        // same order.
        CompleteEntry entry{row[0].toInt(),    row[1].toString(), row[2].toString() == u"S"_s,
                            row[3].toInt(),    row[4].toInt(),    row[5].toInt(),
                            row[6].toInt(),    row[7].toInt(),    row[8].toString(),
                            row[9].toString(), row[10].toDate(),  row[11].toDate(),
                            row[12].toDate(),  amountOf(row[13]),    amountOf(row[14])};
        // The rows are already sorted by due date here, so this changes the date shown and not the
        // entry's place. Rows with a debit keep their own date, which printing compares with the
        // service order's.
        if (filter.order == StatementOrder::Due && entry.credit > Currency() && entry.debit.isZero())
            entry.entryDate = entry.paid;
        entries << entry;
    }
    return entries;
}

// The left join keeps an item whose product record is missing: it still appears with its amounts,
// only without a description.
QList<StatementItem> documentItems(Connection& db, int company, int document) {
    const ResultSet rows = db.query(
        u"select produtos.descricao, itensorca.ite_quantidade, itensorca.ite_unitario, itensorca.ite_total "
        "from itensorca left join produtos on produtos.pro_codigo = itensorca.pro_codigo "
        "where itensorca.emp_codigo = :emp and itensorca.orc_numero = :orca "
        "order by itensorca.ite_item, itensorca.pro_codigo"_s,
        {{u"emp"_s, company}, {u"orca"_s, document}});
    QList<StatementItem> items;
    for (const QVariantList& row : rows.rows)
        items << StatementItem{row[0].toString(), amountOf(row[1]), amountOf(row[2]), amountOf(row[3])};
    return items;
}

// Compares each entry with the last client added only, so the entries must come grouped by client.
// Codes 5, 5, 9 give two clients, while 5, 9, 5 would give three.
QList<StatementClient> statementClients(const QList<CompleteEntry>& entries) {
    QList<StatementClient> clients;
    for (const CompleteEntry& entry : entries)
        if (clients.isEmpty() || clients.back().code != entry.client)
            clients << StatementClient{entry.client, entry.name, entry.sendsStatement};
    return clients;
}

// Reaches the same closing balance that printing shows as the running one. A carried 50 with a
// debit of 100 and a credit of 150 ends at 0 and drops the client; a balance in the client's
// favour keeps it. The entries stay in their list but are not printed, since printing goes by the
// clients.
void dropSettledClients(Connection& db, QList<StatementClient>& clients, const QList<CompleteEntry>& entries,
                        const CompleteFilter& filter) {
    clients.removeIf([&](const StatementClient& client) {
        Currency balance = carriedBalance(db, client.code, filter.from, filter.order);
        for (const CompleteEntry& entry : entries)
            if (entry.client == client.code) balance += entry.debit - entry.credit;
        return balance.isZero();
    });
}

void printCompleteStatement(TextReport& report, Connection& db, const QList<CompleteEntry>& entries,
                            const QList<StatementClient>& clients, const CompleteFilter& filter,
                            const CompleteLayout& layout, const CompanyHeading& heading, int& page) {
    CompletePrinter printer(report, filter, layout, heading, page);
    bool first = true;
    for (const StatementClient& client : clients) {
        if (!client.chosen) continue;
        if (first || layout.clientPerPage || printer.line > LastStartLine) printer.fullHeader(client);
        else printer.shortHeader(client);
        first = false;
        const Currency carried = carriedBalance(db, client.code, filter.from, filter.order);
        report.printNumber(printer.line, 50, u"##,##0.00"_s, carried, TextStyle::Bold);
        // Carried 100, then a debit of 50 and a credit of 30, gives running balances of 150 and
        // 120; the summary then shows 100, 50, 30 and 120.
        Currency running = carried, debits, credits;
        for (const CompleteEntry& entry : entries) {
            if (entry.client != client.code) continue;
            // Kept for the entry's own columns, because a list of products moves the printer's
            // position on.
            const int line = printer.line;
            report.print(line, 1, shownDate(entry.due).left(5));
            report.print(line, 7, shownDate(entry.entryDate).left(5));
            report.print(line, 13, shownDate(entry.paid).left(5));
            report.print(line, 20, entry.invoice);
            report.print(line, 27, QString::number(entry.order).rightJustified(6, u'0'));
            running += entry.debit - entry.credit;
            debits += entry.debit;
            credits += entry.credit;
            report.printNumber(line, 60, CompleteAmount, entry.debit);
            report.printNumber(line, 71, CompleteAmount, entry.credit);
            report.printNumber(line, 82, CompleteAmount, running);
            if (entry.parent > 0) report.print(line, 95, entry.notes.left(60), TextStyle::Bold);
            if (entry.debit > Currency()) {
                const QList<StatementItem> items = documentItems(db, entry.company, entry.document);
                // Asked for this client as well as the number, so an order of another client
                // counts as none. Products are listed only when no order is found.
                const ResultSet order =
                    db.query(u"select ord_entregue from ordemserv where ord_numero = :ord and cli_codigo = :cli"_s,
                             {{u"ord"_s, entry.serviceOrder}, {u"cli"_s, client.code}});
                if (!items.isEmpty() && order.rows.isEmpty() && entry.document > 0 && entry.parent == 0 &&
                    !layout.withoutProducts) {
                    for (int i = 0; i < items.size(); ++i) {
                        // The first product shares the entry's line, so only the later ones move
                        // down. A long list can run on to a new page under a repeated header.
                        if (i > 0) printer.nextLine(client);
                        report.print(printer.line, 95, items[i].product.left(30));
                        report.printNumber(printer.line, 127, u"#,##0.000"_s, items[i].quantity);
                        report.printNumber(printer.line, 138, u"#,##0.00"_s, items[i].unitPrice);
                        report.printNumber(printer.line, 148, u"##,##0.00"_s, items[i].total);
                    }
                } else if (entry.serviceOrder > 0 && !order.rows.isEmpty() &&
                           order.rows.front()[0].toDate() == entry.entryDate) {
                    // Printed when ord_entregue falls on the entry date. If the order exists with
                    // another date, neither this text nor the products appear.
                    report.print(line, 95,
                                 u"Ordem de serviço "_s + QString::number(entry.serviceOrder).rightJustified(5, u'0'));
                }
            }
            // Each entry is followed by an empty line.
            printer.nextLine(client);
            printer.nextLine(client);
        }
        // Checked once before the summary, because its lines advance the position without nextLine
        // and would not break the page themselves.
        if (printer.line > LastStartLine) printer.fullHeader(client);
        if (!layout.withoutSummary) {
            const QList<std::pair<QString, Currency>> summary{{u"Saldo Anterior     :"_s, carried},
                                                              {u"Total das compras  :"_s, debits},
                                                              {u"Total de pagamentos:"_s, credits},
                                                              {u"Total a pagar      :"_s, running}};
            for (int i = 0; i < summary.size(); ++i) {
                report.print(printer.line, 10, summary[i].first);
                report.printNumber(printer.line, 31, CompleteAmount, summary[i].second, TextStyle::Bold);
                if (i == summary.size() - 1) report.print(printer.line, 43, u"<-------"_s, TextStyle::Bold);
                ++printer.line;
            }
        }
        if (!layout.clientPerPage) {
            printer.line += 2;
            report.rule(printer.line, 1, CompleteWidth);
            printer.line += 3;
        }
    }
}
