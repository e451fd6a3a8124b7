#pragma once
// The issuing state's clock. Every date and time of a note is the state's,
// whatever zone the computer's own clock is set to.

#include <QDateTime>
#include <QString>

// `momento` shown at the state's offset of that day, as the authority reads it.
QDateTime NoFusoDoEstado(const QDateTime& momento, const QString& uf);
// Now, on the state's clock.
QDateTime AgoraNoEstado(const QString& uf);
