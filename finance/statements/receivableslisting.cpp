/*
 * Reads receivables through a database cursor and prints them as a paged listing or as totals by
 * payment form. ListingEntries turns the filter into one query, and its next() hands out a row at
 * a time to whichever print function is pulling. When the order is by due date alone, next() also
 * sorts the rows of each day by name; the other orders come from the database. Reading only goes
 * forward, so one ListingEntries serves one print.
 */
#include "finance/statements/receivableslisting.h"

#include "finance/receivablerows.h"
#include "finance/statements/reportfilters.h"
#include "platform/db/connection.h"
#include "platform/db/cursor.h"
#include "platform/textprint/textreport.h"
#include "platform/textprint/textstyle.h"

using namespace Qt::StringLiterals;

namespace {

constexpr int ListingWidth = 156;
constexpr int ListingFirstLine = 6;
constexpr int ListingLastLine = 63;
const QString ListingAmount = u"###,##0.00"_s;

// 42 becomes "000042"; a number of more than six digits is kept whole.
QString sixDigits(int number) { return QString::number(number).rightJustified(6, u'0'); }

// A column name cannot be a bound parameter, so it goes into the SQL text. It comes from this
// fixed set and not from typed text.
QString listingDateColumn(ListingDate field) {
    switch (field) {
    case ListingDate::Issue:
        return u"r.ctr_data"_s;
    case ListingDate::Payment:
        return u"r.ctr_pgto"_s;
    case ListingDate::Execution:
        return u"r.dtlct"_s;
    case ListingDate::Due:
        break;
    }
    return u"r.ctr_vencto"_s;
}

void listingPageHeader(TextReport& report, const ListingFilter& filter, const ListingHeading& heading, int page,
                       bool detailed) {
    report.print(1, 1, heading.company);
    report.print(1, 137, heading.printedAt.toString(u"dd/MM/yyyy hh:mm:ss"_s));
    report.print(2, 1,
                 (filter.received ? u"Contas Recebidas de "_s : u"Contas a Receber de "_s) + shownDate(filter.from) +
                     u" a "_s + shownDate(filter.to));
    if (!heading.paymentForm.isEmpty()) report.print(2, 45, u" - "_s + heading.paymentForm);
    report.print(2, 146, u"Página:"_s + QString::number(page).rightJustified(3, u'0'));
    report.rule(3, 1, ListingWidth);
    if (!detailed) return;
    // The amount titles are padded to ten characters, the width of the ListingAmount mask, so they
    // end over the figures at columns 131, 142 and 153. Moving a column means changing the same
    // number in the row and total printing below.
    const QList<std::pair<int, QString>> titles{{1, u"Vencimento"_s},   {13, u"  Compra  "_s},  {25, u"Cliente"_s},
                                                {34, u"Nome"_s},        {72, u"O.S."_s},        {80, u"Cidade"_s},
                                                {97, u"Pagamento"_s},   {109, u"Nota"_s},       {116, u"Pedido"_s},
                                                {122, u"    Débito"_s}, {133, u"   Crédito"_s}, {144, u"     Saldo"_s}};
    for (const auto& [column, title] : titles) report.print(4, column, title);
    report.rule(5, 1, ListingWidth);
}

// Sums for one client or for the whole listing. The balance is not kept but worked out when
// printed, so it always agrees with the two sums beside it.
struct Totals {
    Currency debit, credit;
    void add(const ListingEntry& entry) {
        debit += entry.debit;
        credit += entry.credit;
    }
    void print(TextReport& report, int line, int labelColumn, const QString& label) const {
        report.print(line, labelColumn, label);
        report.printNumber(line, 122, ListingAmount, debit);
        report.printNumber(line, 133, ListingAmount, credit);
        report.printNumber(line, 144, ListingAmount, debit - credit);
    }
};

}  // namespace

// Each optional filter adds its condition and its parameter together, so the query has no
// parameter without a value. The city is the exception: it stays out of the SQL and nextRead
// checks it row by row.
ListingEntries::ListingEntries(Connection& db, const ListingFilter& filter)
    : city_(filter.city), byDueDateOnly_(!filter.byClient && !filter.byPaymentDate) {
    // Received entries need a credit and a payment date; open ones need a balance other than zero
    // and no payment date, where a date before 1900 also counts as none. The "is null" tests are
    // needed because in SQL a null compared with <> is neither true nor false, and the row would
    // be lost.
    QString where = filter.received
                        ? u"(r.ctr_classe <> '03' or r.ctr_classe is null) and r.ctr_credito > 0 and r.ctr_pgto is not "
                          "null and (r.ctr_financeira is null or r.ctr_financeira = 999999)"_s
                        : u"r.ctr_saldo <> 0 and (r.ctr_pgto is null or r.ctr_pgto < '1900-01-01')"_s;
    where += u" and %1 between :data1 and :data2"_s.arg(listingDateColumn(filter.dateField));
    // "between" takes in both the first and the last date.
    Params params{{u"data1"_s, dayValue(filter.from)}, {u"data2"_s, dayValue(filter.to)}};
    // With formOfTheSale the form is looked for among those of the sale in orcapg, otherwise on
    // the receivable itself. "exists" keeps a receivable to one row even when several orcapg rows
    // match; a join would repeat it and inflate the totals.
    if (filter.paymentForm) {
        where += filter.formOfTheSale
                     ? u" and exists (select 1 from orcamento o join orcapg p on p.emp_codigo = o.emp_codigo and "
                       "p.orc_numero = o.orc_numero where o.orc_numero = r.orc_numero and p.fpg_codigo = :fpg)"_s
                     : u" and r.fpg_codigo = :fpg"_s;
        params.insert(u"fpg"_s, *filter.paymentForm);
    }
    if (filter.company) {
        where += u" and r.emp_codigo = :emp"_s;
        params.insert(u"emp"_s, *filter.company);
    }
    if (filter.client) {
        where += u" and r.cli_codigo = :cli"_s;
        params.insert(u"cli"_s, *filter.client);
    }
    // By due date the database walks its due-date index and the names of one
    // day are put in order here: no sort of every row before the first.
    const QString order = filter.byClient        ? u"c.cli_nome, r.ctr_vencto"_s
                          : filter.byPaymentDate ? u"r.ctr_pgto, c.cli_nome"_s
                                                 : u"r.ctr_vencto"_s;
    // nextRead takes these columns by position, 0 for cid_codigo up to 12 for fpg_codigo, so both
    // must change together. The left joins keep receivables that have no matching client or city.
    cursor_ = db.openCursor(
        u"select cid.cid_codigo, cid.cid_nome, c.cli_nome, r.ctr_vencto, r.ctr_data, r.ctr_pgto, r.cli_codigo, "
        "r.ord_numero, r.ctr_banco, r.his_codigo, r.ctr_debito, r.ctr_credito, r.fpg_codigo "
        "from receber r left join cliente c on c.cli_codigo = r.cli_codigo "
        "left join cidade cid on cid.cid_codigo = c.cid_codigo where %1 order by %2"_s.arg(where, order),
        params);
}

// Defined here because the header only declares Cursor, and unique_ptr needs the full type to
// delete it.
ListingEntries::~ListingEntries() = default;

// Rows are fetched 200 at a time. A batch still empty after the fetch means the end, and since
// atRow_ is then 0 a further call comes to the same answer.
std::optional<ListingEntry> ListingEntries::nextRead() {
    for (;;) {
        if (atRow_ == batch_.size()) {
            batch_.clear();
            atRow_ = 0;
            if (!cursor_->atEnd()) cursor_->fetch(200, batch_);
            if (batch_.isEmpty()) return std::nullopt;
        }
        const QVariantList& row = batch_[atRow_++];
        // A row without a city reads as code 0, so it drops out when a city with another code is
        // chosen.
        if (city_ && row[0].toInt() != *city_) continue;
        return ListingEntry{row[3].toDate(),   row[4].toDate(),   row[5].toDate(),   row[6].toInt(),
                            row[2].toString(), row[1].toString(), row[7].toInt(),    row[9].toInt(),
                            row[8].toString(), amountOf(row[10]), amountOf(row[11]), row[12]};
    }
}

// sorted_ holds the rest of one day in name order, and following_ the row read one too far, which
// opens the next day. With B and A due on the 10th and C on the 11th, the first call reads all
// three, keeps C in following_ and returns A; the second returns B and the third starts a new day
// with C.
std::optional<ListingEntry> ListingEntries::next() {
    if (!byDueDateOnly_) return nextRead();
    if (sorted_.empty()) {
        std::optional<ListingEntry> first = following_ ? std::exchange(following_, std::nullopt) : nextRead();
        if (!first) return std::nullopt;
        // Copied, not moved, because the loop below still compares with first->due.
        sorted_.push_back(*first);
        while ((following_ = nextRead()) && following_->due == first->due) sorted_.push_back(*following_);
        // Stable, so rows with the same name keep the order in which they were read. Names compare
        // by character code, without regard to language rules.
        std::stable_sort(sorted_.begin(), sorted_.end(),
                         [](const ListingEntry& a, const ListingEntry& b) { return a.name < b.name; });
    }
    ListingEntry entry = std::move(sorted_.front());
    sorted_.pop_front();
    return entry;
}

// The heading is printed before the first row is known, so an empty listing still gives a page
// with a zero "Total Geral". Broken down by client, the name is printed at the client's start and
// again at the top of a page; otherwise it is on every row.
void printReceivablesListing(TextReport& report, ListingEntries& entries, const ListingFilter& filter,
                             const ListingHeading& heading) {
    int page = 1;
    int line = ListingFirstLine;
    listingPageHeader(report, filter, heading, page, true);
    // Uses line by reference, so the name lands on the line of the row printed next. 35 characters
    // from column 34 end at 68, clear of the next column at 72.
    auto clientName = [&](const ListingEntry& entry) {
        report.print(line, 25, sixDigits(entry.client));
        report.print(line, 34, entry.name.left(35));
    };
    Totals client, overall;
    std::optional<ListingEntry> entry = entries.next();
    const bool any = entry.has_value();
    if (filter.byClient && any) clientName(*entry);
    // Starting from the first row's client keeps that row from closing a client that has no rows
    // yet.
    int current = any ? entry->client : 0;
    for (; entry; entry = entries.next()) {
        if (line > ListingLastLine) {
            report.newPage();
            listingPageHeader(report, filter, heading, ++page, true);
            line = ListingFirstLine;
            if (filter.byClient) clientName(*entry);
        }
        if (filter.byClient && entry->client != current) {
            if (line == ListingFirstLine) {
                ++line;
            } else {
                report.rule(line, 122, 153);
                ++line;
            }
            client.print(report, line, 104, u"Total do Cliente"_s);
            line += 2;
            clientName(*entry);
            client = {};
            current = entry->client;
        }
        report.print(line, 1, shownDate(entry->due));
        report.print(line, 13, shownDate(entry->issue));
        if (!filter.byClient) {
            report.print(line, 25, sixDigits(entry->client));
            report.print(line, 34, entry->name.left(35));
        }
        report.print(line, 72, sixDigits(entry->serviceOrder));
        report.print(line, 80, entry->cityName.left(15));
        report.print(line, 97, shownDate(entry->paid));
        report.print(line, 109, entry->invoice.left(6));
        report.print(line, 116, sixDigits(entry->order));
        report.printNumber(line, 122, ListingAmount, entry->debit);
        report.printNumber(line, 133, ListingAmount, entry->credit);
        report.printNumber(line, 144, ListingAmount, entry->debit - entry->credit);
        client.add(*entry);
        overall.add(*entry);
        ++line;
    }
    // No later row closes the last client, so its total is printed here.
    if (filter.byClient && any) {
        report.rule(line, 122, 153);
        client.print(report, ++line, 104, u"Total do Cliente"_s);
        line += 2;
    }
    report.rule(line, 1, ListingWidth);
    overall.print(report, line + 1, 109, u"Total Geral"_s);
}

void printPaymentFormSummary(TextReport& report, Connection& db, ListingEntries& entries, const ListingFilter& filter,
                             const ListingHeading& heading) {
    listingPageHeader(report, filter, heading, 1, false);
    // A list keeps the forms in the order they appear, where a map would sort them by code.
    // Credits of 10 for form 2, 5 for form 1 and 7 for form 2 give 17 for form 2, then 5 for form
    // 1.
    QList<std::pair<QVariant, Currency>> forms;
    while (const std::optional<ListingEntry> entry = entries.next()) {
        auto found = std::find_if(forms.begin(), forms.end(),
                                  [&entry](const auto& form) { return form.first == entry->paymentForm; });
        if (found == forms.end()) {
            forms.append({entry->paymentForm, Currency()});
            // The append may move the list's storage, so the iterator is taken again.
            found = forms.end() - 1;
        }
        found->second += entry->credit;
    }
    int line = ListingFirstLine;
    Currency total;
    for (const auto& [form, value] : forms) {
        // Read once for each form after the adding up, not once for each entry.
        const QString name =
            db.value(u"select fpg_descricao from formapg where fpg_codigo = :fpg"_s, {{u"fpg"_s, form}}).toString();
        report.print(line, 1, name);
        report.printNumber(line++, 32, u"###,###,##0.00"_s, value);
        total += value;
    }
    report.print(line, 1, u"T O T A L"_s, TextStyle::Bold);
    report.printNumber(line, 32, u"###,###,##0.00"_s, total, TextStyle::Bold);
}
