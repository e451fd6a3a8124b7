#pragma once
// How the receipt printer texts of the counters write their values: aligned
// fields, the document's numbers, amounts and dates, the notes, the totals
// block and the closing lines. Shared by the counters' receipts and the
// pharmacy's.

#include "platform/text/currency.h"

#include <QDate>
#include <QString>
#include <QStringList>

struct OrderPrintData;

// "%Ns" and "%-Ns": aligned in `width`, a longer text is not cut.
QString alignRight(int width, const QString& text);
QString alignLeft(int width, const QString& text);
// The words of `text` in lines of at most `width` characters; a word longer
// than that is cut where its line ends.
QStringList wrapWords(const QString& text, int width);
// A number in `count` digits with leading zeros ("000000").
QString zeroPadded(int count, int value);
// An amount of the totals and payment lines: "##,##0.00" in 12 characters.
QString receiptAmount(Currency value);
// An item's quantity ("###0.000", 7), unit price ("###0.00", 7) and total ("###0.00", 8).
QString itemQuantity(Currency value);
QString itemUnitPrice(Currency value);
QString itemTotal(Currency value);
// dd/MM/yyyy.
QString receiptShortDate(QDate date);
// The first column of an instalment: due dates of before 2010 are typing
// slips, and today's date stands for them.
QString receiptDueDate(QDate due, QDate today);
// The document's date as dd/MM/yy and the first five characters of ORC_HORA.
QString receiptDateText(const OrderPrintData& sale);
// The memo's lines: a closing line break adds no empty line.
QStringList memoLines(const QString& text);
// The sum of the items' totals.
Currency productsTotal(const OrderPrintData& sale);

// A totals line: `indent` blanks and the label in `labelWidth` characters.
struct TotalsLabels {
    int indent = 9;
    int labelWidth = 19;
};
// One line of the totals block: the label and its amount.
QString totalsLine(TotalsLabels labels, const QString& label, Currency value);
// "Total dos Produtos", then with a discount "Desconto" and "Total a pagar",
// with a surcharge (a negative discount, printed so) "Acrescimo" and "Total
// a pagar" in the `surcharge` labels.
void appendTotals(QStringList& out, Currency products, Currency desconto, TotalsLabels labels, TotalsLabels surcharge);
inline void appendTotals(QStringList& out, Currency products, Currency desconto, TotalsLabels labels) {
    appendTotals(out, products, desconto, labels, labels);
}

// The line under an item that has a discount of its own: "Desconto" and the
// amount under the item totals of a receipt `width` characters wide; none
// without a discount.
void appendItemDiscount(QStringList& out, int width, Currency discount);
// "Recebido" (what was handed over for the payments) and "Troco", when
// there is change.
void appendChange(QStringList& out, const OrderPrintData& sale, TotalsLabels labels);

// Eight blank lines and a line ".".
void appendReceiptTrailer(QStringList& out);
