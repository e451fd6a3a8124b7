#pragma once
// Edit masks as the screens state them: "99999-999", "(99) 9999-9999",
// "!99/99/9999;1;_", ">LL".
//
// Mask characters: "0" a digit the operator must type, "9" a digit he may
// leave out, "#" a digit or sign he may leave out, "L"/"l" a letter (must/may),
// "A"/"a" a letter or digit, "C"/"c" any character, ">" upper case from here,
// "<" lower case, "<>" no case change, "!" ignored, "\" takes the next character
// as it is; every other character is shown as it stands (a literal). After the
// mask, ";1" keeps the literals in the stored text and ";0" keeps only what was
// typed (literals are kept when the flag is absent); a third part gives the
// character shown in the empty places ("_" when absent).
//
// Qt's input masks read the digit marks the other way round ("9" required,
// "0" optional) and reserve more letters; `inputMask()` translates.

#include <QList>
#include <QString>
#include <QStringView>

class EditMask {
public:
    EditMask() = default;
    explicit EditMask(QStringView mask);

    bool isEmpty() const { return slots_.isEmpty(); }
    // The mask for QLineEdit::setInputMask.
    QString inputMask() const { return inputMask_; }
    bool savesLiterals() const { return savesLiterals_; }
    QChar blank() const { return blank_; }

    // What the field keeps of the text a masked edit shows (its display text,
    // blanks included): the typed characters, with the literals when the mask
    // keeps them. Nothing typed gives an empty text.
    QString stored(QStringView shown) const;
    // A stored text laid into the mask for display: typed characters into their
    // places, literals where they stand. Text that does not fit is returned as it is.
    QString format(QStringView stored) const;

private:
    // One per position: the literal shown there, or null for a place the
    // operator types.
    QList<QChar> slots_;
    QString inputMask_;
    bool savesLiterals_ = true;
    QChar blank_ = u'_';
};
