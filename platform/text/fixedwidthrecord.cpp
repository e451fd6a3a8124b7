/*
 * Builds one record as a string that grows from left to right, so the order of the calls is the
 * order of the columns. put() checks that a field starts where the last one ended, while text()
 * and rightText() pass the value through fitted() before they pad it. append(), blanks() and
 * zeros() check nothing, so excess from them shows up only in finished(), which compares the total
 * with the width.
 */
#include "platform/text/fixedwidthrecord.h"

#include <stdexcept>
#include <string>
#include <utility>

FixedWidthRecord::FixedWidthRecord(int width, Overflow overflow) : FixedWidthRecord(width, overflow, Refusal()) {}

FixedWidthRecord::FixedWidthRecord(int width, Overflow overflow, Refusal refusal)
    : width_(width), overflow_(overflow), refusal_(std::move(refusal)) {
    text_.reserve(width);
}

FixedWidthRecord& FixedWidthRecord::append(QStringView value) {
    text_ += value;
    return *this;
}

FixedWidthRecord& FixedWidthRecord::put(int first, int last, QStringView value) {
    // The next free 1-based position is size() + 1: after two characters only first = 3 is
    // accepted, so neither gaps nor overlaps can arise.
    if (first != text_.size() + 1 || last < first || last > width_ || value.size() != last - first + 1)
        throw std::logic_error("Record field " + std::to_string(first) + "-" + std::to_string(last) +
                               " out of place or of the wrong width");
    return append(value);
}

FixedWidthRecord& FixedWidthRecord::blanks(int n) { return append(QString(n, u' ')); }

FixedWidthRecord& FixedWidthRecord::zeros(int n) { return append(QString(n, u'0')); }

// The result is a view into the caller's value, not a copy, so it must be used while that value
// lives.
QStringView FixedWidthRecord::fitted(QStringView value, int n, const QString& field) const {
    if (value.size() <= n) return value;
    if (overflow_ == Overflow::Cut) return value.left(n);
    // The three-argument arg() substitutes in one pass, so a value that itself contains "%2" is
    // not expanded again.
    const QString message = refusal_.text.arg(value.toString(), field, QString::number(n));
    // A raise function that returned would still end in the length_error below.
    if (refusal_.raise) refusal_.raise(message);
    throw std::length_error(message.toStdString());
}

FixedWidthRecord& FixedWidthRecord::text(QStringView value, int n, const QString& field, QChar fill) {
    // Fitting comes before anything is added, so a refused value leaves the record as it was.
    const QStringView v = fitted(value, n, field);
    text_ += v;
    text_ += QString(n - v.size(), fill);
    return *this;
}

FixedWidthRecord& FixedWidthRecord::rightText(QStringView value, int n, const QString& field, QChar fill) {
    // A cut keeps the first characters here too: "abcdef" in three places gives "abc", not "def".
    const QStringView v = fitted(value, n, field);
    text_ += QString(n - v.size(), fill);
    text_ += v;
    return *this;
}

QString FixedWidthRecord::finished() const {
    if (text_.size() != width_)
        throw std::logic_error("Record of " + std::to_string(text_.size()) + " characters, expected " +
                               std::to_string(width_));
    return text_;
}

QString asciiUpper(QStringView text) {
    QString out = text.toString();
    for (QChar& ch : out)
        if (ch >= u'a' && ch <= u'z') ch = QChar(ch.unicode() - u'a' + u'A');
    return out;
}
