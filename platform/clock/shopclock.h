#pragma once
// The shop's clock: the date and time of the company's state, whatever zone
// the computer is set to. Every date and time of the shop's business that the
// program stores, prints or sends reads it (documents and their hours,
// shifts, payments and receivables, bank files, transfers, stock movements,
// logs a user reads, the screens' operator lines); the computer's own clock
// serves only the computer (file stamps, time-outs, elapsed time).

#include "platform/clock/stateclock.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

// Now at the shop's state's offset: its date() and time() are the shop's.
QDateTime shopNow();
// The shop's day.
QDate shopToday();
// The shop's time of day.
QTime shopTime();

// Now on the clock of `uf`, the state of a document's own company.
QDateTime AgoraNoEstado(const QString& uf);

// The state whose clock the shop keeps: the data module sets the current
// company's as it reads it. Until then the Federal District's, Brasília time.
void setShopState(const QString& uf);
QString shopState();

// Counts the changes of the clock's state or setting: what keeps a copy of
// the shop's clock (a database session) knows when to take it again.
quint64 shopClockGeneration();

// For tests: from now on the clock reads `instant` and runs on from it, as a
// clock set to that time would; an invalid instant gives the computer's
// clock back.
void setShopClock(const QDateTime& instant);
