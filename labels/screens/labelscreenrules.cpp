/*
 * Holds the decisions shared by label screens: how typed text is searched, how descriptions and
 * quantities are written, and how saved settings become a print. A LabelScreenPolicy carries the
 * differences between screens. For a print, prepareLabelPrint turns the settings into checked
 * numbers, applyLabelPrint hands them to the component, and layoutFor picks the layout for its
 * model.
 */
#include "labels/screens/labelscreenrules.h"

#include "labels/component/labelerror.h"
#include "labels/component/zeduetq.h"
#include "labels/screens/labelsettings.h"
#include "platform/text/currency.h"

#include <limits>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

// The typed text as a whole number of the policy's width; 0 when it is none.
qint64 typedNumber(const QString& trimmed, const LabelScreenPolicy& policy) {
    // Empty text, letters and decimals fail the conversion and give 0. Without wideNumbers a value
    // beyond 32 bits does too, so 7891234567890 counts as no number.
    bool ok = false;
    const qint64 number = trimmed.toLongLong(&ok);
    if (!ok) return 0;
    if (!policy.wideNumbers &&
        (number > std::numeric_limits<qint32>::max() || number < std::numeric_limits<qint32>::min()))
        return 0;
    return number;
}

bool isBreak(QChar c) { return c == u'-' || c == u'\r' || c == u'\n'; }

}  // namespace

LabelScreenPolicy LabelScreenPolicy::arqox() {
    LabelScreenPolicy p;
    p.wideNumbers = false;
    p.barcodeSearch = false;
    p.enterScansBarcode = false;
    p.temperatureFromFile = true;
    return p;
}

LabelScreenPolicy LabelScreenPolicy::threeAcross() {
    LabelScreenPolicy p;
    p.hotterForPplb = true;
    return p;
}

LabelScreenPolicy LabelScreenPolicy::singleAcross() { return {}; }

// Zero means "not a number", so "0" is searched as a description. With barcodeSearch "123456" is a
// code and "1234567" a bar code; the characters are counted, so "0000042" is a bar code as well.
SearchField searchFieldFor(const QString& typed, const LabelScreenPolicy& policy) {
    const QString trimmed = typed.trimmed();
    if (typedNumber(trimmed, policy) == 0) return SearchField::Description;
    return policy.barcodeSearch && trimmed.size() >= 7 ? SearchField::Barcode : SearchField::Code;
}

bool enterScansBarcode(const QString& typed, const LabelScreenPolicy& policy) {
    const QString trimmed = typed.trimmed();
    return policy.enterScansBarcode && trimmed.size() > 6 && typedNumber(trimmed, policy) != 0;
}

// Splits the text at hyphens and line breaks and joins the pieces with one space: "ARROZ - TIPO 1"
// becomes "ARROZ TIPO 1". Breaks between quotes are kept, and a quote never closed protects the
// rest of the text.
QString printedDescription(const QString& description) {
    QStringList pieces;
    QString piece;
    QChar quote;
    for (const QChar c : description.trimmed()) {
        if (!quote.isNull()) {
            piece += c;
            if (c == quote) quote = QChar();
            continue;
        }
        if (isBreak(c)) {
            if (!piece.isEmpty()) pieces << piece;
            piece.clear();
            continue;
        }
        if (piece.isEmpty() && c == u' ') continue;
        if (c == u'\'' || c == u'"') quote = c;
        piece += c;
    }
    if (!piece.isEmpty()) pieces << piece;
    QString joined = pieces.value(0);
    for (qsizetype i = 1; i < pieces.size(); ++i) joined = joined.trimmed() + u' ' + pieces[i];
    return joined;
}

QString quantityFromStock(const Currency& stock) {
    QString text = stock.toPlain();
    // Zeros are cut only after a decimal point: "12.5000" becomes "12,5" and "10.00" becomes "10",
    // while "100" keeps its zeros.
    if (text.contains(u'.')) {
        while (text.endsWith(u'0')) text.chop(1);
        if (text.endsWith(u'.')) text.chop(1);
    }
    return text.replace(u'.', u',');
}

// Spaces around the number are accepted; empty text or "3,5" throws, which stops the print before
// it starts.
int wholeNumber(const QString& text) {
    bool ok = false;
    const int number = text.trimmed().toInt(&ok);
    if (!ok) throw std::invalid_argument(u"'%1' não é um valor inteiro válido"_s.arg(text).toStdString());
    return number;
}

LabelPrint prepareLabelPrint(const LabelSettings& settings, const QString& quantity, const LabelScreenPolicy& policy) {
    LabelPrint print;
    print.porta = settings.porta;
    print.fonte = wholeNumber(settings.fonte);
    print.avanco = wholeNumber(settings.avanco);
    print.modelo = settings.modelo;
    print.dpi = settings.dpi;
    // The temperature stays unset in the remaining cases, and applyLabelPrint then leaves the
    // component's own value alone.
    if (policy.temperatureFromFile) print.temperatura = wholeNumber(settings.temperatura);
    else if (policy.hotterForPplb && settings.modelo == int(TZEDuETQModelo::etqPplb)) print.temperatura = 10;
    print.copies = wholeNumber(quantity);
    return print;
}

void applyLabelPrint(TZEDuETQ& etq, const LabelPrint& print) {
    etq.SetPorta(print.porta);
    etq.SetAvanco(print.avanco);
    // A model or resolution number that is not recognised keeps what the component already has.
    if (const auto modelo = labelModel(print.modelo)) etq.SetModelo(*modelo);
    etq.SetLimparMemoria(true);
    if (const auto dpi = labelResolution(print.dpi)) etq.SetDPI(*dpi);
    if (print.temperatura) etq.SetTemperatura(*print.temperatura);
}

// Two models share the PPLB layout, and a component with no model set gets the PPLA one. ZPL II is
// refused with an error rather than sent commands of another language.
LabelLayout layoutFor(TZEDuETQModelo modelo) {
    switch (modelo) {
    case TZEDuETQModelo::etqPplb:
    case TZEDuETQModelo::etqEpl2:
        return LabelLayout::Pplb;
    case TZEDuETQModelo::etqZPLII:
        throw LabelError(
            u"Esta etiqueta não tem layout para impressoras ZPL II: escolha outro modelo na "
            u"configuração da impressora (F11)."_s);
    case TZEDuETQModelo::etqNenhum:
    case TZEDuETQModelo::etqPpla:
        break;
    }
    return LabelLayout::Ppla;
}
