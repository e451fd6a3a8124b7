#pragma once
// What differs between the product registers, by variant; shared by the
// files of ProductRegister only.

#include "masterdata/productregister.h"
#include "masterdata/scalefiles.h"

#include <QString>

struct ProductRegister::Policy {
    bool full = false;  // TFrmproduto: pages, supplier, wholesale, nutrition, costs, log
    bool checksNameAndGroup = true;
    bool unitFromDescription = true;  // "PC" when the description is left during an inclusion
    bool descriptionRequiredOnExit = false;
    bool suggestion = true;
    bool marginSetsPrice = false;
    // An inclusion taking the bar code of another product is cancelled (else:
    // of any product, itself included); a change is refused, naming the holder.
    bool barcodeOfOthersRefused = true;
    bool ncmSetsCest = true;
    bool ncmSearch = true;
    bool extraBarcodeSearch = true;
    bool compraRef = true;
    bool promotionColour = true;
    bool lookupRegisterHidden = true;
    bool purchaseOrigin = true;
    bool codeExitBlanksBarcode = false;
    ScaleRegister scale = ScaleRegister::Simple;
    QString statusLine;
};

const ProductRegister::Policy& policyFor(ProductRegisterVariant variant);
