#pragma once
// Dates as the sales reports print them: "05/03/2027"; blank for no date.

#include <QDate>
#include <QString>

inline QString dateText(const QDate& date) { return date.toString(QStringLiteral("dd/MM/yyyy")); }
