#include "boleto/engine/fieldformat.h"

#include "platform/text/currency.h"

using namespace Qt::StringLiterals;

QString SomenteNumeros(QStringView text) {
    QString digits;
    digits.reserve(text.size());
    for (QChar ch : text)
        if (ch >= u'0' && ch <= u'9') digits += ch;
    return digits;
}

QString ZerosAEsquerda(std::int64_t value, int width) { return CompletarEsquerda(QString::number(value), width, u'0'); }

QString CompletarEsquerda(QStringView text, int width, QChar fill) {
    if (width <= 0) return {};
    if (text.size() >= width) return text.left(width).toString();
    return QString(width - text.size(), fill).append(text);
}

QString CompletarDireita(QStringView text, int width, QChar fill) {
    if (width <= 0) return {};
    if (text.size() >= width) return text.left(width).toString();
    return text.toString().append(QString(width - text.size(), fill));
}

Currency ArredondarABNT(Currency value, int decimals) { return value.rounded(decimals, Rounding::HalfEven); }

Currency TruncarDecimais(Currency value, int decimals) { return value.rounded(decimals, Rounding::Truncate); }

namespace {

// Base letters of Windows-1252 0xC0..0xFF (the same code points as Latin-1).
constexpr char16_t kFolded[64 + 1] =
    u"AAAAAAACEEEEIIII"  // C0..CF
    u"DNOOOOOx0UUUUYbB"  // D0..DF
    u"aaaaaaaceeeeiiii"  // E0..EF
    u"onooooo/0uuuuyby";  // F0..FF

}  // namespace

QString RemoverAcentos(QStringView text) {
    QString out;
    out.reserve(text.size());
    for (QChar ch : text) {
        const char16_t c = ch.unicode();
        if (c >= 0xC0 && c <= 0xFF) out += QChar(kFolded[c - 0xC0]);
        else if ((c >= 0x20 && c <= 0x7E) || c == 0x08 || c == u'\r' || c == u'\n') out += ch;
        else out += u' ';
    }
    return out;
}

QString CaminhoComBarra(QStringView path) {
    QString p = path.trimmed().toString();
    if (!p.isEmpty() && !p.endsWith(u'/') && !p.endsWith(u'\\')) p += u'/';
    return p;
}

QString CaminhoSemBarra(QStringView path) {
    QString p = path.trimmed().toString();
    while (p.endsWith(u'/') || p.endsWith(u'\\')) p.chop(1);
    return p;
}

bool LerInteiro(QStringView text, std::int64_t& value) {
    text = text.trimmed();
    if (text.isEmpty() || text.size() > 18) return false;
    std::int64_t n = 0;
    for (QChar ch : text) {
        if (ch < u'0' || ch > u'9') return false;
        n = n * 10 + (ch.unicode() - u'0');
    }
    value = n;
    return true;
}
