/*
 * Turns raw printer data into readable text and appends stamped lines to a log file. The two
 * functions are independent: AnexarAoLog writes the line as given, so a caller with control bytes
 * to show passes them through TraduzirControles first.
 */
#include "labels/component/etqlog.h"

#include "platform/clock/shopclock.h"

#include <QDateTime>
#include <QFile>

using namespace Qt::StringLiterals;

QByteArray TraduzirControles(QByteArrayView linha) {
    // Indexed by byte value; a null entry has no name and falls back to its number, so byte 4
    // becomes "[4]".
    static const char* const nomes[32] = {"NUL",   "SOH",   "STX",   "ETX",   nullptr, "ENQ", "ACK",   nullptr,
                                          "BS",    "TAB",   "LF",    nullptr, "FF",    "CR",  nullptr, nullptr,
                                          nullptr, "WAK",   nullptr, nullptr, nullptr, "NAK", nullptr, nullptr,
                                          nullptr, nullptr, nullptr, "ESC",   "FS",    "GS",  nullptr, nullptr};
    QByteArray resultado;
    resultado.reserve(linha.size());
    for (const char c : linha) {
        // Where char is signed, byte 231 would read as -25, passing the test below 32 and indexing
        // before the table.
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 32 && byte <= 126) {
            resultado += c;
            continue;
        }
        const char* nome = byte < 32 ? nomes[byte] : nullptr;
        resultado += '[' + (nome ? QByteArray(nome) : QByteArray::number(byte)) + ']';
    }
    return resultado;
}

void AnexarAoLog(const QString& arquivo, const QByteArray& linha) {
    QFile log(arquivo);
    if (!log.open(QIODevice::WriteOnly | QIODevice::Append)) return;
    // The file is opened before the stamp is taken and closed again when log goes out of scope, on
    // each call.
    const QByteArray carimbo = shopNow().toString(u"dd/MM HH:mm:ss:zzz"_s).toLatin1();
    log.write("-- " + carimbo + ' ' + linha + "\r\n");
}
