/*
 * Builds the text lines of the account statements for a receipt printer, one block after another
 * for the chosen clients. A block has a heading, the balance carried into the period, the client's
 * entries and the closing figures. withProducts selects the layout of the whole roll: one line for
 * each entry, or the products of each document, read from the database as the lines are built.
 * Entries print in the order they are given, and the running balance follows that order.
 */
#include "finance/statements/statementroll.h"

#include "platform/text/numberformat.h"

using namespace Qt::StringLiterals;

namespace {

constexpr int NarrowWidth = 40;
constexpr int CondensedWidth = 43;

// Centred in the 40 columns; a longer text prints as an empty line.
QString centred(const QString& text) {
    if (text.size() > NarrowWidth) return {};
    const QString margin(NarrowWidth / 2 - text.size() / 2, u' ');
    return margin + text + margin;
}

// Pads on the left only; a figure wider than `width` keeps all its characters.
QString amount(QStringView mask, Currency value, int width) { return formatFloat(mask, value).rightJustified(width); }

QString dayMonth(QDate date) { return date.isValid() ? date.toString(u"dd/MM"_s) : QString(); }

QStringList heading(const RollCompany& company, const CompleteFilter& filter, const StatementClient& client) {
    // The two names are cut to 40 characters first, because centred would turn a longer one into
    // an empty line.
    return {centred(company.tradeName.trimmed().left(NarrowWidth)),
            centred(company.telephone),
            centred(u"Extrato de "_s + filter.from.toString(u"dd/MM/yyyy"_s) + u" a "_s +
                    filter.to.toString(u"dd/MM/yyyy"_s)),
            QString(),
            centred(u"Cliente:"_s + QString::number(client.code).rightJustified(6, u'0')),
            centred(client.name.left(NarrowWidth)),
            QString()};
}

}  // namespace

QStringList statementRoll(Connection& db, const QList<CompleteEntry>& entries, const QList<StatementClient>& clients,
                          const CompleteFilter& filter, const RollCompany& company, bool withProducts) {
    QStringList lines;
    if (withProducts) lines << QString(QChar(15));
    for (const StatementClient& client : clients) {
        if (!client.chosen) continue;
        lines << heading(company, filter, client);
        const Currency carried = carriedBalance(db, client.code, filter.from, filter.order);
        // carried stays unchanged for the closing lines while running moves. A carried 20 with
        // debits of 100 and credits of 30 closes at 90.
        Currency running = carried, debits, credits;
        if (withProducts) {
            lines << u"Dia  Valor Produto       Quantidade   Total"_s << QString(CondensedWidth, u'-')
                  << amount(u"##,##0.00", carried, 10) + u" <--- Saldo anterior"_s;
        } else {
            lines << u"Vencto  Pagto    Debito Credito    Saldo"_s << QString(NarrowWidth, u'-')
                  << amount(u"#####0.00", carried, NarrowWidth);
        }
        for (const CompleteEntry& entry : entries) {
            if (entry.client != client.code) continue;
            running += entry.debit - entry.credit;
            debits += entry.debit;
            credits += entry.credit;
            // The columns add up to the 40 of the paper: dates of 7 and 7, debit 7, credit 7 and
            // balance 7, with 5 spaces between them.
            if (!withProducts) {
                lines << dayMonth(entry.due).rightJustified(7) + u' ' + dayMonth(entry.paid).rightJustified(7) + u' ' +
                             amount(u"###0.00", entry.debit, 7) + u' ' + amount(u"###0.00", entry.credit, 7) + u"  "_s +
                             amount(u"###0.00", running, 7);
                continue;
            }
            // Two blanks stand in for a missing day and keep the amounts in their column.
            const QString day = entry.entryDate.isValid() ? entry.entryDate.toString(u"dd"_s) : u"  "_s;
            const QList<StatementItem> items = documentItems(db, entry.company, entry.document);
            QString first = day + u' ' + amount(u"###0.00", entry.debit, 7);
            // The first product shares the line with the day and the debit; the others are
            // indented by the same 11 columns (2 + 1 + 7 + 1). The product part takes 32 more (15
            // + 1 + 8 + 1 + 7), which makes 43.
            for (int i = 0; i < items.size(); ++i) {
                const QString item = items[i].product.left(15).leftJustified(15) + u' ' +
                                     amount(u"###0.000", items[i].quantity, 8) + u' ' +
                                     amount(u"###0.00", items[i].total, 7);
                lines << (i == 0 ? first + u' ' + item : QString(11, u' ') + item);
            }
            // A document without products still shows its day and debit.
            if (items.isEmpty()) lines << first;
            // A payment gets its own line, with the amount under the debits; the "(-)" marks it as
            // subtracted.
            if (entry.credit > Currency())
                lines << day + u' ' + amount(u"###0.00", entry.credit, 7) + u" (-) *** Pagamento ***"_s;
        }
        if (withProducts) {
            lines << QString() << amount(u"##,##0.00", running, 10) + u" <--- Total a pagar"_s << QString()
                  << QString(CondensedWidth, u'-') << QString();
        } else {
            lines << QString() << u"Saldo Anterior     :"_s + amount(u"##,##0.00", carried, 10)
                  << u"Total das Compras  :"_s + amount(u"##,##0.00", debits, 10)
                  << u"Total de Pagamentos:"_s + amount(u"##,##0.00", credits, 10)
                  << u"Total a Pagar      :"_s + amount(u"##,##0.00", running, 10) + u" <---"_s << QString()
                  << QString(NarrowWidth, u'-') << QString();
        }
    }
    for (int i = 0; i < 7; ++i) lines << QString();
    // Pairs with the character 15 put before the first client: one pair encloses the whole roll,
    // blank lines included.
    if (withProducts) lines << QString(QChar(18));
    return lines;
}
