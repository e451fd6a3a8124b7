/*
 * Turns the Base64 text of a docZip into the document's bytes in memory. Strict decoding comes
 * first, then zlib inflates piece by piece while the size is held against the limit, so an
 * oversized document is refused before it is unpacked whole.
 */
#include "nfe/model/doczip.h"

#include "nfe/model/dfexception.h"

#include <algorithm>
#include <zlib.h>

using namespace Qt::StringLiterals;

namespace {

constexpr int GzipOuZlib = 15 + 32;  // the header tells which

}  // namespace

QByteArray DescompactarDocZip(const QString& base64, qsizetype limite) {
    const auto decodificado =
        QByteArray::fromBase64Encoding(base64.trimmed().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decodificado || decodificado.decoded.isEmpty())
        throw EZEDuDFeException(u"Conteúdo do docZip não está em Base64"_s);
    const QByteArray& compactado = decodificado.decoded;

    z_stream fluxo{};
    if (inflateInit2(&fluxo, GzipOuZlib) != Z_OK) throw EZEDuDFeException(u"Falha ao iniciar a descompactação"_s);
    fluxo.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(compactado.constData()));
    fluxo.avail_in = uInt(compactado.size());
    // Inflates into a buffer grown by doubling, never past one byte over the limit.
    QByteArray documento;
    qsizetype produzido = 0;
    int estado = Z_OK;
    // Runs until the stream ends or fails. Input that stops short makes inflate return an error
    // code, which the test after the loop refuses.
    while (estado == Z_OK) {
        // Grows from 64 KiB to 128 KiB and so on, up to the limit plus one byte. That extra byte
        // tells a document of exactly the limit, which passes, from a longer one.
        if (produzido == documento.size())
            documento.resize(std::min(limite + 1, std::max<qsizetype>(64 * 1024, documento.size() * 2)));
        fluxo.next_out = reinterpret_cast<Bytef*>(documento.data() + produzido);
        fluxo.avail_out = uInt(documento.size() - produzido);
        estado = inflate(&fluxo, Z_NO_FLUSH);
        produzido = documento.size() - qsizetype(fluxo.avail_out);
        if (produzido > limite) {
            // zlib's state has no destructor, so it is released by hand before the throw.
            inflateEnd(&fluxo);
            throw EZEDuDFeException(u"Documento do docZip maior que o limite de %1 bytes"_s.arg(limite));
        }
    }
    documento.truncate(produzido);
    inflateEnd(&fluxo);
    if (estado != Z_STREAM_END) throw EZEDuDFeException(u"Conteúdo do docZip não é um arquivo compactado válido"_s);
    return documento;
}
