/*
 * Lays out the receipt labels for two kinds of printer. For the thermal one,
 * prepareReceiptLabelPrint checks the settings and yields the print values, and
 * queueReceiptLabelPpla then queues one row of two labels on the component. For the dot-matrix
 * one, writeTextLabels and writeItemList fill a TextReport through LinePages, which starts each
 * page when it is asked for. Nothing here starts the printing itself; that is left to the caller.
 */
#include "labels/screens/receiptlabelprints.h"

#include "labels/component/labelerror.h"
#include "labels/component/productbarcode.h"
#include "labels/component/zeduetq.h"
#include "labels/screens/labelscreenrules.h"
#include "labels/screens/labelsettings.h"
#include "labels/screens/productlabel.h"
#include "platform/text/numberformat.h"
#include "platform/textprint/textreport.h"

using namespace Qt::StringLiterals;

namespace {

QString dayText(QDate day) { return day.toString(u"dd/MM/yyyy"_s); }

// The name of the language a Modelo of confetq.ini names, when it is not
// PPLA; none leaves the screen's own PPLA.
QString otherLanguage(int modelo) {
    // A number that labelModel does not recognise counts as PPLA, so it ends with the empty text,
    // like etqNenhum.
    switch (labelModel(modelo).value_or(TZEDuETQModelo::etqPpla)) {
    case TZEDuETQModelo::etqPplb:
        return u"PPLB"_s;
    case TZEDuETQModelo::etqZPLII:
        return u"ZPL II"_s;
    case TZEDuETQModelo::etqEpl2:
        return u"EPL2"_s;
    case TZEDuETQModelo::etqNenhum:
    case TZEDuETQModelo::etqPpla:
        break;
    }
    return {};
}

// A page per line, each line on line 1.
class LinePages {
public:
    explicit LinePages(TextReport& report) : report_(report) {}
    TextReport& next() {
        // The first call uses the page the report is already on; a newPage there would put a blank
        // label in front. Later calls move on before writing, so no empty page trails the last one
        // either.
        if (started_) report_.newPage();
        started_ = true;
        return report_;
    }

private:
    TextReport& report_;
    bool started_ = false;
};

}  // namespace

LabelPrint prepareReceiptLabelPrint(const LabelSettings& settings) {
    // The label has a layout in PPLA only; another language would print its
    // commands as text, or nothing.
    if (const QString language = otherLanguage(settings.modelo); !language.isEmpty())
        throw LabelError(u"Estas etiquetas são impressas na linguagem PPLA (Argox), e a impressora está configurada "
                         "para %1: escolha o modelo etqPpla na configuração da impressora (F6)."_s.arg(language));
    LabelPrint print;
    print.porta = settings.porta;
    // The language has been checked by now, so a printer of another language gets that message
    // even when Fonte or Avanco is wrong too.
    print.fonte = wholeNumber(settings.fonte);
    print.avanco = wholeNumber(settings.avanco);
    // Set outright rather than copied: etqNenhum and unrecognised models pass the check above and
    // still have to print as PPLA.
    print.modelo = int(TZEDuETQModelo::etqPpla);
    print.dpi = settings.dpi;
    return print;
}

// Blanks around the number are accepted: " 3 " gives 3, while "2,5", "abc" and an empty field give
// 0.
int receiptLabelCopies(const QString& quantity) {
    bool ok = false;
    const int copies = quantity.trimmed().toInt(&ok);
    return ok ? copies : 0;
}

void queueReceiptLabelPpla(TZEDuETQ& etq, const ReceiptLabelItem& item, const QString& fantasia,
                           const Currency& price) {
    using O = TZEDuETQOrientacao;
    const QString codeAndPrice =
        u"Cod:"_s + formatFloat(u"00000", Currency(item.PRO_CODIGO)) + u"  R$ "_s + formatFloat(u"###0.00", price);
    const QString description = item.PRO_DESCRICAO.left(30);
    ProductLabel product;
    product.codigo = item.PRO_CODIGO;
    product.descricao = item.PRO_DESCRICAO;
    product.barras = item.PRO_CODBARRAS;
    // Worked out before the first ImprimirTexto because it may throw; inside the loop, a refusal
    // would leave half a label queued.
    const LabelBarcode barcode = productBarcode(product, LabelLanguage::Ppla);
    // Each pair holds the text column and the bar code column of one label: 65 and 55 for the
    // left, 605 and 585 for the right. The rows are shared, so the two labels differ in nothing
    // else.
    for (const auto& [textColumn, barcodeColumn] : {std::pair{65, 55}, std::pair{605, 585}}) {
        etq.ImprimirTexto(O::orNormal, 2, 1, 1, 240, textColumn, fantasia, 0, false);
        etq.ImprimirTexto(O::orNormal, 2, 1, 1, 200, textColumn, codeAndPrice, 0, false);
        etq.ImprimirTexto(O::orNormal, 2, 1, 1, 165, textColumn, description, 0, false);
        // A product with no bar code data still gets its label, with the three texts alone.
        if (!barcode.data.isEmpty())
            etq.ImprimirBarras(O::orNormal, barcode.type, u"2"_s, u"3"_s, 20, barcodeColumn, barcode.data, 100,
                               TZEDuETQBarraExibeCodigo::becPadrao);
    }
}

bool writeTextLabels(TextReport& report, const std::vector<ReceiptLabelItem>& items, const QString& empresa) {
    LinePages pages(report);
    bool any = false;
    for (const ReceiptLabelItem& item : items) {
        const QString product =
            u"Produto: "_s + formatFloat(u"000000", Currency(item.PRO_CODIGO)) + u" - "_s + item.PRO_DESCRICAO;
        const QString price = u"Preco  : "_s + formatFloat(u"###,##0.00", item.labelPrice());
        // A count of 0 skips the item without starting a page. An item of quantity 3 takes three
        // pages with the same text, and `any` turns true with the first page of the whole run.
        for (int label = textLabelCount(item.ICO_QUANTIDADE); label > 0; --label) {
            TextReport& page = pages.next();
            page.print(1, 1, empresa);
            page.print(2, 1, product);
            page.print(3, 1, price);
            any = true;
        }
    }
    return any;
}

void writeItemList(TextReport& report, const std::vector<ReceiptLabelItem>& items, const QString& fantasia, QDate first,
                   QDate last, const QDateTime& issued) {
    LinePages pages(report);
    const QString rule(40, u'-');
    pages.next().printCentered(1, 20, fantasia.left(40));
    pages.next().printCentered(
        1, 20, u"Emitido em "_s + dayText(issued.date()) + u' ' + issued.time().toString(u"HH:mm:ss"_s));
    pages.next().printCentered(1, 20, u"De "_s + dayText(first) + u" a "_s + dayText(last));
    pages.next().print(1, 1, rule);
    TextReport& headings = pages.next();
    headings.print(1, 1, u"Cod.  "_s);
    headings.print(1, 7, u"Descricao"_s);
    headings.print(1, 34, u" Quant."_s);
    pages.next().print(1, 1, rule);
    for (const ReceiptLabelItem& item : items) {
        TextReport& line = pages.next();
        line.print(1, 1, formatFloat(u"00000", Currency(item.PRO_CODIGO)));
        // The cut keeps the columns apart: 25 characters from column 7 end at column 31, and the
        // quantity starts at 34.
        line.print(1, 7, item.PRO_DESCRICAO.left(25));
        line.printNumber(1, 34, u"###0.00"_s, item.ICO_QUANTIDADE);
    }
}
