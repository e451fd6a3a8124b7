/*
 * Turns numbers into text with fixed decimals, and bytes into Base64 or gzip and back. Both
 * formatNumber overloads end in Decimal10::toText, so the two number types share one rounding
 * rule. Failures in the conversions of bytes come back as an empty array, which a decoder also
 * returns for empty content, so callers cannot tell the two apart.
 */
#include "nfe/model/textutils.h"

#include "nfe/model/decimal10.h"
#include "platform/text/currency.h"

#include <zlib.h>

QString padZeros(QStringView text, int width) { return text.toString().rightJustified(width, u'0'); }

QString formatNumber(const Decimal10& value, int decimals, QChar separator) {
    return value.toText(decimals, separator);
}

QString formatNumber(Currency value, int decimals, QChar separator) {
    return Decimal10::fromCurrency(value).toText(decimals, separator);
}

QString encodeBase64(const QByteArray& data) { return QString::fromLatin1(data.toBase64()); }

QByteArray decodeBase64(QStringView text) {
    // Without this option Qt skips invalid characters and decodes the rest; with it, even a line
    // break inside the text makes the result empty.
    auto decoded = QByteArray::fromBase64Encoding(text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    return decoded ? decoded.decoded : QByteArray();
}

namespace {

constexpr int GzipWindow = 15 + 16;  // gzip header and trailer
constexpr int AutoDetectWindow = 15 + 32;  // gzip or zlib, told by the header

}  // namespace

QByteArray gzipCompress(const QByteArray& data) {
    z_stream stream{};
    if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, GzipWindow, 8, Z_DEFAULT_STRATEGY) != Z_OK) return {};
    // deflateBound needs the initialised stream and gives the largest possible output, so a single
    // deflate call with Z_FINISH can complete.
    QByteArray out(int(deflateBound(&stream, uLong(data.size()))), Qt::Uninitialized);
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.constData()));
    stream.avail_in = uInt(data.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = uInt(out.size());
    const int status = deflate(&stream, Z_FINISH);
    out.resize(qsizetype(stream.total_out));
    deflateEnd(&stream);
    return status == Z_STREAM_END ? out : QByteArray();
}

QByteArray gzipDecompress(const QByteArray& data) {
    if (data.isEmpty()) return {};
    z_stream stream{};
    if (inflateInit2(&stream, AutoDetectWindow) != Z_OK) return {};
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.constData()));
    stream.avail_in = uInt(data.size());
    QByteArray out;
    char chunk[16384];
    int status = Z_OK;
    // Each round yields up to 16384 bytes, so 40000 bytes arrive as 16384, 16384 and 7232.
    // Truncated input ends in an error status once inflate can make no progress, and the partial
    // output is then dropped.
    while (status == Z_OK) {
        stream.next_out = reinterpret_cast<Bytef*>(chunk);
        stream.avail_out = sizeof chunk;
        status = inflate(&stream, Z_NO_FLUSH);
        if (status != Z_OK && status != Z_STREAM_END) break;
        out.append(chunk, qsizetype(sizeof chunk - stream.avail_out));
    }
    inflateEnd(&stream);
    return status == Z_STREAM_END ? out : QByteArray();
}
