#pragma once
// Sizes of text in millimetres, measured the same way for the layout as the
// outputs draw it.

#include <QFont>
#include <QString>

double wrappedTextHeight(const QString& text, const QFont& font, double widthMm);
// The advance of one line of text.
double textWidth(const QString& text, const QFont& font);
// `font` made smaller half a point at a time (down to 2 points) until one
// line of `text` is no wider than `widthMm`.
QFont fontToFit(const QString& text, QFont font, double widthMm);
// `text`, or, when one line of it is wider than `widthMm`, its longest start
// that is not, without trailing blanks: a name cut to the room of its box.
QString cutToWidth(const QString& text, const QFont& font, double widthMm);
