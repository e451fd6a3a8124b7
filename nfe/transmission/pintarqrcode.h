#pragma once
// The QR code of a text as a picture of one pixel per module (quiet zone of
// one module included); the print scales it.

#include <QString>

class QImage;

enum class TQRCodeEncoding { qrAuto, qrNumeric, qrAlphanumeric, qrISO88591, qrUTF8NoBOM, qrUTF8BOM };

// Raises EZEDuDFeException when the text does not fit a QR code.
void PintarQRCode(const QString& texto, QImage& imagem, TQRCodeEncoding encoding = TQRCodeEncoding::qrUTF8NoBOM);
