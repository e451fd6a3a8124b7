/*
 * Turns values into fixed-width text and appends the shared blocks of a receipt to a list of
 * lines. Amounts are formatted with a mask and then padded on the left, so that columns line up
 * when a layout joins the fields. Padding never cuts, so a layout has to shorten its own texts
 * first. The append functions only add to the end of the list, which makes the order of calls the
 * order on paper.
 */
#include "sales/counter/receiptformat.h"

#include "platform/text/numberformat.h"
#include "sales/counter/orderticket.h"

using namespace Qt::StringLiterals;

QString alignRight(int width, const QString& text) { return text.rightJustified(width, u' '); }

QString alignLeft(int width, const QString& text) { return text.leftJustified(width, u' '); }

QStringList wrapWords(const QString& text, int width) {
    QStringList lines;
    QString line;
    for (QString word : text.split(u' ', Qt::SkipEmptyParts)) {
        // The 1 is the blank that would join the word to the line.
        if (!line.isEmpty() && line.size() + 1 + word.size() > width) {
            lines << line;
            line.clear();
        }
        // Only the tail of a long word stays open for more words: at width 5, "ab abcdefg" gives
        // "ab", "abcde" and "fg".
        for (; word.size() > width; word = word.mid(width)) lines << word.left(width);
        line = line.isEmpty() ? word : line + u' ' + word;
    }
    if (!line.isEmpty()) lines << line;
    return lines;
}

QString zeroPadded(int count, int value) { return formatFloat(QString(count, u'0'), Currency(value)); }

QString receiptAmount(Currency value) { return alignRight(12, formatFloat(u"##,##0.00", value)); }

QString itemQuantity(Currency value) { return alignRight(7, formatFloat(u"###0.000", value)); }

// Seven characters hold up to 9999.99; 12345.67 takes eight and pushes the rest of the line one
// column to the right.
QString itemUnitPrice(Currency value) { return alignRight(7, formatFloat(u"###0.00", value)); }

QString itemTotal(Currency value) { return alignRight(8, formatFloat(u"###0.00", value)); }

QString receiptShortDate(QDate date) { return date.toString(u"dd/MM/yyyy"_s); }

QString receiptDueDate(QDate due, QDate today) { return receiptShortDate(due < QDate(2010, 1, 1) ? today : due); }

QString receiptDateText(const OrderPrintData& sale) {
    return sale.data.toString(u"dd/MM/yy"_s) + u' ' + sale.hora.left(5);
}

QStringList memoLines(const QString& text) {
    QStringList lines = QString(text).replace(u"\r\n"_s, u"\n"_s).split(u'\n');
    // An empty text splits into one empty line, which is removed here, so callers can take an
    // empty list to mean no notes.
    if (lines.last().isEmpty()) lines.removeLast();
    return lines;
}

Currency productsTotal(const OrderPrintData& sale) {
    Currency total;
    for (const OrderPrintData::Item& item : sale.items) total += item.total;
    return total;
}

QString totalsLine(TotalsLabels labels, const QString& label, Currency value) {
    return QString(labels.indent, u' ') + alignLeft(labels.labelWidth, label) + receiptAmount(value);
}

void appendTotals(QStringList& out, Currency products, Currency desconto, TotalsLabels labels, TotalsLabels surcharge) {
    out << totalsLine(labels, u"Total dos Produtos"_s, products);
    if (desconto.isZero()) return;
    const TotalsLabels kind = desconto > Currency() ? labels : surcharge;
    out << totalsLine(kind, desconto > Currency() ? u"Desconto"_s : u"Acrescimo"_s, desconto);
    // Subtracting also serves a surcharge: products of 100.00 with a desconto of -5.00 give 105.00
    // to pay.
    out << totalsLine(kind, u"Total a pagar"_s, products - desconto);
}

void appendItemDiscount(QStringList& out, int width, Currency discount) {
    // The label's width, one blank and the 8 characters of the amount add up to the receipt's
    // width: 31 + 1 + 8 = 40.
    if (discount > Currency()) out << alignRight(width - 9, u"Desconto"_s) + u' ' + itemTotal(discount);
}

void appendChange(QStringList& out, const OrderPrintData& sale, TotalsLabels labels) {
    if (!(sale.troco > Currency())) return;
    out << totalsLine(labels, u"Recebido"_s, sale.recebido) << totalsLine(labels, u"Troco"_s, sale.troco);
}

void appendReceiptTrailer(QStringList& out) {
    for (int i = 0; i < 8; ++i) out << u" "_s;
    out << u"."_s;
}
