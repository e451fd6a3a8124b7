#pragma once

#include <QColor>

// A colour written as the number $00BBGGRR: blue, green and red bytes.
inline QColor colorFromBgr(unsigned value) {
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}
