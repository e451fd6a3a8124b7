#pragma once
// Bar and QR codes as filled rectangles (millimetres) fitted into a box.

#include "platform/report/reportelement.h"

#include <QList>
#include <QRectF>
#include <QString>

// Throws std::invalid_argument when the text is not what the code carries
// (digits only but for Code128, ASCII; EAN-8 of 8 digits, drawn as
// given). Code 128 subset C and interleaved 2 of 5 get a
// leading zero when the count of digits is odd. An EAN-13 of 12 digits gets
// its check digit; one of 13 is drawn as given, even with a wrong check digit.
QList<QRectF> barcodeBars(BarcodeType type, const QString& text, const QRectF& box);

// Dark modules of a QR code (error correction level M), square, centred.
QList<QRectF> qrCodeModules(const QString& text, const QRectF& box);
