#pragma once
// Sizes of text in millimetres, measured the same way for the layout as the
// outputs draw it.

#include <QFont>
#include <QString>

double wrappedTextHeight(const QString& text, const QFont& font, double widthMm);
// The advance of one line of text.
double textWidth(const QString& text, const QFont& font);
