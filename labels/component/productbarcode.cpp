#include "labels/component/productbarcode.h"

#include "labels/component/code128.h"
#include "platform/text/code128charset.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// Digits only, the last one the EAN check digit of the others (weights 3
// and 1 from the right).
bool validEan(const QString& code) {
    if (!std::all_of(code.begin(), code.end(), [](QChar c) { return c >= u'0' && c <= u'9'; })) return false;
    int sum = 0;
    for (qsizetype i = code.size() - 2, weight = 3; i >= 0; --i, weight = 4 - weight)
        sum += int(code[i].unicode() - u'0') * int(weight);
    return code.back().unicode() - u'0' == (10 - sum % 10) % 10;
}

// Code 128 data for ZPL II in its plain mode, with the subsets named: a start
// code, a change code before each further run, and ">" itself as ">0".
QString zplCode128(const QList<Code128Run>& runs) {
    QString data;
    for (qsizetype i = 0; i < runs.size(); ++i) {
        const Code128Run& run = runs[i];
        if (i == 0) data += run.subsetC ? u">;"_s : u">:"_s;
        else data += run.subsetC ? u">5"_s : u">6"_s;
        data += run.subsetC ? run.text : QString(run.text).replace(u'>', u">0"_s);
    }
    return data;
}

}  // namespace

ProductSymbology productSymbology(const QString& code) {
    const QString trimmed = code.trimmed();
    if (trimmed.size() == 13 && validEan(trimmed)) return ProductSymbology::Ean13;
    if (trimmed.size() == 8 && validEan(trimmed)) return ProductSymbology::Ean8;
    return ProductSymbology::Code128;
}

LabelBarcode labelBarcode(const QString& storedCode, LabelLanguage language) {
    // Types by symbology (EAN-13, EAN-8, Code 128) in each language; the PPLA
    // and EPL2 Code 128 types choose their subsets themselves.
    struct Types {
        const char16_t *ean13, *ean8, *code128;
    };
    static constexpr Types types[] = {{u"F", u"G", u"E"}, {u"E30", u"E80", u"1"}, {u"E", u"8", u"C"}};
    const Types& t = types[int(language)];
    const QString code = storedCode.trimmed();
    switch (productSymbology(code)) {
    case ProductSymbology::Ean13:
        return {QString::fromUtf16(t.ean13), code};
    case ProductSymbology::Ean8:
        return {QString::fromUtf16(t.ean8), code};
    case ProductSymbology::Code128:
        break;
    }
    const bool zpl = language == LabelLanguage::ZplII;
    const QList<Code128Run> runs = code128Runs(code, zpl);
    return {QString::fromUtf16(t.code128), zpl ? zplCode128(runs) : code, code128Modules(runs)};
}

QString unprintableBarcode(const QString& storedCode, int codigo, const QString& descricao) {
    const QString code = storedCode.trimmed();
    const QStringList outside = charactersOutsideCode128(code);
    if (outside.isEmpty()) return {};
    return u"O código de barras %1 do produto %2 - %3 tem caracteres que um código de barras não representa (%4): "
           u"use só letras sem acento, algarismos e sinais comuns."_s.arg(
               code, QString::number(codigo), descricao.trimmed(), outside.join(u", "_s));
}
