#pragma once
// Text broken into lines as a word-wrapping text box of a given width in
// pixels shows it: each paragraph on its own lines, words kept whole unless
// one alone is wider than the box.

#include <QStringList>

class QFont;

QStringList wrapToWidth(const QString& text, const QFont& font, int widthPixels);
