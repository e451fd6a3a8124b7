/*
 * Lays out the printed summary of an inquiry already made: one landscape line per client, then the
 * sum of the balances. The rows arrive filtered and ordered, and only the notes are read from the
 * database here.
 */
#include "finance/inquiry/inquirysummary.h"

#include "finance/listingreport.h"
#include "platform/db/connection.h"
#include "platform/report/pagemodel.h"
#include "platform/text/numberformat.h"

using namespace Qt::StringLiterals;

PageModel inquirySummaryPages(Connection& db, const QList<InquiryRow>& rows, const InquirySummaryHeading& heading) {
    // By due date the title is fixed and the end date gets its own heading line; otherwise the
    // period and billing kind are in the title itself.
    const QString title = heading.byDueDate ? u"Relação de Contas a Receber - Resumo"_s
                                            : u"Faturamento de "_s + heading.from + u" a "_s + heading.to + u" - "_s +
                                                  heading.billingTitle;
    QStringList header{heading.company, title};
    if (heading.byDueDate) header << u"Até o dia: "_s + heading.to;
    header << heading.printedAt.toString(u"dd/MM/yyyy hh:mm:ss"_s);
    ListingReport report(title, header,
                         {{u"Cliente"_s, 18},
                          {u"Nome"_s, 80},
                          {u"Saldo"_s, 26, true},
                          {u"Telefone"_s, 30},
                          {u"Obsv"_s, 80},
                          {u"Pagamento"_s, 22}},
                         QPageLayout::Landscape);
    Currency total;
    for (const InquiryRow& row : rows) {
        if (row.balance.isZero()) continue;
        // One query per printed client; null notes become an empty cell.
        const QString notes =
            db.value(u"select cli_obsv from cliente where cli_codigo = :cli"_s, {{u"cli"_s, row.code}}).toString();
        report.row({QString::number(row.code), row.name, formatFloat(u"###,##0.00", row.balance), row.telephone, notes,
                    row.lastPayment.isValid() ? row.lastPayment.toString(u"dd/MM/yyyy"_s) : QString()});
        // Summed after the zero test, from the same balances that are printed.
        total += row.balance;
    }
    // The empty first cell puts the label under "Nome" and the sum under "Saldo".
    report.total({{}, u"Total a Receber"_s, formatFloat(u"##,###,##0.00", total)});
    return report.pages();
}
