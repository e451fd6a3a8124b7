#pragma once
// The shop's clock on the database server. A session holds how far the
// shop's clock is from the server's (the server's may keep another zone, or
// drift); triggers and statements that stamp the shop's business read the
// server's clock moved by that distance, through SHOP_NOW() or this
// expression where that function may not exist yet.

#include <QByteArray>
#include <QDateTime>
#include <QString>

// The shop's now, on the server.
inline QString shopNowSql() {
    return QStringLiteral(
        "dateadd(coalesce(cast(rdb$get_context('USER_SESSION', 'SHOP_CLOCK_MS') as bigint), 0) "
        "millisecond to current_timestamp)");
}

// Sets the session's distance for the shop's clock reading `shopNow`.
inline QByteArray shopClockSessionStatement(const QDateTime& shopNow) {
    return "execute block as declare taken integer; begin taken = rdb$set_context('USER_SESSION', "
           "'SHOP_CLOCK_MS', datediff(millisecond from current_timestamp to timestamp '" +
           shopNow.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")).toLatin1() + "')); end";
}
