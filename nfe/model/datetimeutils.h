#pragma once
// Date-time texts of the NF-e and the UTC offset that follows them: by the
// computer's zone, by the Brazilian states' fixed rules with their former
// summer time, or by a manual setting (see TTimeZoneConf).

#include "platform/clock/stateclock.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringView>

// "-03:00" for the state and date, as the process-wide TimeZoneConf says.
QString GetUTC(QStringView UF, const QDateTime& dataHora);
// The computer's offset in force now.
QString GetUTCSistema();

// "2019-03-05T08:07:09": no milliseconds, no offset.
QString DateTimeTodh(const QDateTime& dataHora);
// The number's rightmost `tamanho` digits, zero-filled.
QString PoemZeros(qint64 numero, int tamanho);
