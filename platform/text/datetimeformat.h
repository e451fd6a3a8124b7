#pragma once
// Dates and times as text through Delphi-style patterns with the
// Portuguese names: "dd/mm/yyyy", "hh:nn:ss", "dd/mm/yy hh:mm:ss" (m right
// after an hour is minutes), "yyyymmddhhnnss", "dd/mm hh:nn:ss:zzz",
// "dddd, d 'de' mmmm 'de' yyyy".
//
// Tokens (any case): d dd ddd(short day name) dddd(long day name)
// ddddd(short date) dddddd(long date); m mm mmm mmmm; yy yyyy; h hh; n nn;
// s ss; z zzz; t(short time) tt(long time); c(short date, and the long time
// unless it is midnight). Text in single or double quotes is copied; every
// other character is copied as it is.

#include <QDateTime>
#include <QString>
#include <QStringView>

QString formatDateTime(QStringView pattern, const QDateTime& moment);
QString formatDateTime(QStringView pattern, QDate date);

// The long time "hh:nn:ss", as the clock and the logs show it.
QString formatLongTime(QTime time);
