/*
 * Turns the receivables of a period into printed pages, one client at a time. StatementEntries
 * builds its SQL and opens a cursor over the registered clients when constructed; next() then
 * queries the entries of one client whenever its queue runs dry. printClientStatement pulls from
 * it and opens a block when the client code changes, so the entries of a client must arrive
 * together. The connection is kept by reference and must outlive the StatementEntries object,
 * which gives its entries only once.
 */
#include "finance/statements/clientstatement.h"

#include "finance/receivablerows.h"
#include "finance/statements/reportfilters.h"
#include "platform/db/connection.h"
#include "platform/db/cursor.h"
#include "platform/textprint/textreport.h"
#include "platform/textprint/textstyle.h"

#include <utility>

using namespace Qt::StringLiterals;

namespace {

constexpr int Width = 156;
constexpr int FirstBodyLine = 6;
constexpr int LastBodyLine = 63;

// The name goes straight into the SQL text, so it comes from this fixed set and not from input.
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

StatementEntries::StatementEntries(Connection& db, const StatementFilter& filter) : db_(db), filter_(filter) {
    // Each client's entries through the client index: "+ 0" keeps the dates
    // and the company from choosing another index.
    QString where = u"r.cli_codigo = :cli and r.ctr_lcto is not null and r.%1 + 0 between :data1 and :data2"_s.arg(
        dateColumn(filter.dateField));
    // These values are the same for every client; readEntries adds :cli to a copy. Each optional
    // condition below adds its text and its parameter together.
    entryParams_ = {{u"data1"_s, dayValue(filter.from)}, {u"data2"_s, dayValue(filter.to)}};
    if (filter.billedOnly) where += u" and (char_length(r.ctr_banco) > 0 or char_length(r.ctr_nossonum) > 0)"_s;
    // An entry nobody paid on yet may have no credit at all: still open.
    if (filter.omitPaid) where += u" and (coalesce(r.ctr_debito, 0) - coalesce(r.ctr_credito, 0)) <> 0"_s;
    // The condition on f.fpg_credito also drops entries without a matching order or payment form,
    // since the left joins give null there. A null ctr_titular fails its comparison in the same
    // way.
    if (filter.advanceCredits)
        where += u" and r.ctr_data = r.ctr_pgto and f.fpg_credito = 'N' and r.ctr_titular <> 'ENTRADA'"_s;
    if (filter.company) {
        where += u" and r.emp_codigo + 0 = :emp"_s;
        entryParams_.insert(u"emp"_s, *filter.company);
    }
    // The payment form is the order's, so an entry without an order drops out under this filter.
    if (filter.paymentForm) {
        where += u" and o.orc_formapg = :fpg"_s;
        entryParams_.insert(u"fpg"_s, *filter.paymentForm);
    }
    const QString byDate = filter.order == StatementOrder::Due ? u"r.ctr_vencto"_s : u"r.ctr_data"_s;
    // readEntries takes the columns by position, so their order must match it. It does not read
    // emp_codigo and ctr_lcto, but they keep distinct from merging two entries with equal dates
    // and amounts.
    entriesSql_ =
        u"select distinct r.ctr_vencto, r.ctr_data, r.ctr_pgto, r.ctr_banco, r.his_codigo, r.ctr_debito, "
        "r.ctr_credito, r.ctr_nossonum, r.emp_codigo, r.ctr_lcto from receber r "
        "left join orcamento o on o.emp_codigo = r.emp_codigo and o.orc_numero = r.orc_numero "
        "left join formapg f on f.fpg_codigo = o.orc_formapg where %1 "
        "order by %2, r.his_codigo, r.ctr_lcto"_s.arg(where, byDate);

    // A condition that always holds lets each filter append its own " and".
    QString clientWhere = u"1 = 1"_s;
    Params clientParams;
    if (filter.client) {
        clientWhere += u" and c.cli_codigo = :cli"_s;
        clientParams.insert(u"cli"_s, *filter.client);
    }
    if (filter.city) {
        clientWhere += u" and c.cid_codigo = :cid"_s;
        clientParams.insert(u"cid"_s, *filter.city);
    }
    clients_ = db.openCursor(
        u"select c.cli_codigo, c.cli_nome, c.cid_codigo from cliente c where %1 order by c.cli_nome"_s.arg(clientWhere),
        clientParams);
}

// Defined here, where Cursor is a complete type; the header only declares it, and unique_ptr needs
// the full type to delete it.
StatementEntries::~StatementEntries() = default;

std::optional<StatementEntries::Client> StatementEntries::nextRegisteredClient() {
    // Gives one client at a time from batches of up to 200 rows, and nothing once the cursor is at
    // its end.
    auto read = [this]() -> std::optional<Client> {
        if (atClient_ == clientRows_.size()) {
            clientRows_.clear();
            atClient_ = 0;
            if (!clients_->atEnd()) clients_->fetch(200, clientRows_);
            if (clientRows_.isEmpty()) return std::nullopt;
        }
        const QVariantList& row = clientRows_[atClient_++];
        return Client{row[0].toInt(), row[1].toString(), row[2].toInt()};
    };
    // Clients of one name in code order.
    if (sameName_.empty()) {
        // The cursor orders by name only, so a whole run of equal names is gathered before any is
        // given out. The run ends at the first different name, which waits in followingClient_ to
        // start the next one. With Ana 9, Ana 4, Bia 2 from the cursor, the clients come out as 4,
        // 9, 2.
        std::optional<Client> first = followingClient_ ? std::exchange(followingClient_, std::nullopt) : read();
        if (!first) return std::nullopt;
        sameName_.push_back(*first);
        while ((followingClient_ = read()) && followingClient_->name == first->name)
            sameName_.push_back(*followingClient_);
        std::stable_sort(sameName_.begin(), sameName_.end(),
                         [](const Client& a, const Client& b) { return a.code < b.code; });
    }
    Client client = std::move(sameName_.front());
    sameName_.pop_front();
    return client;
}

std::optional<StatementEntries::Client> StatementEntries::nextClient() {
    if (std::optional<Client> client = nextRegisteredClient()) return client;
    // Then the codes of entries whose client is not in the register, which
    // belong to no city.
    if (!missingClients_) {
        // An unset list means the query has not run yet, an empty one that no codes are left, so
        // the query runs once at most.
        missingClients_.emplace();
        if (!filter_.city) {
            Params params;
            QString ofClient;
            if (filter_.client) {
                ofClient = u" and r.cli_codigo = :cli"_s;
                params.insert(u"cli"_s, *filter_.client);
            }
            const ResultSet codes = db_.query(
                u"select distinct r.cli_codigo from receber r where not exists (select 1 from cliente c "
                "where c.cli_codigo = r.cli_codigo)%1 order by r.cli_codigo"_s.arg(ofClient),
                params);
            for (const QVariantList& row : codes.rows) missingClients_->append(row[0].toInt());
        }
    }
    if (missingClients_->isEmpty()) return std::nullopt;
    return Client{missingClients_->takeFirst(), {}, 0};
}

// next() calls this only with the queue empty, so entries still missing after the query mean that
// this client has none in the period.
void StatementEntries::readEntries(const Client& client) {
    Params params = entryParams_;
    params.insert(u"cli"_s, client.code);
    const ResultSet rows = db_.query(entriesSql_, params);
    for (const QVariantList& row : rows.rows)
        entries_.push_back(StatementEntry{client.code, client.name, client.city, row[0].toDate(), row[1].toDate(),
                                          row[2].toDate(), row[3].toString(), row[4].toInt(), amountOf(row[5]),
                                          amountOf(row[6]), row[7].toString()});
    if (!entries_.empty()) return;
    // A client who owes from before the period and has nothing in it.
    const Currency owed =
        amountOf(db_.value(u"select sum(coalesce(r.ctr_debito, 0) - coalesce(r.ctr_credito, 0)) from receber r "
                        "where r.cli_codigo = :cli and r.ctr_vencto < :data and (r.ctr_financeira is null or "
                        "r.ctr_financeira = 999999)"_s,
                        {{u"cli"_s, client.code}, {u"data"_s, dayValue(filter_.from)}}));
    // The old debt is judged by due date whatever the chosen order, and without the company or
    // payment form filters. A zero or credit balance gives no placeholder.
    if (owed <= Currency()) return;
    StatementEntry placeholder;
    placeholder.client = client.code;
    placeholder.name = client.name;
    placeholder.city = client.city;
    placeholder.order = 1;
    placeholder.carriedOnly = true;
    entries_.push_back(placeholder);
}

std::optional<StatementEntry> StatementEntries::next() {
    // A client with neither entries nor an old debt leaves the queue empty, so the search goes on
    // to the next one.
    while (entries_.empty()) {
        const std::optional<Client> client = nextClient();
        if (!client) return std::nullopt;
        readEntries(*client);
    }
    StatementEntry entry = std::move(entries_.front());
    entries_.pop_front();
    return entry;
}

// The first day itself is excluded, as its entries belong to the period and are added to the
// running balance there.
Currency carriedBalance(Connection& db, int client, QDate from, StatementOrder order) {
    return amountOf(db.value(
        u"select sum(coalesce(ctr_debito, 0) - coalesce(ctr_credito, 0)) as saldo from receber "
        "where cli_codigo = :cli and %1 < :dat1"_s.arg(order == StatementOrder::Due ? u"ctr_vencto"_s : u"ctr_data"_s),
        {{u"cli"_s, client}, {u"dat1"_s, dayValue(from)}}));
}

void printClientStatement(TextReport& report, Connection& db, StatementEntries& entries, const StatementFilter& filter,
                          const StatementHeading& heading, int& page) {
    // Without balances, columns 98 and 134 lose both their titles and their figures.
    const bool balances = !filter.advanceCredits;
    int line = FirstBodyLine;
    bool started = false;
    auto pageHeader = [&] {
        // The first heading of a call goes on the page the report is already on; only later ones
        // start a new page.
        if (std::exchange(started, true)) report.newPage();
        ++page;
        report.print(1, 1, heading.company);
        report.print(1, 137, heading.printedAt.toString(u"dd/MM/yyyy hh:mm:ss"_s));
        report.print(2, 1, u"Extrato de "_s + shownDate(filter.from) + u" a "_s + shownDate(filter.to));
        report.print(2, 146, u"Página:"_s + QString::number(page).rightJustified(3, u'0'));
        report.rule(3, 1, Width);
        const QList<std::pair<int, QString>> titles{
            {1, u"Vencimento"_s},   {13, u"  Compra  "_s},  {25, u"Cliente"_s},    {34, u"Nome"_s},
            {72, u"Pagamento"_s},   {84, u"Nota"_s},        {91, u"Pedido"_s},     {98, u" Saldo Ant"_s},
            {112, u"    Débito"_s}, {123, u"   Crédito"_s}, {134, u"    Saldo"_s}, {145, u"Título"_s}};
        for (const auto& [column, title] : titles)
            if (balances || (column != 98 && column != 134)) report.print(4, column, title);
        report.rule(5, 1, Width);
        line = FirstBodyLine;
    };
    auto clientName = [&](const StatementEntry& entry) {
        report.print(line, 25, QString::number(entry.client).rightJustified(6, u'0'));
        // 37 characters from column 34 end at column 70, short of the payment date at 72.
        report.print(line, 34, entry.name.left(37));
    };
    // Balance by entry date, up to and including the client's last entry date not after :data.
    const QString endSql =
        u"select first 1 (select sum(coalesce(a.ctr_debito, 0) - coalesce(a.ctr_credito, 0)) from receber a "
        "where a.cli_codigo = r.cli_codigo and a.ctr_data <= r.ctr_data) as saldo from receber r "
        "where r.cli_codigo = :cli and r.ctr_data <= :data group by r.cli_codigo, r.ctr_data order by r.ctr_data desc"_s;

    // Printed before any entry is read, so an empty statement still has its heading.
    pageHeader();
    int current = -1;
    bool skipped = false;
    Currency running;
    bool printedAny = false;
    while (const std::optional<StatementEntry> next = entries.next()) {
        const StatementEntry& entry = *next;
        if (entry.client != current) {
            current = entry.client;
            // A client whose balance at the end rounds to nothing is left out.
            skipped =
                filter.omitPaid &&
                amountOf(db.value(endSql, {{u"cli"_s, current}, {u"data"_s, dayValue(filter.to)}})).rounded(0) <= Currency();
            // A balance of 0.40 rounds to 0 and leaves the client out, as does a credit balance.
            // The flag stays set until the code changes, so the client's other entries are read
            // and dropped.
            if (skipped) continue;
            if (line != FirstBodyLine) {
                report.rule(line, 1, Width);
                line += 2;
            }
            if (line > LastBodyLine) pageHeader();
            running = carriedBalance(db, current, filter.from, filter.order);
            clientName(entry);
            // The line does not advance here: the name and carried balance share it with the
            // client's first entry.
            if (balances) report.printNumber(line, 98, u"###,##0.00"_s, running, TextStyle::Bold);
            printedAny = true;
        }
        if (skipped) continue;
        // A placeholder has no figures of its own; the name and carried balance just printed are
        // its whole block.
        if (entry.carriedOnly) {
            ++line;
            continue;
        }
        // A block that runs over the page repeats the client's name, but not the carried balance.
        if (line > LastBodyLine) {
            pageHeader();
            clientName(entry);
        }
        report.print(line, 1, shownDate(entry.due));
        report.print(line, 13, shownDate(entry.entryDate));
        report.print(line, 72, shownDate(entry.paid));
        report.print(line, 84, entry.invoice.left(6));
        report.print(line, 91, QString::number(entry.order).rightJustified(6, u'0'));
        report.printNumber(line, 112, u"###,##0.00"_s, entry.debit);
        report.printNumber(line, 123, u"###,##0.00"_s, entry.credit);
        // A carried 100.00 with a debit of 50.00 and a credit of 20.00 becomes 130.00. The sum
        // spans page breaks and starts afresh with each client.
        running += entry.debit - entry.credit;
        if (balances) report.printNumber(line, 134, u"##,##0.00"_s, running);
        // 12 characters from column 145 end exactly at column 156, the page width.
        report.print(line, 145, entry.bankNumber.left(12));
        ++line;
    }
    if (printedAny) report.rule(line, 1, Width);
}
