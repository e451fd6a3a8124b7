#pragma once
// Colour marks of the open-orders list, stored in ORD_COR as colour text:
// a standard or system colour's name ("clBlack", "clWindow") or "$" with
// eight hexadecimal digits in the order 00BBGGRR. Both forms read back.

#include <QColor>
#include <QString>

inline const QString WindowColorText = QStringLiteral("clWindow");

QString colorToText(const QColor& color);
// An invalid colour for an empty or unreadable text.
QColor colorFromText(const QString& text);
// Black, maroon, red, green, olive, navy, purple, grey and blue take white text.
bool isDarkMark(const QColor& color);
