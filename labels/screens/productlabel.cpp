/*
 * Turns one product into text and bar code calls on the label component, with one queue function
 * for each label size and printer language. A queue function first encodes the bar code, which may
 * throw, then prepares its strings and sends them to fixed positions. The three-across layouts
 * also fit the bar width to the columns and set the print width in between. None of them activates
 * or closes the component; that is left to the caller.
 */
#include "labels/screens/productlabel.h"

#include "app/centraliza.h"
#include "labels/component/code128.h"
#include "labels/component/productbarcode.h"
#include "labels/component/zeduetq.h"
#include "labels/screens/labelscreenrules.h"
#include "platform/db/dataset.h"
#include "platform/text/numberformat.h"

#include <array>

using namespace Qt::StringLiterals;

namespace {

using O = TZEDuETQOrientacao;
using B = TZEDuETQBarraExibeCodigo;

// Short form for upright text of single width; multV stretches the height alone.
void text(TZEDuETQ& etq, int fonte, int multV, int vertical, int horizontal, const QString& texto, int subFonte = 0) {
    etq.ImprimirTexto(O::orNormal, fonte, 1, multV, vertical, horizontal, texto, subFonte, false);
}

// Full form for text that is turned or doubled in width; its sub-font is fixed at 0.
void text(TZEDuETQ& etq, O orientacao, int fonte, int multH, int multV, int vertical, int horizontal,
          const QString& texto) {
    etq.ImprimirTexto(orientacao, fonte, multH, multV, vertical, horizontal, texto, 0, false);
}

// A bar code worked out for the label's language; none for a product without a code.
void barcode(TZEDuETQ& etq, const LabelBarcode& b, O orientacao, const QString& larga, const QString& fina,
             int vertical, int horizontal, int altura, B exibeCodigo) {
    // Returning quietly here lets the texts of the label still print when the product has no bar
    // code.
    if (b.data.isEmpty()) return;
    etq.ImprimirBarras(orientacao, b.type, larga, fina, vertical, horizontal, b.data, altura, exibeCodigo);
}

// Four inches across the head, in dots; a "203 dpi" head has 8 dots a
// millimetre, 813 across.
int fourInchStock(TZEDuETQDPI dpi) { return dpi == TZEDuETQDPI::dpi203 ? 813 : 4 * PontosPorPolegada(dpi); }

// The bar code of a three-across row with its bar widths.
struct RowBarcode {
    // The widths of 2 below stay in force for a code that is not Code 128, where code128Modules is
    // 0 and no fitting takes place.
    LabelBarcode barcode;
    QString larga = u"2"_s;
    QString fina = u"2"_s;
};

// Sets the job's print width to the stock and fits the product's bar code to
// the columns whose bar codes start at `columns`, before anything is queued.
RowBarcode startThreeAcrossRow(TZEDuETQ& etq, const ProductLabel& product, LabelLanguage language,
                               const std::array<int, 3>& columns) {
    const int stock = fourInchStock(etq.DPI());
    // A code that cannot be printed throws here, before the job's print width is touched.
    RowBarcode row{productBarcode(product, language)};
    if (row.barcode.code128Modules > 0 && !row.barcode.data.isEmpty()) {
        QList<int> starts;
        // The left margin is added before converting, so the fit is tested where the code really
        // starts and in the same unit as the stock. With no margin and 8 dots a millimetre, column
        // 65 is 6.5 mm, or 52 dots.
        for (int column : columns) starts << etq.toDots(column + etq.MargemEsquerda());
        // The last argument is the widest module to try; an empty result means that not even one
        // dot a module fits.
        const std::optional<int> module = widestFittingModule(row.barcode.code128Modules, starts, stock, 2);
        if (!module) throw BarcodeRefused::tooWide(product);
        // A module of 1 gives narrow 1 and wide 1 on PPLA, but narrow 1 and wide 2 on EPL2 and ZPL
        // II.
        row.fina = QString::number(*module);
        // Code 128 is drawn from the narrow bar alone; EPL2 wants a wide one of 2 at least.
        if (language == LabelLanguage::Ppla) row.larga = row.fina;
    }
    // Set after the fit, so a refused product leaves the width of the job unchanged.
    etq.SetPrintWidth(stock);
    return row;
}

void barcode(TZEDuETQ& etq, const RowBarcode& row, int vertical, int horizontal) {
    barcode(etq, row.barcode, O::orNormal, row.larga, row.fina, vertical, horizontal, 70, B::becPadrao);
}

// The three columns of the 3 x 2 and 5 x 3 cm labels: the description, a
// second line on one row across and the bar code (the first one 5 left of
// its texts).
void queueThreeColumns(TZEDuETQ& etq, const ProductLabel& product, const QString& secondLine, int secondLineShift,
                       LabelLanguage language) {
    // The two arrays are parallel: the same index is the same label across, so a column moved in
    // one usually has to move in the other.
    constexpr std::array texts{70, 390, 725};
    constexpr std::array barcodes{65, 390, 725};
    // One fit serves the whole row, because the three labels carry the same product; its widths
    // are those that suit all the columns.
    const RowBarcode row = startThreeAcrossRow(etq, product, language, barcodes);
    for (size_t column = 0; column < texts.size(); ++column) {
        text(etq, 2, 1, 180, texts[column], product.descricao.left(18));
        // The shift moves the second line alone. With 120 it starts at 190, 510 and 845 instead of
        // 70, 390 and 725.
        text(etq, 2, 1, 140, texts[column] + secondLineShift, secondLine);
        barcode(etq, row, 20, barcodes[column]);
    }
}

// "99,90  Cod:057": the price and the code of the several-across layouts.
QString priceAndCode(const ProductLabel& product) {
    // Codes shorter than three digits are padded with zeros; longer ones print in full.
    return formatFloat(u"####0.00", product.preco) + u"  Cod:"_s + formatFloat(u"###000", Currency(product.codigo));
}

// The cost code: the cost in cents, at least four digits.
QString costCode(const Currency& custo) { return formatFloat(u"####0000", custo * 100).trimmed(); }

}  // namespace

// The closing sentence is added to whatever is passed, so `why` has to be a complete sentence of
// its own.
BarcodeRefused::BarcodeRefused(const QString& why)
    : LabelError(why + u" A etiqueta deste produto não foi impressa."_s) {}

BarcodeRefused BarcodeRefused::tooWide(const ProductLabel& product) {
    // The three values go in through a single arg call, which replaces all markers in one pass; a
    // "%1" inside a description is therefore not taken for a marker.
    return BarcodeRefused(u"O código de barras %1 do produto %2 - %3 não cabe nas etiquetas de três carreiras, nem "
                          u"com as barras mais finas da impressora."_s.arg(
                              product.barras.trimmed(), QString::number(product.codigo), product.descricao.trimmed()));
}

LabelBarcode productBarcode(const ProductLabel& product, LabelLanguage language) {
    // An empty answer means the code can be printed; otherwise the text is the reason to show,
    // already naming the product.
    const QString why = unprintableBarcode(product.barras, product.codigo, product.descricao);
    if (!why.isEmpty()) throw BarcodeRefused(why);
    return labelBarcode(product.barras, language);
}

ProductLabel productLabelFrom(const Dataset& products) {
    // The fields are copied out of the row, so the result stays valid when the dataset moves on or
    // closes. Seven columns are read, and a query that feeds labels has to select them all.
    ProductLabel product;
    product.codigo = products.fieldByName(u"PRO_CODIGO"_s).asInteger();
    product.descricao = products.fieldByName(u"DESCRICAO"_s).asString();
    product.barras = products.fieldByName(u"PRO_CODBARRAS"_s).asString();
    product.preco = products.fieldByName(u"PRECO"_s).asCurrency();
    product.custo = products.fieldByName(u"CUSTO"_s).asCurrency();
    product.prazo = products.fieldByName(u"PRPRAZO"_s).asCurrency();
    product.referencia = products.fieldByName(u"REFERENCIA"_s).asString();
    return product;
}

// Price, bar code and description come from `shown`; just the product code comes from `stored`.
// Rows count from the bottom, so 150 is the top line and the bar code at 12 the lowest.
void queueSingleAcrossPpla(TZEDuETQ& etq, const ProductLabel& shown, const ProductLabel& stored, int fonte,
                           int comCus) {
    const LabelBarcode code = productBarcode(shown, LabelLanguage::Ppla);
    const QString d = printedDescription(shown.descricao);
    // With the cost code the rest of the description is cut to 15 characters. A cost of 12,34 adds
    // ".1234", which makes 20 at most and stays within the 22 of the first line.
    const QString secondLine =
        comCus == 1 ? d.mid(22, 15).trimmed() + u'.' + costCode(shown.custo) : d.mid(22, 22).trimmed();
    text(etq, 2, 1, 150, 35, u"R$"_s + formatFloat(u"###0.00", shown.preco));
    text(etq, 2, 1, 150, 235, u"C:"_s + formatFloat(u"###000", Currency(stored.codigo)));
    text(etq, fonte, 1, 110, 35, d.left(22));
    text(etq, fonte, 1, 80, 35, secondLine);
    barcode(etq, code, O::orNormal, u"1"_s, u"2"_s, 12, 60, 60, B::becNAO);
}

// Here the description alone comes from `shown`; bar code and price are those of `stored`, so a
// purchase item's price does not reach this label.
void queueSingleAcrossEpl2(TZEDuETQ& etq, const ProductLabel& shown, const ProductLabel& stored, int fonte) {
    const LabelBarcode code = productBarcode(stored, LabelLanguage::Epl2);
    const QString d = printedDescription(shown.descricao);
    text(etq, fonte, 1, 10, 370, d.left(21), 160);
    text(etq, fonte, 1, 40, 370, d.mid(21, 21), 160);
    barcode(etq, code, O::orNormal, u"2"_s, u"2"_s, 70, 380, 60, B::becSIM);
    // The price is centred in 21 characters, the length of the two description lines above it.
    text(etq, fonte, 1, 160, 370, Centraliza(u"R$ "_s + formatFloat(u"#,##0.00", stored.preco), 21), 160);
}

void queueTwoAcrossPpla(TZEDuETQ& etq, const ProductLabel& product, int fonte) {
    const LabelBarcode code = productBarcode(product, LabelLanguage::Ppla);
    const QString d = printedDescription(product.descricao);
    const QString priceLine = u"Cod:"_s + formatFloat(u"00000", Currency(product.codigo)) + u"  R$ "_s +
                              formatFloat(u"###0.00", product.preco);
    // The same label is queued twice, 52.5 mm apart, so one row across always carries two copies.
    for (int horizontal : {40, 565}) {
        text(etq, 2, fonte, 150, horizontal, d.left(30));
        text(etq, 2, 1, 110, horizontal, priceLine);
        barcode(etq, code, O::orNormal, u"2"_s, u"2"_s, 20, horizontal, 70, B::becNAO);
    }
}

void queueTwoAcrossPplb(TZEDuETQ& etq, const ProductLabel& product) {
    const LabelBarcode code = productBarcode(product, LabelLanguage::Epl2);
    // The description is just trimmed, not passed through printedDescription, so a "-" in it is
    // printed. Its first 42 characters fill two lines of 21.
    const QString d = product.descricao.trimmed();
    for (int horizontal : {180, 555}) {
        text(etq, 2, 3, 5, horizontal, d.left(21));
        text(etq, 2, 3, 70, horizontal, d.mid(21, 21));
        text(etq, 3, 1, 145, horizontal, priceAndCode(product));
        barcode(etq, code, O::orNormal, u"2"_s, u"2"_s, 175, horizontal, 40, B::becSIM);
    }
}

void queueFourByThreePpla(TZEDuETQ& etq, const ProductLabel& shown, const ProductLabel& stored, int fonte,
                          const QString& tradeName) {
    const LabelBarcode code = productBarcode(shown, LabelLanguage::Ppla);
    const QString d = printedDescription(shown.descricao);
    // The trade name is printed at double width and centred in 12 characters.
    text(etq, O::orNormal, 2, 2, 1, 300, 40, Centraliza(tradeName.trimmed(), 12));
    barcode(etq, code, O::orNormal, u"1"_s, u"2"_s, 160, 80, 100, B::becPadrao);
    text(etq, O::orNormal, 2, 2, 1, 120, 120, u"R$ "_s + formatFloat(u"###0.00", shown.preco));
    // The description is printed in pieces of 24 and 15 characters; what goes beyond 39 is
    // dropped.
    text(etq, fonte, 1, 90, 35, d.left(24));
    text(etq, fonte, 1, 55, 35, d.mid(24, 15));
    text(etq, fonte, 1, 15, 35, u"C:"_s + formatFloat(u"00000", Currency(stored.codigo)));
}

void queueFourByThreeEpl2(TZEDuETQ& etq, const ProductLabel& shown, const ProductLabel& stored, int fonte,
                          const QString& tradeName) {
    const LabelBarcode code = productBarcode(stored, LabelLanguage::Epl2);
    const QString d = printedDescription(shown.descricao);
    text(etq, O::orNormal, 2, 2, 1, 30, 350, Centraliza(tradeName.trimmed(), 12));
    barcode(etq, code, O::orNormal, u"2"_s, u"2"_s, 70, 390, 90, B::becSIM);
    text(etq, O::orNormal, 2, 2, 1, 190, 350, u"R$ "_s + formatFloat(u"#,##0.00", stored.preco));
    text(etq, fonte, 1, 235, 350, d.left(24));
    text(etq, fonte, 1, 265, 350, d.mid(24, 15));
    // The code shares row 265 with the second piece of the description, starting 25 mm to its
    // right. Lengthening that piece would bring it closer to the code.
    text(etq, fonte, 1, 265, 600, u"C:"_s + formatFloat(u"00000", Currency(stored.codigo)));
}

void queueThreeAcrossPpla(TZEDuETQ& etq, const ProductLabel& product) {
    queueThreeColumns(etq, product, priceAndCode(product), 0, LabelLanguage::Ppla);
}

void queueThreeAcrossPplb(TZEDuETQ& etq, const ProductLabel& product) {
    constexpr std::array columns{45, 375, 690};
    // Texts and bar codes share one set of columns here. The set given to the fit must be the one
    // drawn below, or the chosen width would belong to other positions.
    const RowBarcode row = startThreeAcrossRow(etq, product, LabelLanguage::Epl2, columns);
    for (int horizontal : columns) {
        text(etq, 2, 3, 15, horizontal, product.descricao.left(18));
        text(etq, 2, 1, 80, horizontal, priceAndCode(product));
        barcode(etq, row, 120, horizontal);
    }
}

void queueTearOffPpla(TZEDuETQ& etq, const ProductLabel& product, const QString& companyName) {
    // This bar code is turned by 90 degrees and runs along the label, so the column fit of
    // startThreeAcrossRow is not used and the print width is not set.
    const LabelBarcode barras = productBarcode(product, LabelLanguage::Ppla);
    const QString code = u"Cod:"_s + formatFloat(u"###000", Currency(product.codigo));
    const QString price = u"R$ "_s + formatFloat(u"####0.00", product.preco);
    struct Column {
        int turned, stub;
    };
    // In the turned part, each further line lies to the right of the one before. The first label
    // has its bar code at 150 and texts at 190, 230 and 330, which ends before the next stub at
    // 390.
    for (const Column& column : {Column{150, 55}, Column{480, 390}, Column{850, 725}}) {
        barcode(etq, barras, O::or90, u"2"_s, u"2"_s, 180, column.turned, 80, B::becPadrao);
        text(etq, O::or90, 2, 1, 1, 180, column.turned + 40, code);
        text(etq, O::or90, 2, 1, 1, 180, column.turned + 80, product.descricao.left(20));
        text(etq, O::or90, 1, 1, 2, 180, column.turned + 180, companyName.left(20));
        text(etq, O::orNormal, 2, 2, 2, 80, column.stub, price);
        text(etq, O::orNormal, 2, 2, 1, 30, column.stub, code);
    }
}

void queueThreeAcrossZpl(TZEDuETQ& etq, const ProductLabel& product, bool reference) {
    // The reference stands 120 right of where the price would.
    if (reference) {
        queueThreeColumns(etq, product, product.referencia, 120, LabelLanguage::ZplII);
        return;
    }
    // An instalment price above zero wins: 120,00 is printed even when the normal price is 99,90.
    // At zero the normal price is used.
    const Currency price = product.prazo > Currency() ? product.prazo : product.preco;
    queueThreeColumns(etq, product, formatFloat(u"####0.00", price), 0, LabelLanguage::ZplII);
}
