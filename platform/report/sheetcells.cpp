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
    int decimals;
};

struct When {
    QDateTime at;
    bool timeShown, secondsShown;
};

// "1.234,56", "-0,5", "1234,500": a decimal comma is what tells an amount
// from a code.
std::optional<Number> printedNumber(const QString& text) {
    static const QRegularExpression pattern(u"^-?(\\d{1,3}(\\.\\d{3})+|\\d+),(\\d+)$"_s);
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch()) return std::nullopt;
    const std::optional<Currency> amount = Currency::parse(text);
    if (!amount) return std::nullopt;
    return Number{amount->toDouble(), int(match.capturedLength(3))};
}

// "05/03/2026", "05/03/2026 14:30", "05/03/2026 14:30:15".
std::optional<When> printedDate(const QString& text) {
    static const QRegularExpression pattern(u"^(\\d{2})/(\\d{2})/(\\d{4})( (\\d{2}):(\\d{2})(:(\\d{2}))?)?$"_s);
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch()) return std::nullopt;
    const QDate date(match.captured(3).toInt(), match.captured(2).toInt(), match.captured(1).toInt());
    const QTime time(match.captured(5).toInt(), match.captured(6).toInt(), match.captured(8).toInt());
    if (!date.isValid() || !time.isValid()) return std::nullopt;
    return When{QDateTime(date, time), match.hasCaptured(4), match.hasCaptured(7)};
}

QString decimalsFormat(int decimals) {
    return decimals > 0 ? u"#,##0."_s + QString(decimals, u'0') : u"#,##0"_s;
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
        return value.metaType() == QMetaType::fromType<Currency>();
    }
}

}  // namespace

SheetCells::SheetCells(lxw_workbook* book, lxw_worksheet* sheet) : book_(book), sheet_(sheet) {}

lxw_format* SheetCells::format(const QString& numberFormat) {
    lxw_format*& format = formats_[numberFormat];
    if (!format) {
        format = workbook_add_format(book_);
        format_set_num_format(format, numberFormat.toUtf8().constData());
    }
    return format;
}

void SheetCells::write(int row, int column, const QString& text, const QVariant& value) {
    const auto r = lxw_row_t(row);
    const auto c = lxw_col_t(column);
    const QString shown = text.trimmed();
    const std::optional<Number> printed = printedNumber(shown);
    if (isNumber(value)) {
        const double number =
            value.metaType() == QMetaType::fromType<Currency>() ? value.value<Currency>().toDouble() : value.toDouble();
        const bool whole = value.metaType().id() != QMetaType::Double && value.metaType().id() != QMetaType::Float &&
                           value.metaType() != QMetaType::fromType<Currency>();
        // Whole numbers (codes, counts) as the spreadsheet shows them; the
        // others with the decimals printed.
        worksheet_write_number(sheet_, r, c, number,
                               whole ? nullptr : format(decimalsFormat(printed ? printed->decimals : 2)));
        return;
    }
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
        worksheet_write_number(sheet_, r, c, printed->value, format(decimalsFormat(printed->decimals)));
    } else {
        worksheet_write_string(sheet_, r, c, text.toUtf8().constData(), nullptr);
    }
}
