/*
 * Converts field values held in QVariant to the types callers ask for. Null turns into zero,
 * false, empty text or an invalid date, and Currency is dealt with apart because it is not one of
 * QVariant's built-in types. coerce picks the converter that suits a column type, and sameValue
 * and compareValues pass both sides through it so that they compare like with like. Text that
 * cannot be read ends in invalid(), which throws.
 */
#include "platform/db/valueconversion.h"

#include "platform/db/databaseerror.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace valueconversion {

namespace {

// Case matters in these formats: MM is the month and mm the minutes.
const QString DateFormat = u"dd/MM/yyyy"_s;
const QString TimeFormat = u"hh:mm:ss"_s;

// Being noreturn, it may stand last in a branch that must return a value, as in toCurrency.
[[noreturn]] void invalid(const QVariant& value, const char* what) {
    // Both texts go in with a single arg call, so a "%2" inside the value is not taken for a
    // marker.
    throw DatabaseError(u"'%1' não é %2."_s.arg(value.toString(), QString::fromUtf8(what)));
}

bool isText(const QVariant& value) { return value.typeId() == QMetaType::QString; }

// Turns a number written with a point into Brazilian text without idle zeros: "1234.5000" becomes
// "1234,5" and "10.00" becomes "10".
QString withComma(QString plain) {
    // Zeros are cut only after a decimal point; without this test "100" would shrink to "1".
    if (plain.contains(u'.')) {
        while (plain.endsWith(u'0')) plain.chop(1);
        if (plain.endsWith(u'.')) plain.chop(1);
    }
    return plain.replace(u'.', u',');
}

}  // namespace

QString toText(const QVariant& value) {
    if (value.isNull()) return {};
    if (holdsCurrency(value)) return withComma(value.value<Currency>().toPlain());
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        // Fixed notation never yields an exponent, and ten decimals hide binary noise: 0.1 + 0.2
        // comes out as "0,3".
        return withComma(QString::number(value.toDouble(), 'f', 10));
    case QMetaType::QDate:
        return value.toDate().toString(DateFormat);
    case QMetaType::QTime:
        return value.toTime().toString(TimeFormat);
    case QMetaType::QDateTime: {
        const QDateTime moment = value.toDateTime();
        // A moment at midnight is shown as a date alone. toDateTime reads such text back as
        // midnight, so nothing is lost.
        if (moment.time() == QTime(0, 0)) return moment.date().toString(DateFormat);
        return moment.toString(DateFormat + u' ' + TimeFormat);
    }
    case QMetaType::Bool:
        return value.toBool() ? u"True"_s : u"False"_s;
    case QMetaType::QByteArray:
        return QString::fromUtf8(value.toByteArray());
    default:
        return value.toString();
    }
}

qint64 toInt64(const QVariant& value) {
    if (value.isNull()) return 0;
    if (holdsCurrency(value)) return value.value<Currency>().rounded(0).whole();
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        // Rounds to the nearest whole number instead of cutting off: 2.5 gives 3.
        return qRound64(value.toDouble());
    case QMetaType::QString: {
        bool ok = false;
        // Only whole numbers pass, with blanks around them allowed; "12,5" raises, and so does
        // empty text.
        const qint64 n = value.toString().trimmed().toLongLong(&ok);
        if (!ok) invalid(value, "um valor inteiro válido");
        return n;
    }
    default: {
        bool ok = false;
        const qint64 n = value.toLongLong(&ok);
        if (!ok) invalid(value, "um valor inteiro válido");
        return n;
    }
    }
}

Currency toCurrency(const QVariant& value) {
    if (value.isNull()) return {};
    if (holdsCurrency(value)) return value.value<Currency>();
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return Currency::fromDouble(value.toDouble());
    case QMetaType::QString:
    case QMetaType::QByteArray: {
        const QString text = value.toString().trimmed();
        // The order decides how text that both readers accept is understood: the reading of parse
        // wins, and parsePlain sees only what parse refused.
        if (auto parsed = Currency::parse(text)) return *parsed;
        if (auto parsed = Currency::parsePlain(text)) return *parsed;
        invalid(value, "um valor numérico válido");
    }
    default:
        // Other types must convert to a whole number, which is then scaled to the units Currency
        // counts in; toInt64 raises if they do not.
        return Currency::fromUnits(toInt64(value) * Currency::Scale);
    }
}

double toDouble(const QVariant& value) {
    if (value.isNull()) return 0;
    if (holdsCurrency(value)) return value.value<Currency>().toDouble();
    if (isText(value)) {
        bool ok = false;
        const double x = value.toString().trimmed().toDouble(&ok);
        // Text with a decimal point, like "12.5", is read directly. "12,5" is refused there and
        // goes through toCurrency, which raises if it cannot read it either.
        return ok ? x : toCurrency(value).toDouble();
    }
    bool ok = false;
    const double x = value.toDouble(&ok);
    if (!ok) invalid(value, "um valor numérico válido");
    return x;
}

QDate toDate(const QVariant& value) {
    if (value.isNull()) return {};
    if (value.typeId() == QMetaType::QDateTime) return value.toDateTime().date();
    if (isText(value)) {
        // SQLite keeps dates as ISO text.
        const QString text = value.toString().trimmed();
        QDate date = QDate::fromString(text, DateFormat);
        // The first ten characters of an ISO text are its date, so "2024-01-02T10:30:00" gives 2
        // January and the time is dropped.
        if (!date.isValid()) date = QDate::fromString(text.left(10), Qt::ISODate);
        if (!date.isValid()) invalid(value, "uma data válida");
        return date;
    }
    // Types without a date give an invalid QDate here, not an exception; only text raises.
    return value.toDate();
}

QTime toTime(const QVariant& value) {
    if (value.isNull()) return {};
    if (value.typeId() == QMetaType::QDateTime) return value.toDateTime().time();
    if (isText(value)) {
        const QString text = value.toString().trimmed();
        QTime time = QTime::fromString(text, TimeFormat);
        // Seconds may be left out: "10:30" is read as 10:30:00.
        if (!time.isValid()) time = QTime::fromString(text, u"hh:mm"_s);
        if (!time.isValid()) invalid(value, "uma hora válida");
        return time;
    }
    return value.toTime();
}

QDateTime toDateTime(const QVariant& value) {
    if (value.isNull()) return {};
    if (value.typeId() == QMetaType::QDate) return QDateTime(value.toDate(), QTime(0, 0));
    if (isText(value)) {
        const QString text = value.toString().trimmed();
        // Four forms are tried in turn: Brazilian date with time, Brazilian date alone, ISO date
        // with time, ISO date alone. A date that does not parse makes the whole QDateTime invalid,
        // even with a valid midnight time, so the next form gets its chance.
        QDateTime moment = QDateTime::fromString(text, DateFormat + u' ' + TimeFormat);
        if (!moment.isValid()) moment = QDateTime(QDate::fromString(text, DateFormat), QTime(0, 0));
        if (!moment.isValid()) moment = QDateTime::fromString(text, Qt::ISODate);
        if (!moment.isValid()) moment = QDateTime(QDate::fromString(text, Qt::ISODate), QTime(0, 0));
        if (!moment.isValid()) invalid(value, "uma data válida");
        return moment;
    }
    return value.toDateTime();
}

bool toBool(const QVariant& value) {
    if (value.isNull()) return false;
    if (isText(value)) {
        const QString text = value.toString().trimmed().toUpper();
        // Any other text is false and raises nothing, unlike in the number and date converters.
        // Case and outer blanks do not matter, so " s " is true.
        return text == u"S" || text == u"T" || text == u"TRUE" || text == u"1" || text == u"Y";
    }
    if (holdsCurrency(value)) return !value.value<Currency>().isZero();
    return value.toBool();
}

QByteArray toBytes(const QVariant& value) {
    // Bytes are passed on untouched; a detour through text could alter those that are not valid
    // UTF-8.
    if (value.typeId() == QMetaType::QByteArray) return value.toByteArray();
    return toText(value).toUtf8();
}

QVariant coerce(const QVariant& value, FieldType type) {
    if (value.isNull()) return {};
    // Blanks alone count as empty too. Without this step a cleared number or date field would
    // raise in its converter instead of becoming null.
    if (type != FieldType::String && type != FieldType::Binary && isText(value) && value.toString().trimmed().isEmpty())
        return {};
    switch (type) {
    case FieldType::Integer:
        return qlonglong(toInt64(value));
    case FieldType::Numeric:
        return currencyValue(toCurrency(value));
    case FieldType::Float:
        return toDouble(value);
    case FieldType::String:
        return toText(value);
    case FieldType::Binary:
        return toBytes(value);
    case FieldType::Date:
        return toDate(value);
    case FieldType::Time:
        return toTime(value);
    case FieldType::DateTime:
        return toDateTime(value);
    case FieldType::Boolean:
        return toBool(value);
    case FieldType::Unknown:
        return value;
    }
    return value;
}

namespace {

// The types listed here must match the cases in wholeNumber, which reads anything it does not name
// as a qlonglong straight from memory.
bool holdsWholeNumber(const QVariant& value) {
    const int id = value.typeId();
    return id == QMetaType::Int || id == QMetaType::LongLong || id == QMetaType::Short;
}

// The number a whole-number value holds, read without conversion.
qint64 wholeNumber(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::Int:
        return *static_cast<const int*>(value.constData());
    case QMetaType::Short:
        return *static_cast<const short*>(value.constData());
    default:
        return *static_cast<const qlonglong*>(value.constData());
    }
}

}  // namespace

bool sameValue(const QVariant& a, const QVariant& b, FieldType type) {
    // Null equals null and nothing else; in particular it differs from zero and from empty text.
    if (a.isNull() || b.isNull()) return a.isNull() && b.isNull();
    // Keys are mostly whole numbers on both sides: nothing to convert.
    if (type == FieldType::Integer && holdsWholeNumber(a) && holdsWholeNumber(b)) return wholeNumber(a) == wholeNumber(b);
    const QVariant left = coerce(a, type), right = coerce(b, type);
    // Checked again because coerce turns blank text into null: for an Integer column "" and " "
    // are the same, but "" and 0 are not.
    if (left.isNull() || right.isNull()) return left.isNull() && right.isNull();
    // Uses Currency's own comparison, so the result does not hang on how QVariant compares a
    // custom type.
    if (holdsCurrency(left)) return left.value<Currency>() == right.value<Currency>();
    // Text is compared exactly here, so "CAFE" and "cafe" differ, although compareValues gives 0
    // for them.
    return left == right;
}

int compareValues(const QVariant& a, const QVariant& b, FieldType type) {
    const QVariant left = coerce(a, type), right = coerce(b, type);
    // With only the left side null this is 0 - 1 = -1, so null sorts first; with only the right
    // side null it is 1, and with both it is 0.
    if (left.isNull() || right.isNull()) return int(right.isNull()) - int(left.isNull());
    // Needs nothing but "less than" from the type, and gives 0 when neither side is smaller.
    auto order = [](const auto& x, const auto& y) { return x < y ? -1 : (y < x ? 1 : 0); };
    switch (type) {
    case FieldType::Integer:
        return order(left.toLongLong(), right.toLongLong());
    case FieldType::Numeric:
        return order(left.value<Currency>(), right.value<Currency>());
    case FieldType::Float:
        return order(left.toDouble(), right.toDouble());
    case FieldType::Date:
        return order(left.toDate(), right.toDate());
    case FieldType::Time:
        return order(left.toTime(), right.toTime());
    case FieldType::DateTime:
        return order(left.toDateTime(), right.toDateTime());
    case FieldType::Boolean:
        return order(left.toBool(), right.toBool());
    case FieldType::Binary:
        return order(left.toByteArray(), right.toByteArray());
    case FieldType::String:
    case FieldType::Unknown:
        break;
    }
    return QString::compare(toText(left), toText(right), Qt::CaseInsensitive);
}

qsizetype storedTextLength(QStringView text) {
    // Only plain spaces at the end are dropped; tabs and line breaks still count, and so do spaces
    // further in.
    qsizetype end = text.size();
    while (end > 0 && text[end - 1] == u' ') --end;
    qsizetype length = 0;
    // The second half of a surrogate pair is not counted, so an emoji stored as two QChars adds 1.
    // A lone half still counts as a character.
    for (qsizetype i = 0; i < end; ++i)
        if (!(text[i].isLowSurrogate() && i > 0 && text[i - 1].isHighSurrogate())) ++length;
    return length;
}

}  // namespace valueconversion
