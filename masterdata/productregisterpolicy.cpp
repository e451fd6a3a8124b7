/*
 * Keeps one table with a row of settings per product register variant and hands out read-only
 * references into it. A row starts from the defaults of the struct, so the code states only where
 * a variant departs from them.
 */
#include "masterdata/productregisterpolicy.h"

#include <array>

using namespace Qt::StringLiterals;

const ProductRegister::Policy& policyFor(ProductRegisterVariant variant) {
    // Built on the first call and kept until the program ends, so callers may hold on to the
    // reference they get.
    static const auto policies = [] {
        std::array<ProductRegister::Policy, 3> p;
        auto& full = p[0];
        full.full = true;
        full.scale = ScaleRegister::Full;
        full.statusLine =
            u"F2 gerar arqu. p/ TOLEDO - F7 associar novos códigos de barras  - F9 gerar arq. p/ bal. "
            u"Filizola - F11 para Incluir/Gravar"_s;
        // The scale stays at the default, ScaleRegister::Simple, as it does for the labels row;
        // only the full row changes it.
        auto& simple = p[1];
        simple.ncmSearch = false;
        simple.barcodeOfOthersRefused = false;
        simple.statusLine = u"F7 associar novos códigos de barras - F11 para Incluir/Gravar"_s;
        auto& labels = p[2];
        labels.checksNameAndGroup = false;
        labels.unitFromDescription = false;
        labels.descriptionRequiredOnExit = true;
        labels.suggestion = false;
        labels.marginSetsPrice = true;
        labels.barcodeOfOthersRefused = false;
        labels.ncmSetsCest = false;
        labels.extraBarcodeSearch = false;
        labels.compraRef = false;
        labels.promotionColour = false;
        labels.lookupRegisterHidden = false;
        labels.purchaseOrigin = false;
        labels.codeExitBlanksBarcode = true;
        labels.statusLine =
            u"F2 etiquetas 5cm x 3cm x 2 - F6 configurar impressora - F7 associar novos códigos de "
            u"barras - F9 gerar arq. p/ bal. Filizola - F11 gerar arq. p/ TOLEDO"_s;
        return p;
    }();
    // The variant's numeric value is the index, so the enumerators must run from 0 to 2 in the
    // order of the rows above.
    return policies[size_t(variant)];
}
