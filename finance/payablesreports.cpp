/*
 * Queries supplier payables and lays them out as pages, with reading and layout kept in separate
 * functions that meet in lists of lines or totals. The statement and the listing share one column
 * list and one row reader, while the category report has a grouped query of its own. The
 * classification picks the date a period applies to, the title and, in the layouts, whether
 * settled amounts are left out. Query and layout should therefore be given the same
 * classification.
 */
#include "finance/payablesreports.h"

#include "finance/listingreport.h"
#include "platform/db/connection.h"
#include "platform/db/valueconversion.h"
#include "platform/report/pagemodel.h"
#include "platform/text/numberformat.h"

using namespace Qt::StringLiterals;
using valueconversion::toCurrency;

namespace {

// linesOf reads these columns by position, from 0 for the due date to 11 for the balance, so a
// change of order here must be made there too. The query that follows must define the aliases p, f
// and e.
const QString columnsSql =
    u"select p.ctp_vencto, p.ctp_data, p.ctp_dtpg, p.ctp_cheque, p.ctp_banco, p.ctp_nota, f.for_nome, "
    "e.emp_descricao, p.ctp_obsv, p.ctp_debito, p.ctp_credito, p.ctp_saldo "_s;

// A null type compared with 'C' is neither true nor false, so without the second test entries with
// no type, or no supplier row under a left join, would drop out. The brackets keep the "or" from
// reaching the other conditions.
const QString notCurrentAccount = u" and (f.for_tipo <> 'C' or f.for_tipo is null)"_s;

// An entry is paid by its amount: a payment date left on one with nothing
// paid is no payment.
const QString paid = u"p.ctp_credito > 0"_s;

QList<PayableLine> linesOf(const ResultSet& result) {
    QList<PayableLine> lines;
    for (const QVariantList& r : result.rows) {
        // The amount is read ahead of the date because it decides whether the date is shown: a
        // credit of 0 with a payment date left on it gives an empty date, which prints as a blank.
        const Currency credito = toCurrency(r.at(10));
        lines.append({r.at(0).toDate(), r.at(1).toDate(), credito > Currency() ? r.at(2).toDate() : QDate(),
                      r.at(3).toString(), r.at(4).toString(), r.at(5).toString(), r.at(6).toString(),
                      r.at(7).toString(), r.at(8).toString(), toCurrency(r.at(9)), credito, toCurrency(r.at(11))});
    }
    return lines;
}

QString date(const QDate& value) { return value.toString(u"dd/MM/yyyy"_s); }

QString title(Classification classification) {
    switch (classification) {
    case Classification::APagar:
        return u"Relação de Contas a Pagar"_s;
    case Classification::Pagos:
        return u"Relação de Contas Pagas"_s;
    case Classification::Lancamentos:
        break;
    }
    return u"Lançamentos em Contas a Pagar"_s;
}

QStringList listingHeader(const ListingHeading& heading) {
    return {heading.company, title(heading.classification),
            u"Período: "_s + date(heading.from) + u" A "_s + date(heading.to)};
}

// The optional filters of the listings, with their parameters.
QString filters(const ListingInput& input, Params& params) {
    // The text begins with " and", so the caller must already have written a condition after its
    // "where". Each parameter is added together with the condition that names it, which keeps the
    // two in step.
    QString sql = notCurrentAccount;
    if (input.supplier) {
        sql += u" and p.for_codigo = :forn"_s;
        params.insert(u"forn"_s, *input.supplier);
    }
    if (input.company) {
        sql += u" and p.emp_codigo = :emp"_s;
        params.insert(u"emp"_s, *input.company);
    }
    return sql;
}

}  // namespace

QList<PayableLine> supplierStatement(Connection& db, const StatementInput& input) {
    Params params{{u"forn"_s, input.supplier}, {u"dat1"_s, input.from}, {u"dat2"_s, input.to}};
    // Inner joins leave out entries whose supplier or company row does not exist. The shared
    // filters are not used, so a current-account supplier can have a statement too.
    QString sql = columnsSql +
                  u"from pagar p join fornecedor f on f.for_codigo = p.for_codigo "
                  "join empresa e on e.emp_empresa = p.emp_codigo "
                  "where p.for_codigo = :forn and p.ctp_vencto between :dat1 and :dat2"_s;
    if (input.company) {
        sql += u" and p.emp_codigo = :emp"_s;
        params.insert(u"emp"_s, *input.company);
    }
    return linesOf(db.query(sql + u" order by p.ctp_vencto, p.ctp_lcto"_s, params));
}

PageModel statementPages(const QList<PayableLine>& lines, const SupplierStatementHeading& heading) {
    // The stored balance is shown when no company was chosen; with one chosen, its column has no
    // title and blank cells, and a total row is printed instead. The column stays in place because
    // the period's result stands in it on that row.
    const bool balance = !heading.companyChosen;
    // The columns and their gaps take the page's printable width, no more.
    const QList<ListingColumn> columns{{u"Vencto"_s, 16},
                                       {u"Docum."_s, 16},
                                       {u"Emissão"_s, 16},
                                       {u"Nota Fiscal"_s, 18},
                                       {u"Débito"_s, 18, true},
                                       {u"Crédito"_s, 18, true},
                                       {balance ? u"Saldo"_s : QString(), 18, true},
                                       {u"Observações"_s, 32},
                                       {u"Subcategoria"_s, 22}};
    ListingReport report(u"Extrato de Fornecedores"_s,
                         {u"Extrato de Fornecedores"_s, heading.company, heading.phone, heading.supplier}, columns);
    auto money = [](Currency value) { return formatFloat(u"###,##0.00", value); };
    Currency debits, credits, period;
    for (const PayableLine& line : lines) {
        report.row({date(line.vencto), line.cheque, date(line.data), line.nota, money(line.debito), money(line.credito),
                    balance ? money(line.saldo) : QString(), line.remarks});
        debits += line.debito;
        credits += line.credito;
        // Credit less debit, the opposite sign to the listing's balance: a debit of 100 with 40
        // paid counts as -60.
        period += line.credito - line.debito;
    }
    if (heading.companyChosen)
        report.total({u"Total do período"_s, {}, {}, {}, money(debits), money(credits), money(period)});
    return report.pages();
}

QList<PayableLine> payablesListing(Connection& db, const ListingInput& input) {
    Params params{{u"dat1"_s, input.from}, {u"dat2"_s, input.to}};
    QString sql = columnsSql +
                  u"from pagar p left join empresa e on p.emp_codigo = e.emp_empresa "
                  "left join categoria c on p.ctp_conta = c.codigo "
                  "left join fornecedor f on p.for_codigo = f.for_codigo where "_s;
    // Each case supplies the first condition after "where" and picks the date the period applies
    // to: due date, payment date or entry date. A new classification without a case here would
    // leave the "and" of the filters with nothing before it.
    switch (input.classification) {
    case Classification::APagar:
        sql += u"p.ctp_vencto between :dat1 and :dat2 and p.ctp_saldo <> 0"_s;
        break;
    case Classification::Pagos:
        sql += u"p.ctp_dtpg between :dat1 and :dat2 and "_s + paid;
        break;
    case Classification::Lancamentos:
        sql += u"p.ctp_data between :dat1 and :dat2 and f.for_codigo is not null"_s;
        break;
    }
    sql += filters(input, params);
    // Lançamentos lists the entries of companies that no longer exist; the others do not.
    if (!input.company && input.classification != Classification::Lancamentos)
        sql += u" and e.emp_empresa is not null"_s;
    sql += input.classification == Classification::Lancamentos ? u" order by p.ctp_data, p.for_codigo"_s
                                                               : u" order by p.ctp_vencto, p.for_codigo"_s;
    return linesOf(db.query(sql, params));
}

QList<SupplierTotal> payablesByCategory(Connection& db, const ListingInput& input) {
    Params params{{u"dat1"_s, input.from}, {u"dat2"_s, input.to}};
    // "A Pagar" sums what is owed on the entries due in the period; the
    // others what was paid in it.
    const QString period = input.classification == Classification::APagar
                               ? u"p.ctp_vencto between :dat1 and :dat2 and "
                                 "coalesce(p.ctp_credito, 0) < p.ctp_debito"_s
                               : u"p.ctp_dtpg between :dat1 and :dat2 and "_s + paid;
    // Grouping by the supplier's code as well as the name keeps two suppliers of the same name
    // apart. A supplier has one row for each category it has entries in. A null credit counts as
    // 0, so an entry never paid adds its whole debit and nothing to the paid sum.
    const QString sql =
        u"select c.descricao, f.for_nome, sum(coalesce(p.ctp_credito, 0)), sum(p.ctp_debito) from pagar p "
        "left join fornecedor f on f.for_codigo = p.for_codigo left join categoria c on p.ctp_conta = c.codigo "
        "where "_s +
        period + filters(input, params) +
        u" group by c.descricao, f.for_nome, p.for_codigo order by c.descricao, f.for_nome"_s;
    QList<SupplierTotal> totals;
    for (const QVariantList& r : db.query(sql, params).rows)
        totals.append({r.at(0).toString(), r.at(1).toString(), toCurrency(r.at(2)), toCurrency(r.at(3))});
    return totals;
}

PageModel listingPages(const QList<PayableLine>& lines, const ListingHeading& heading) {
    // "Empresa" wide enough for a shop's name whole, as it is typed.
    const QList<ListingColumn> columns{{u"Vencto"_s, 17},           {u"Documento"_s, 18},   {u"Origem"_s, 15},
                                       {u"Pagamento"_s, 17},        {u"Favorecido"_s, 45},  {u"Valor "_s, 18, true},
                                       {u"Valor Pago"_s, 18, true}, {u"Saldo"_s, 18, true}, {u"Empresa"_s, 56},
                                       {u"Observação"_s, 33}};
    ListingReport report(u"Contas a Pagar"_s, listingHeader(heading), columns, QPageLayout::Landscape);
    auto money = [](Currency value) { return formatFloat(u"######0.00", value); };
    const bool open = heading.classification == Classification::APagar;
    // Each total is the sum of the column it stands under.
    Currency values, paid, balances;
    for (const PayableLine& line : lines) {
        // Worked out from the two amounts shown on the row, not taken from the stored balance: a
        // debit of 100 with 40 paid shows 60.
        const Currency balance = line.debito - line.credito;
        // Skipped before the sums are updated, so the totals cover just the rows that are printed.
        if (open && balance == Currency(0)) continue;
        values += line.debito;
        balances += balance;
        paid += line.credito;
        report.row({date(line.vencto), line.cheque, line.banco, date(line.dtpg), line.supplier, money(line.debito),
                    money(line.credito), money(balance), line.company, line.remarks});
    }
    report.total({u"Total do Período"_s, {}, {}, {}, {}, money(values), money(paid), money(balances)});
    return report.pages();
}

PageModel categoryPages(const QList<SupplierTotal>& totals, const ListingHeading& heading) {
    // "A Pagar" lists what is still owed to each supplier; the others what was paid.
    const bool open = heading.classification == Classification::APagar;
    ListingReport report(u"Contas a Pagar"_s, listingHeader(heading),
                         {{u"Favorecido"_s, 110}, {open ? u"A Pagar"_s : u"Valor Pago"_s, 40, true}});
    Currency period;
    bool shaded = true;
    for (const SupplierTotal& total : totals) {
        // With a debit of 500 and a credit of 200, "A Pagar" shows 300 and the other
        // classifications show 200.
        const Currency amount = open ? total.debito - total.credito : total.credito;
        if (open && amount.isZero()) continue;
        period += amount;  // the sum of the column it stands under
        const QStringList cells{total.supplier, formatFloat(u"###,##0.00", amount)};
        if (shaded) report.shadedRow(cells);
        else report.row(cells);
        // Reached for printed rows alone, so a supplier skipped for owing nothing does not upset
        // the alternate shading.
        shaded = !shaded;
    }
    report.total({u"Total do Período"_s, formatFloat(u"#,###,##0.00", period)});
    return report.pages();
}
