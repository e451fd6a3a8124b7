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
    bool barcodeOfOthersRefused = true;  // else: any holder refused, during an inclusion only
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
