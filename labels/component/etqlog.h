#pragma once
// The label component's log lines: control bytes spelled out, and a line
// appended to the log file with its time stamp.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// Every byte outside 32..126 becomes its name in brackets ("[STX]", "[CR]",
// "[LF]") or, without a name, its decimal code ("[231]").
QByteArray TraduzirControles(QByteArrayView linha);

// "-- dd/mm hh:nn:ss:zzz <line>" and CR LF at the end of the file, which is
// created when missing. A file that cannot be written is skipped: the log
// never stops a print.
void AnexarAoLog(const QString& arquivo, const QByteArray& linha);
