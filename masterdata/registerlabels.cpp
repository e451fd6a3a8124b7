/*
 * Prints a register's product as a row of two or three labels. printRegisterLabels sets up the
 * label component, queues one row inside printWhileActive and then sends it. The settings have to
 * be applied before queuing, since the bar-code type follows the printer model set at that moment.
 * The geometry is chosen separately, by the layout and the ppla flag.
 */
#include "masterdata/registerlabels.h"

#include "app/textreportoutput.h"
#include "labels/component/productbarcode.h"
#include "labels/component/zeduetq.h"
#include "labels/screens/labelscreenrules.h"
#include "labels/screens/labelsettings.h"
#include "labels/screens/productlabel.h"
#include "labels/screens/productlabelscreen.h"
#include "platform/device/portmap.h"
#include "platform/text/numberformat.h"

using namespace Qt::StringLiterals;

namespace {

constexpr auto normal = TZEDuETQOrientacao::orNormal;

void labelText(TZEDuETQ& etq, int font, int vertical, int horizontal, const QString& value) {
    etq.ImprimirTexto(normal, font, 1, 1, vertical, horizontal, value, 0, false);
}

// Leaves out precoEtiqueta and fantasia, so the three-column row, which is built from this product
// alone, never receives them. The two-column row reads both straight from the RegisterLabel.
ProductLabel productOf(const RegisterLabel& label) {
    ProductLabel product;
    product.codigo = label.codigo;
    product.descricao = label.descricao;
    product.barras = label.barras;
    product.preco = label.preco;
    return product;
}

}  // namespace

// The same row as the label screens' three across on PPLA: its Code 128
// fitted to the columns, or refused naming the product.
void queueThreeColumns(TZEDuETQ& etq, const RegisterLabel& label) { queueThreeAcrossPpla(etq, productOf(label)); }

// The bar-code type is the printer's, whichever layout the setting chose:
// a type of another language makes the printer refuse the job.
LabelLanguage printerLanguage(const TZEDuETQ& etq) {
    switch (etq.Modelo()) {
    case TZEDuETQModelo::etqPpla:
        return LabelLanguage::Ppla;
    case TZEDuETQModelo::etqZPLII:
        return LabelLanguage::ZplII;
    default:
        return LabelLanguage::Epl2;
    }
}

void queueTwoColumns(TZEDuETQ& etq, const RegisterLabel& label, bool ppla) {
    // Shows precoEtiqueta, not preco. Code 42 starts the line as Cod:00042.
    const QString codeLine = u"Cod:"_s + formatFloat(u"00000", Currency(label.codigo)) + u"  R$ "_s +
                             formatFloat(u"###0.00", label.precoEtiqueta);
    // Worked out before the loop, so that a refused bar code throws while no text is queued yet.
    const LabelBarcode barcode = productBarcode(productOf(label), printerLanguage(etq));
    for (int i = 0; i < 2; ++i) {
        if (ppla) {
            // Text and bars do not shift by the same amount between columns: text goes from 65 to
            // 605, bars from 55 to 585. Moving a column means changing both pairs.
            const int column = i == 0 ? 65 : 605;
            labelText(etq, 2, 240, column, label.fantasia);
            labelText(etq, 2, 200, column, codeLine);
            labelText(etq, 2, 165, column, label.descricao.left(30));
            // Empty bar-code data leaves out the bars only; the text of the label is still queued.
            if (!barcode.data.isEmpty())
                etq.ImprimirBarras(normal, barcode.type, u"2"_s, u"3"_s, 20, i == 0 ? 55 : 585, barcode.data, 100,
                                   TZEDuETQBarraExibeCodigo::becPadrao);
        } else {
            // Vertical positions run the opposite way from the ppla branch: the name has the
            // smallest value (60) and the bars the largest (180), where ppla has 240 and 20.
            const int column = i == 0 ? 20 : 520;
            labelText(etq, 3, 60, column, label.fantasia);
            labelText(etq, 2, 135, column, codeLine);
            labelText(etq, 2, 95, column, label.descricao.left(30));
            if (!barcode.data.isEmpty())
                etq.ImprimirBarras(normal, barcode.type, u"2"_s, u"2"_s, 180, i == 0 ? 100 : 600, barcode.data, 80,
                                   TZEDuETQBarraExibeCodigo::becSIM);
        }
    }
}

void applyRegisterLabelSettings(TZEDuETQ& etq, const LabelSettings& settings) {
    etq.SetPorta(settings.porta);
    // A model text that labelModel does not recognise leaves the component's current model in
    // force. The resolution below works the same way.
    if (const auto modelo = labelModel(settings.modelo)) etq.SetModelo(*modelo);
    etq.SetAvanco(wholeNumber(settings.avanco));
    if (const auto dpi = labelResolution(settings.dpi)) etq.SetDPI(*dpi);
    etq.SetLimparMemoria(true);
}

bool printRegisterLabels(RegisterLabelLayout layout, const RegisterLabel& label, int copies, bool ppla) {
    if (!labelSettingsExist()) return false;
    // The register's component starts with its design values: PPLB on LPT1.
    TZEDuETQ etq(programPorts());
    etq.SetModelo(TZEDuETQModelo::etqPplb);
    etq.SetPorta(u"LPT1"_s);
    applyRegisterLabelSettings(etq, readLabelSettings(LabelSettingsDefaults::productRegister()));
    printWhileActive(etq, [&] {
        const bool queued = queueRow([&] {
            if (layout == RegisterLabelLayout::ThreeColumns) queueThreeColumns(etq, label);
            else queueTwoColumns(etq, label, ppla);
        });
        // Nothing is sent when queueRow answers false.
        if (queued) etq.Imprimir(copies, etq.Avanco());
    });
    // True says that confetq.ini was found, not that a label was printed.
    return true;
}
