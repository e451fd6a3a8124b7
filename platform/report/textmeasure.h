#pragma once
// Heights of word-wrapped text in millimetres, measured the same way for the
// layout as the outputs draw it.

#include <QFont>
#include <QString>

double wrappedTextHeight(const QString& text, const QFont& font, double widthMm);
