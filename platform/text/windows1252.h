#pragma once
// Windows-1252 ("ANSI") text: the code page of the files and printer streams
// that other programs and devices here read and write.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

// Characters outside Windows-1252 become "?" (one per character, also for
// characters outside the Basic Multilingual Plane).
QByteArray toWindows1252(QStringView text);

// Every byte maps to a character; the five bytes the code page leaves
// undefined (81, 8D, 8F, 90, 9D) map to the C1 controls of the same number,
// as Windows does, so a decode/encode round trip keeps every byte.
QString fromWindows1252(QByteArrayView bytes);
