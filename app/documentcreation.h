#pragma once
// A sales document (ORCAMENTO) carries the moment it was created from its
// first insert: the day in ORC_DATA, which the document lists and the cash
// closing select on, and the time in ORC_HORA.

#include "platform/clock/shopclock.h"
#include "platform/db/sqlvalue.h"

#include <QDateTime>

// ORC_HORA of a document written at `time`.
inline QString creationTime(const QTime& time = shopTime()) {
    return time.toString(QStringLiteral("hh:mm:ss"));
}

// The insert's parameters "data" (the day, at midnight) and "hora" for
// `moment`.
inline void addCreationMoment(Params& params, const QDateTime& moment = shopNow()) {
    params.insert(QStringLiteral("data"), QDateTime(moment.date(), QTime()));
    params.insert(QStringLiteral("hora"), creationTime(moment.time()));
}
