#pragma once
// The three goods receipt screens are one implementation: what sets them
// apart is this policy. "With sale prices" (TFrmcompra1) computes the landed
// cost, margin and prices of each line; "simplified" (TFrmcompra2) types only
// quantity, unit value and prices; "plain" (TFrmcompra3) types the taxes but
// no prices, and completes the receipts that purchase orders prepare.

#include <QString>

enum class ReceiptScreen { WithPrices, Simplified, Plain };

// What "&Confirmar" copies from the lines into their products.
enum class SavedPrices {
    LandedCostAndPrices,  // cost from ICO_CUSTO, price, margin and term price
    UnitCostAndPrices,  // cost from ICO_UNITARIO (previous cost kept), price, margin and term price
    None,
};

// The control the code box must be left towards for a typed code to resolve.
enum class CodeResolution { AnyExit, TowardsNcm, TowardsQuantity };

struct ReceiptVariant {
    ReceiptScreen screen;
    // Leaving the CFOP edit rewrites it to "5102"/"5405" with its CSOSN.
    bool rewritesCfop;
    // A line's landed cost takes its discount off.
    bool costLessDiscount;
    // Committing a line marks its product active and gives it the line's bar code.
    bool activatesProduct;
    SavedPrices savedPrices;
    // A placeholder line made a product keeps the invoice bar code as it is and
    // takes the next code even on series "888" (otherwise an internal EAN-13
    // and, on "888", the line's own code).
    bool keepsPlaceholderBarcode;
    // OrigemChamada before the split lookup; empty leaves it as it is.
    QString splitOrigin;
    CodeResolution codeResolution;
    // Quantity, unit value, total and discount are switched with the header
    // and the other line edits are always enabled (otherwise every line edit
    // waits for a resolved product); entering only the NCM or the total edit
    // while the lines are browsed opens the selected line; leaving the line's
    // last edit for anything but the main button keeps the line open.
    bool lineEditsWithHeader;
    // After F11 the next exit of the code box only moves on to the discount.
    bool totalsKeyDefersResolution;
    // F11 and the save store the computed invoice total in COM_TOTNF.
    bool storesInvoiceTotal;
    // Leaving "Vencimento" with no emission date puts today there.
    bool dueDateFillsEmission;
    // Leaving "Emissão" copies it into the receipt date.
    bool emissionFillsReceiptDate;
    // "Preço Atual" shows the resolved product's price.
    bool showsCurrentPrice;
    bool keepsErrorLog;  // LogCompra.log
    bool highlightsFocus;
    bool hasLabelButton;
    bool refusesZeroProductsTotal;
    bool supplierCodeF5;  // F5 in the supplier code opens the picker
    // Import: series "888" names this system's codes, and supplier codes are
    // trimmed and cut.
    bool importSeries888;
    bool importTrimsSupplierCode;
    // Opened by a purchase order (ModoCadastro 9) it loads the prepared receipt.
    bool purchaseOrderMode;
    // F5 on a registered line's product looks it up by key and hands the
    // registration the line's landed cost (a missing product is a warning);
    // otherwise it resolves the line's code with the ModoItem the previous
    // action left (a missing product is an error).
    bool registersWithLandedCost;
    // The grid's F5 and F7 leave the code box holding the product's code
    // (otherwise they clear it).
    bool gridKeysKeepCode;
    QString unitFormat, quantityFormat;  // display of ICO_UNITARIO and ICO_QUANTIDADE
    QString keyLegend;
    QString quantityLabel;  // hidden when the quantity is left
};

const ReceiptVariant& receiptVariant(ReceiptScreen screen);
