#pragma once
// One fixed-width record of a bank or tax file, built field by field from the
// left. Each file format says what a value longer than its field does: it is
// cut to its first characters, or refused with the format's own message.

#include <QString>
#include <QStringView>

class FixedWidthRecord {
public:
    enum class Overflow { Cut, Refuse };
    // Throws the file owner's error with the finished message.
    using Raise = void (*)(const QString& message);
    // `text`: %1 the value, %2 the field's name, %3 the field's width.
    struct Refusal {
        QString text = QStringLiteral("O valor \"%1\" não cabe no campo %2 (%3 posições).");
        Raise raise = nullptr;  // none: std::length_error
    };

    explicit FixedWidthRecord(int width, Overflow overflow = Overflow::Cut);
    FixedWidthRecord(int width, Overflow overflow, Refusal refusal);

    // As it is.
    FixedWidthRecord& append(QStringView value);
    // At the 1-based positions `first` to `last`: the next ones, and exactly
    // their width (std::logic_error otherwise, a fault of the layout code).
    FixedWidthRecord& put(int first, int last, QStringView value);
    FixedWidthRecord& blanks(int n);
    FixedWidthRecord& zeros(int n);
    // Left-aligned, `fill` on the right.
    FixedWidthRecord& text(QStringView value, int n, const QString& field = {}, QChar fill = u' ');
    // Right-aligned, `fill` on the left.
    FixedWidthRecord& rightText(QStringView value, int n, const QString& field = {}, QChar fill = u' ');

    qsizetype size() const { return text_.size(); }
    // The whole record; std::logic_error when its fields do not add up to
    // its width.
    QString finished() const;

private:
    QStringView fitted(QStringView value, int n, const QString& field) const;

    int width_;
    Overflow overflow_;
    Refusal refusal_;
    QString text_;
};

// Only the ASCII letters a to z upper-cased; accented letters stay.
QString asciiUpper(QStringView text);
