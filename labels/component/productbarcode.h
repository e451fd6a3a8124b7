#pragma once
// The bar code a label prints for a product's stored code. The symbology
// comes from the code itself: a printer given a code its symbology cannot
// carry prints another one (its own check digit, zeros in front), which a
// scanner then reads as no product or the wrong one.

#include <QString>

enum class ProductSymbology { Ean13, Ean8, Code128 };

// A valid EAN-13 or EAN-8 (digits ending in their right check digit) is
// drawn as such; anything else (a wrong check digit, other lengths, letters)
// as Code 128, which carries any ASCII code exactly. The code is taken trimmed.
ProductSymbology productSymbology(const QString& code);

enum class LabelLanguage { Ppla, Epl2, ZplII };

struct LabelBarcode {
    QString type;  // the language's bar-code type for the symbology
    // The stored code, trimmed; on ZPL II a Code 128 names its subsets in it.
    QString data;
    // Code 128: modules from start to stop, quiet zones apart. PPLA and EPL2
    // pick the subsets themselves, so there every character is counted in
    // subset B, never narrower than what they print. 0 for the EANs, which
    // the layouts are drawn for.
    int code128Modules = 0;
};

// The code must be one Code 128 carries (see unprintableBarcode).
LabelBarcode labelBarcode(const QString& storedCode, LabelLanguage language);

// A product whose code has characters no Code 128 carries (accented letters,
// "€") cannot have a bar code that scans to it: the sentence that tells the
// operator so, naming the product and the characters; empty when the code
// prints.
QString unprintableBarcode(const QString& storedCode, int codigo, const QString& descricao);
