/*
 * Holds one constant policy table per goods receipt screen and returns the one asked for. The
 * shared legend texts are joined into the tables' key legends, so they must stay defined above
 * them: namespace-scope objects of one source file are initialised from top to bottom. The tables
 * are const, and callers get a reference to them, not a copy.
 */
#include "purchasing/receiptvariant.h"

using namespace Qt::StringLiterals;

namespace {

// The trailing blanks separate this text from the one appended to it; Simplified trims them
// because a line break follows there.
const QString BaseLegend =
    u"F2 - Cadastrar Produto     F5 - Consultar Cadastro     F9 - Desmembramento do produto selecionado    "_s;
// Missing from the legend of WithPrices, whose quantity label names F11 instead; the other two
// tables show it and use the label for the F2 hint.
const QString TotalsLegend = u"F11 - Finaliza a Entrada   "_s;
const QString DeleteLegend = u"DEL - excluir item (clique no item antes)"_s;
const QString RegisterHint = u"Clique na linha do produto e tecle F2 para cadastrá-lo"_s;

// Designated initialisers must follow the field order of the struct. A field left out would
// silently become false, empty or the first enumerator, so a new policy field needs a line in all
// three tables.
const ReceiptVariant WithPrices{
    .screen = ReceiptScreen::WithPrices,
    .rewritesCfop = true,
    .costLessDiscount = true,
    .activatesProduct = true,
    .savedPrices = SavedPrices::LandedCostAndPrices,
    .keepsPlaceholderBarcode = false,
    .splitOrigin = {},
    .codeResolution = CodeResolution::AnyExit,
    .lineEditsWithHeader = false,
    .totalsKeyDefersResolution = false,
    .storesInvoiceTotal = false,
    .dueDateFillsEmission = false,
    .emissionFillsReceiptDate = false,
    .showsCurrentPrice = false,
    .keepsErrorLog = true,
    .highlightsFocus = true,
    .hasLabelButton = true,
    .refusesZeroProductsTotal = true,
    .supplierCodeF5 = true,
    .importSeries888 = true,
    .importTrimsSupplierCode = true,
    .purchaseOrderMode = false,
    .registersWithLandedCost = true,
    .gridKeysKeepCode = false,
    .unitFormat = u"#####0.0000"_s,
    .quantityFormat = u"0.000"_s,
    .keyLegend = BaseLegend + DeleteLegend,
    .quantityLabel = u"Pressione F11 para finalizar"_s,
};

const ReceiptVariant Simplified{
    .screen = ReceiptScreen::Simplified,
    .rewritesCfop = false,
    .costLessDiscount = false,
    .activatesProduct = false,
    .savedPrices = SavedPrices::UnitCostAndPrices,
    .keepsPlaceholderBarcode = true,
    .splitOrigin = u"COMPRA2"_s,
    .codeResolution = CodeResolution::TowardsQuantity,
    .lineEditsWithHeader = true,
    .totalsKeyDefersResolution = false,
    .storesInvoiceTotal = true,
    .dueDateFillsEmission = false,
    .emissionFillsReceiptDate = true,
    .showsCurrentPrice = true,
    .keepsErrorLog = false,
    .highlightsFocus = false,
    .hasLabelButton = false,
    .refusesZeroProductsTotal = false,
    .supplierCodeF5 = false,
    .importSeries888 = false,
    .importTrimsSupplierCode = false,
    .purchaseOrderMode = false,
    .registersWithLandedCost = false,
    .gridKeysKeepCode = true,
    .unitFormat = u"0.#####"_s,
    .quantityFormat = u"0.###"_s,
    .keyLegend = BaseLegend.trimmed() + u"\n"_s + TotalsLegend + DeleteLegend,
    .quantityLabel = RegisterHint,
};

const ReceiptVariant Plain{
    .screen = ReceiptScreen::Plain,
    .rewritesCfop = false,
    .costLessDiscount = false,
    .activatesProduct = false,
    .savedPrices = SavedPrices::None,
    .keepsPlaceholderBarcode = true,
    .splitOrigin = u"COMPRA3"_s,
    .codeResolution = CodeResolution::TowardsNcm,
    .lineEditsWithHeader = true,
    .totalsKeyDefersResolution = true,
    .storesInvoiceTotal = false,
    .dueDateFillsEmission = true,
    .emissionFillsReceiptDate = false,
    .showsCurrentPrice = false,
    .keepsErrorLog = false,
    .highlightsFocus = false,
    .hasLabelButton = false,
    .refusesZeroProductsTotal = false,
    .supplierCodeF5 = true,
    .importSeries888 = false,
    .importTrimsSupplierCode = false,
    .purchaseOrderMode = true,
    .registersWithLandedCost = false,
    .gridKeysKeepCode = true,
    .unitFormat = u"0.#####"_s,
    .quantityFormat = u"0.###"_s,
    .keyLegend = BaseLegend + TotalsLegend + DeleteLegend,
    .quantityLabel = RegisterHint,
};

}  // namespace

// The result has static storage, so a caller may keep the reference. Another source file's static
// initialisers must not call this, as they may run before the tables are filled.
const ReceiptVariant& receiptVariant(ReceiptScreen screen) {
    switch (screen) {
    case ReceiptScreen::Simplified:
        return Simplified;
    case ReceiptScreen::Plain:
        return Plain;
    // Leaves the switch instead of returning, so that the return below also serves a value outside
    // the enumeration.
    case ReceiptScreen::WithPrices:
        break;
    }
    return WithPrices;
}
