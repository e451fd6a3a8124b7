/*
 * Prints a selection of sales as text lines on a receipt roll. Rows come one per payment line, so
 * writeSalesRoll keeps the first of each run of equal order numbers. It then takes one of two
 * paths: documents with their items and a grand total, or one line a document with a subtotal when
 * the payment form changes. Receipts follow only on the second path. Both the skipping and the
 * subtotals depend on the order of the rows.
 */
#include "sales/reports/salesroll.h"

#include "app/centraliza.h"
#include "platform/text/numberformat.h"
#include "reportkit/receiptroll.h"
#include "sales/reports/resultrow.h"

#include <optional>

using namespace Qt::StringLiterals;

namespace {

const QString rule(ReceiptRoll::Width, u'-');

QString amount(QStringView mask, Currency value, int width) { return rightAligned(formatFloat(mask, value), width); }

void subtotalLine(ReceiptRoll& roll, Currency& subtotal) {
    roll.line(padded(u"Subtotal ......"_s, 15) + u' ' + amount(u"####,##0.00", subtotal, 11) +
              u" ********************"_s);
    // Cleared through the reference, so the next form starts from zero, and so do the receipts
    // after the last one.
    subtotal = {};
    roll.line(u" "_s);
}

}  // namespace

void writeSalesRoll(ReceiptRoll& roll, const SalesRollInput& in) {
    for (const QString& text :
         {in.company, in.now.toString(u"dd/MM/yyyy hh:mm:ss"_s),
          u"Vendas de "_s + in.from.toString(u"dd/MM/yyyy"_s) + u" a "_s + in.to.toString(u"dd/MM/yyyy"_s)})
        roll.line(Centraliza(text, ReceiptRoll::Width));
    if (in.orcamentos) roll.line(u"             ORCAMENTOS                 "_s);
    roll.line(rule);

    int previousOrder = 0;
    // Unset until the first document is printed, so no subtotal comes before it, whatever its form
    // code is.
    std::optional<int> previousForm;
    Currency running, subtotal;
    for (const ResultRow row : rowsOf(*in.documents)) {
        const int order = row.integer(u"ORC_PEDIDO"_s);
        if (order == previousOrder) continue;  // the document's other payment lines
        previousOrder = order;
        const Currency total = row.money(u"ONF_TOTAL"_s);
        const QString name = row.text(u"ORC_NOME"_s);
        if (in.listProducts) {
            roll.line(row.date(u"ORC_DATA"_s).toString(u"dd/MM/yyyy"_s) + u' ' + padded(name, 20) + u' ' +
                      amount(u"####0.00", total, 8));
            running += total;
            roll.line(u"                         Quant.    Total"_s);
            const ResultSet items = in.items(row.integer(u"EMP_CODIGO"_s), row.integer(u"ORC_NUMERO"_s));
            for (const ResultRow item : rowsOf(items))
                roll.line(padded(item.text(u"PRO_DESCRICAO"_s), 23) + u' ' +
                          amount(u"###0.00", item.money(u"ITE_QUANTIDADE"_s), 7) + u' ' +
                          amount(u"###0.00", item.money(u"ITE_TOTAL"_s), 8));
            roll.line(rule);
            roll.line(u" "_s);
            continue;
        }
        const int form = row.integer(u"ORC_FORMAPG"_s);
        // Subtotals close runs, not whole forms: documents with forms 1, 1, 2, 1 print three, the
        // last of them after the loop.
        if (previousForm && *previousForm != form) subtotalLine(roll, subtotal);
        previousForm = form;
        roll.line(padded(in.formName(form), 15) + u' ' + amount(u"####,##0.00", total, 11) + u' ' + name.left(20));
        subtotal += total;
    }
    if (in.listProducts) {
        roll.line(u"               Total ........."_s + amount(u"######0.00", running, 10));
        roll.line(QString());
    } else {
        // Closes the last run, which no change of form has closed. With no documents it prints a
        // zero subtotal.
        subtotalLine(roll, subtotal);
        if (in.receipts && !in.receipts->rows.isEmpty()) {
            for (const ResultRow receipt : rowsOf(*in.receipts)) {
                const Currency credit = receipt.money(u"CREDITO"_s);
                roll.line(u"Rec.            "_s + amount(u"####,##0.00", credit, 11) + u' ' +
                          padded(receipt.text(u"CLI_NOME"_s), 20));
                // The variable was emptied by the last subtotal, so from here it holds receipts
                // alone.
                subtotal += credit;
            }
            roll.line(u"Recebimentos.... "_s + amount(u"####,##0.00", subtotal, 10) + u" ********************"_s);
            roll.line(u" "_s);
        }
    }
    roll.feed(8);
}
