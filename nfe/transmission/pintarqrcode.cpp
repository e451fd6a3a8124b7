/*
 * Turns the text into bytes for the chosen encoding, has libqrencode build the symbol and copies
 * its modules into a one-bit image. The caller's image is replaced only at the end, so a failure
 * leaves it as it was.
 */
#include "nfe/transmission/pintarqrcode.h"

#include "nfe/model/dfexception.h"

#include <QImage>
#include <memory>
#include <qrencode.h>

using namespace Qt::StringLiterals;

namespace {

QByteArray Bytes(const QString& texto, TQRCodeEncoding encoding) {
    switch (encoding) {
    case TQRCodeEncoding::qrISO88591:
        return texto.toLatin1();
    case TQRCodeEncoding::qrUTF8BOM:
        // The three bytes are the UTF-8 byte order mark, which tells a reader the charset.
        return QByteArray("\xEF\xBB\xBF") + texto.toUtf8();
    default:
        return texto.toUtf8();
    }
}

QRcode* Codificar(const QByteArray& dados, TQRCodeEncoding encoding) {
    switch (encoding) {
    // The library splits the text into its most compact modes.
    case TQRCodeEncoding::qrAuto:
        return QRcode_encodeString(dados.constData(), 0, QR_ECLEVEL_L, QR_MODE_8, 1);
    case TQRCodeEncoding::qrNumeric:
        return QRcode_encodeString(dados.constData(), 0, QR_ECLEVEL_L, QR_MODE_NUM, 1);
    case TQRCodeEncoding::qrAlphanumeric:
        return QRcode_encodeString(dados.constData(), 0, QR_ECLEVEL_L, QR_MODE_AN, 1);
    default:
        // The length is passed along, so a zero byte does not end the data; version 0 lets the
        // library pick the smallest symbol that fits.
        return QRcode_encodeData(static_cast<int>(dados.size()),
                                 reinterpret_cast<const unsigned char*>(dados.constData()), 0, QR_ECLEVEL_L);
    }
}

}  // namespace

void PintarQRCode(const QString& texto, QImage& imagem, TQRCodeEncoding encoding) {
    // The library allocates the symbol, so its own QRcode_free must release it, also when an
    // exception leaves this function.
    std::unique_ptr<QRcode, decltype(&QRcode_free)> codigo(Codificar(Bytes(texto, encoding), encoding), QRcode_free);
    if (!codigo) throw EZEDuDFeException(u"Não foi possível gerar o QR Code"_s);

    constexpr int margem = 1;
    // The smallest symbol has 21 modules a side and gives 23 pixels.
    const int lado = codigo->width + 2 * margem;
    QImage bitmap(lado, lado, QImage::Format_Mono);
    bitmap.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
    bitmap.fill(0);
    // Only the lowest bit of a module byte tells dark from light; the others describe its role in
    // the symbol.
    for (int y = 0; y < codigo->width; ++y)
        for (int x = 0; x < codigo->width; ++x)
            if (codigo->data[y * codigo->width + x] & 1) bitmap.setPixel(x + margem, y + margem, 1);
    imagem = bitmap;
}
