#include "nfe/model/textfilters.h"

#include "platform/text/accents.h"

using namespace Qt::StringLiterals;

namespace {

bool isHexDigit(QChar c) { return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F'); }

// The characters a "&#x..;" reference stands for: its digits read in pairs;
// when a pair is not hexadecimal the digits themselves are kept.
QString decodeHexReference(QStringView digits) {
    QString decoded;
    for (qsizetype i = 0; i + 1 < digits.size(); i += 2) {
        if (!isHexDigit(digits[i]) || !isHexDigit(digits[i + 1])) return digits.toString();
        decoded += QChar(char16_t(digits.mid(i, 2).toUInt(nullptr, 16)));
    }
    return decoded;
}

}  // namespace

QString trimBlanksAndControls(QStringView text) {
    qsizetype begin = 0, end = text.size();
    while (begin < end && text[begin].unicode() <= 0x20) ++begin;
    while (end > begin && text[end - 1].unicode() <= 0x20) --end;
    return text.mid(begin, end - begin).toString();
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
    return trimBlanksAndControls(result);
}

QString ReverterFiltroTextoXML(QStringView Texto) {
    QString result = Texto.toString();
    result.replace(u"&lt;"_s, u"<"_s);
    result.replace(u"&gt;"_s, u">"_s);
    result.replace(u"&quot;"_s, u"\""_s);
    result.replace(u"&#39;"_s, u"'"_s);
    // Every replacement is shorter than its reference, so this ends.
    for (qsizetype start; (start = result.indexOf(u"&#x")) >= 0;) {
        const qsizetype semicolon = result.indexOf(u';', start);
        const qsizetype end = semicolon < 0 ? result.size() : semicolon + 1;
        const QString reference = result.mid(start, end - start);
        const qsizetype digitsEnd = semicolon < 0 ? reference.size() : reference.size() - 1;
        const QString decoded = decodeHexReference(QStringView(reference).mid(3, digitsEnd - 3));
        result.replace(reference, decoded);
    }
    // Last, so "&amp;lt;" comes back as the text "&lt;".
    result.replace(u"&amp;"_s, u"&"_s);
    return trimBlanksAndControls(result);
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
