/*
 * Writes report texts into spreadsheet cells as numbers, dates or plain text. A numeric value
 * decides the cell's number, while the printed text supplies its decimals and percentage. Without
 * one, the text is tried as a date and then as a decimal number, and is kept as text if neither
 * fits. Formats are shared by all cells of the same number format, and text lengths are gathered
 * per column until fitColumns() uses them.
 */
#include "platform/report/sheetcells.h"

#include "platform/text/currency.h"

#include <QDateTime>
#include <QRegularExpression>

#include <xlsxwriter.h>

#include <optional>

using namespace Qt::StringLiterals;

namespace {

struct Number {
    double value;
    QString format;
    bool percentage = false;  // the cell holds 0,6667 for "66,67%"
};

// The double nearest to the amount, or to its hundredth part: what the
// spreadsheet shows as the figure printed, not a neighbour of it.
double cellNumber(Currency amount, bool percentage) {
    // Scaling in the text rounds once: "66.67e-2" gives the double nearest to 0.6667, where
    // dividing by 100 would round a second time and could miss it.
    return (amount.toPlain() + (percentage ? u"e-2"_s : QString())).toDouble();
}

struct When {
    QDateTime at;
    bool timeShown, secondsShown;
};

QString decimalsFormat(int decimals) {
    // Three decimals give "#,##0.000".
    return decimals > 0 ? u"#,##0."_s + QString(decimals, u'0') : u"#,##0"_s;
}

// "1.234,56", "-0,5", "1234,500", "R$ 12,50", "66,67%": a decimal comma is
// what tells an amount from a code.
std::optional<Number> printedNumber(const QString& text) {
    // Groups: 1 money sign, 2 the number, 5 its decimals, 6 the percent sign. Dots must part
    // groups of three digits, so "1.234,5" matches and "1.23,4" does not.
    static const QRegularExpression pattern(
        u"^(R\\$ ?)?(-?(\\d{1,3}(\\.\\d{3})+|\\d+),(\\d+))( ?%)?$"_s);
    const QRegularExpressionMatch match = pattern.match(text);
    // A text with both a money sign and a percent sign stays text.
    if (!match.hasMatch() || (match.hasCaptured(1) && match.hasCaptured(6))) return std::nullopt;
    const std::optional<Currency> amount = Currency::parse(match.captured(2));
    if (!amount) return std::nullopt;
    // The printed decimals are kept, zeros too: "1234,500" gets three.
    const QString decimals = decimalsFormat(int(match.capturedLength(5)));
    if (match.hasCaptured(1)) return Number{cellNumber(*amount, false), u"\"R$ \""_s + decimals};
    if (match.hasCaptured(6)) return Number{cellNumber(*amount, true), decimals + u'%', true};
    return Number{cellNumber(*amount, false), decimals};
}

// "05/03/2026", "05/03/2026 14:30", "05/03/2026 14:30:15".
std::optional<When> printedDate(const QString& text) {
    static const QRegularExpression pattern(u"^(\\d{2})/(\\d{2})/(\\d{4})( (\\d{2}):(\\d{2})(:(\\d{2}))?)?$"_s);
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch()) return std::nullopt;
    const QDate date(match.captured(3).toInt(), match.captured(2).toInt(), match.captured(1).toInt());
    // Groups that matched nothing convert to 0, so a date alone gets midnight.
    const QTime time(match.captured(5).toInt(), match.captured(6).toInt(), match.captured(8).toInt());
    // The pattern checks digits only; "31/02/2026" passes it and is refused here, to stay text.
    if (!date.isValid() || !time.isValid()) return std::nullopt;
    return When{QDateTime(date, time), match.hasCaptured(4), match.hasCaptured(7)};
}

QString dateFormat(const When& when) {
    if (!when.timeShown) return u"dd/mm/yyyy"_s;
    return when.secondsShown ? u"dd/mm/yyyy hh:mm:ss"_s : u"dd/mm/yyyy hh:mm"_s;
}

bool isNumber(const QVariant& value) {
    switch (value.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        // Currency is no built-in type with a constant id, so it cannot be a case label.
        return value.metaType() == QMetaType::fromType<Currency>();
    }
}

}  // namespace

SheetCells::SheetCells(lxw_workbook* book, lxw_worksheet* sheet) : book_(book), sheet_(sheet) {}

lxw_format* SheetCells::format(const QString& numberFormat) {
    // A new key starts as null and is filled through this reference, so the workbook gets one
    // format for each number format.
    lxw_format*& format = formats_[numberFormat];
    if (!format) {
        format = workbook_add_format(book_);
        format_set_num_format(format, numberFormat.toUtf8().constData());
    }
    return format;
}

void SheetCells::write(int row, int column, const QString& text, const QVariant& value, bool sizesColumn) {
    const auto r = lxw_row_t(row);
    const auto c = lxw_col_t(column);
    const QString shown = text.trimmed();
    // Counted before the cell's type is known, so numbers and dates widen the column as well.
    if (sizesColumn) {
        qsizetype& widest = widest_[column];
        widest = std::max(widest, shown.size());
    }
    const std::optional<Number> printed = printedNumber(shown);
    if (isNumber(value)) {
        // The percent sign is known only from the text: a value of 66.67 shown as "66,67%" must be
        // stored as 0.6667.
        const bool percentage = printed && printed->percentage;
        const double number = value.metaType() == QMetaType::fromType<Currency>()
                                  ? cellNumber(value.value<Currency>(), percentage)
                                  : value.toDouble() / (percentage ? 100 : 1);
        const bool whole = value.metaType().id() != QMetaType::Double && value.metaType().id() != QMetaType::Float &&
                           value.metaType() != QMetaType::fromType<Currency>();
        // Whole numbers (codes, counts) as the spreadsheet shows them; the
        // others with the decimals printed.
        worksheet_write_number(sheet_, r, c, number, whole ? nullptr : format(printed ? printed->format : u"#,##0.00"_s));
        return;
    }
    // The text comes first, because it tells whether a time was shown. A date value printed in
    // some other form is written as a plain day.
    std::optional<When> when = printedDate(shown);
    if (!when && (value.metaType().id() == QMetaType::QDate || value.metaType().id() == QMetaType::QDateTime)) {
        const QDateTime at = value.toDateTime();
        if (at.isValid()) when = When{at, false, false};
    }
    if (when) {
        const QDate d = when->at.date();
        const QTime t = when->at.time();
        lxw_datetime datetime{d.year(), d.month(), d.day(), t.hour(), t.minute(), double(t.second())};
        worksheet_write_datetime(sheet_, r, c, &datetime, format(dateFormat(*when)));
    } else if (printed) {
        worksheet_write_number(sheet_, r, c, printed->value, format(printed->format));
    } else {
        // Recognition used the trimmed text, but a text cell keeps its outer spaces.
        worksheet_write_string(sheet_, r, c, text.toUtf8().constData(), nullptr);
    }
}

void SheetCells::fitColumns() {
    // A column's unit is the width of a digit: capitals and bold letters are
    // wider, hence the tenth and the two more.
    constexpr double widest = 80;
    // Ten characters give a width of 13; from 71 characters on, the limit of 80 applies.
    for (auto it = widest_.cbegin(); it != widest_.cend(); ++it)
        worksheet_set_column(sheet_, lxw_col_t(it.key()), lxw_col_t(it.key()),
                             std::min(widest, double(it.value()) * 1.1 + 2), nullptr);
}
