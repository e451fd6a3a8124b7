/*
 * Re-expresses an instant at the state's UTC offset, read from its text form; the instant itself
 * does not change.
 */
#include "nfe/screens/horadoestado.h"

#include "nfe/model/datetimeutils.h"

QDateTime NoFusoDoEstado(const QDateTime& momento, const QString& uf) {
    const QString fuso = GetUTCDoEstado(uf, momento.toUTC());  // "-03:00"
    // "-03:00" gives 3 * 3600 + 0, negated: -10800 seconds.
    const int segundos = (fuso.mid(1, 2).toInt() * 3600 + fuso.mid(4, 2).toInt() * 60) * (fuso.startsWith(u'-') ? -1 : 1);
    return momento.toOffsetFromUtc(segundos);
}

QDateTime AgoraNoEstado(const QString& uf) { return NoFusoDoEstado(QDateTime::currentDateTimeUtc(), uf); }
