#pragma once
// Portuguese date conventions: the short date "dd/mm/yyyy" and the day and
// month names used wherever a date is shown or printed.


#include "platform/clock/shopclock.h"

#include <QDate>
#include <QString>
#include <QStringView>
#include <optional>

// "05/03/2024"; an invalid date gives an empty text.
QString formatShortDate(QDate date);

// Reads "d/m/yyyy" or "d/m/yy" (day and month of one or two digits, blanks
// around the whole ignored); anything else, or a day that does not exist,
// gives nothing. A two-digit year falls in the hundred years that begin fifty
// years before `referenceYear` (with 2026: 76 -> 1976, 75 -> 2075).
std::optional<QDate> parseShortDate(QStringView text, int referenceYear = shopToday().year());

// The date a typed text means: "d/m/yyyy", "d/m/yy", "ddmmyyyy" or "ddmmyy"
// (a two-digit year within fifty years of today's); nothing otherwise.
std::optional<QDate> typedDate(const QString& text);

// Day of week as QDate numbers it: 1 = Monday ... 7 = Sunday.
QString longDayName(int dayOfWeek);  // "Segunda", ..., "Domingo"
QString shortDayName(int dayOfWeek);  // "Seg", ..., "Dom"
// Month 1 to 12.
QString longMonthName(int month);  // "Janeiro", ...
QString shortMonthName(int month);  // "Jan", ...
