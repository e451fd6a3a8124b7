#include "nfe/model/textfilters.h"

#include "platform/text/accents.h"

#include <array>

using namespace Qt::StringLiterals;

namespace {

// A code point the XML text may hold: tab, line feed, carriage return and
// everything from the blank up, surrogates and the two non-characters aside.
bool isXmlCharacter(char32_t c) {
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
           (c >= 0x10000 && c <= 0x10FFFF);
}

// The value of a digit in the base, or -1.
int digitValue(QChar c, int base) {
    const char16_t u = c.unicode();
    int value = -1;
    if (u >= u'0' && u <= u'9') value = u - u'0';
    else if (u >= u'a' && u <= u'f') value = u - u'a' + 10;
    else if (u >= u'A' && u <= u'F') value = u - u'A' + 10;
    return value < base ? value : -1;
}

// The text a reference stands for, given its name between "&" and ";":
// one of the five predefined entities, or a decimal ("#233") or hexadecimal
// ("#xE9") character reference. Empty when it is none of these.
QString decodeReference(QStringView name) {
    static constexpr std::pair<const char16_t*, char16_t> predefined[] = {
        {u"lt", u'<'}, {u"gt", u'>'}, {u"amp", u'&'}, {u"quot", u'"'}, {u"apos", u'\''}};
    for (const auto& [entity, character] : predefined)
        if (name == QStringView(entity)) return QString(QChar(character));
    if (name.size() < 2 || name.front() != u'#') return {};
    const bool hexadecimal = name[1] == u'x';
    const QStringView digits = name.mid(hexadecimal ? 2 : 1);
    const int base = hexadecimal ? 16 : 10;
    char32_t codePoint = 0;
    for (QChar c : digits) {
        const int digit = digitValue(c, base);
        if (digit < 0 || codePoint > 0x10FFFF) return {};
        codePoint = codePoint * base + char32_t(digit);
    }
    if (digits.isEmpty() || !isXmlCharacter(codePoint)) return {};
    return QString::fromUcs4(&codePoint, 1);
}

}  // namespace

QStringView trimBlanksAndControls(QStringView text) {
    qsizetype begin = 0, end = text.size();
    while (begin < end && text[begin].unicode() <= 0x20) ++begin;
    while (end > begin && text[end - 1].unicode() <= 0x20) --end;
    return text.sliced(begin, end - begin);
}

bool FiltroTextoXMLMantem(bool RetirarEspacos, QStringView Texto, bool RetirarAcentos) {
    // Printable ASCII but the five characters XML escapes. Control
    // characters and line breaks are trimmed or replaced; outside printable
    // ASCII, accents are taken off.
    static constexpr auto mantido = [] {
        std::array<bool, 0x7F> tabela{};
        for (char16_t c = 0x20; c < 0x7F; ++c) tabela[c] = true;
        for (char16_t c : std::u16string_view(u"&<>\"'")) tabela[c] = false;
        return tabela;
    }();
    if (!Texto.isEmpty() && (Texto.front() == u' ' || Texto.back() == u' ')) return false;
    char16_t anterior = 0;
    for (const QChar c : Texto) {
        const char16_t code = c.unicode();
        if (code < mantido.size() ? !mantido[code] : RetirarAcentos) return false;
        if (code == u' ' && anterior == u' ' && RetirarEspacos) return false;
        anterior = code;
    }
    return true;
}

QString FiltrarTextoXML(bool RetirarEspacos, QStringView Texto, bool RetirarAcentos, QStringView QuebraDeLinha,
                        bool SubstituirQuebrasLinha) {
    QString result = RetirarAcentos ? foldAccents(Texto, AccentFolding::Decomposition) : Texto.toString();
    result.replace(u'&', u"&amp;"_s);
    result.replace(u'<', u"&lt;"_s);
    result.replace(u'>', u"&gt;"_s);
    result.replace(u'"', u"&quot;"_s);
    result.replace(u'\'', u"&#39;"_s);
    if (RetirarEspacos)
        while (result.contains(u"  "_s)) result.replace(u"  "_s, u" "_s);
    if (SubstituirQuebrasLinha && !trimBlanksAndControls(result).isEmpty()) {
        result.replace(u"\r\n"_s, u"\n"_s);
        result.replace(u'\r', u'\n');
        if (QuebraDeLinha != u"\n"_s) result.replace(u"\n"_s, QuebraDeLinha.toString());
    }
    return trimBlanksAndControls(result).toString();
}

QString ReverterFiltroTextoXML(QStringView Texto) {
    // One pass, so "&amp;lt;" comes back as the text "&lt;"; anything that is
    // not a reference stays as it is.
    constexpr qsizetype LongestName = 10;  // "#x10FFFF" and a little more
    QString result;
    result.reserve(Texto.size());
    qsizetype copied = 0;
    for (qsizetype amp = Texto.indexOf(u'&'); amp >= 0; amp = Texto.indexOf(u'&', amp + 1)) {
        const qsizetype semicolon = Texto.mid(amp + 1, LongestName + 1).indexOf(u';');
        if (semicolon < 0) continue;
        const QString decoded = decodeReference(Texto.mid(amp + 1, semicolon));
        if (decoded.isEmpty()) continue;
        result += Texto.mid(copied, amp - copied);
        result += decoded;
        copied = amp + semicolon + 2;
        amp = copied - 1;
    }
    result += Texto.mid(copied);
    return trimBlanksAndControls(result).toString();
}

QString ExecutarAjusteTagNro(bool Corrigir, QStringView Nro) {
    QString number = Nro.trimmed().toString();
    if (Corrigir && EhNumero(number) && number.size() < 3) number = number.rightJustified(3, u'0');
    return number;
}

bool EstaNaLista(QStringView Texto, QStringView Lista) {
    // The first character is the leading separator; an item counts only when
    // a separator closes it.
    qsizetype start = 1;
    for (qsizetype bar; start <= Lista.size() && (bar = Lista.indexOf(u'|', start)) >= 0; start = bar + 1) {
        const QStringView item = Lista.mid(start, bar - start);
        if (!item.isEmpty() && item.startsWith(Texto)) return true;
    }
    return false;
}

bool EhNumero(QStringView Texto) {
    if (Texto.isEmpty()) return false;
    for (QChar c : Texto)
        if (c < u'0' || c > u'9') return false;
    return true;
}
