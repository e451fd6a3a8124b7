#pragma once
// The rules the thermal product label screens share: what the search field
// searches, what Enter does there, the description and bar code as printed,
// the quantity taken from stock, and the settings steps of a print. A
// LabelScreenPolicy holds what differs from screen to screen.

#include "labels/component/zeduetqtipos.h"

#include <QString>
#include <optional>

class Currency;
class TZEDuETQ;
struct LabelSettings;

struct LabelScreenPolicy {
    // Typed numbers are read as 64-bit (else 32-bit) whole numbers, so a
    // 13-digit bar code is a number.
    bool wideNumbers = true;
    // A number of 7 or more characters searches the bar code.
    bool barcodeSearch = true;
    // Enter after a long number looks the bar code up.
    bool enterScansBarcode = true;
    // Temperatura is read from the settings file and set for every model.
    bool temperatureFromFile = false;
    // Modelo 2 sets Temperatura 10 (kept by the stored component afterwards).
    bool hotterForPplb = false;

    static LabelScreenPolicy arqox();  // two across
    static LabelScreenPolicy threeAcross();  // three across: 3 x 2 cm and tear-off
    static LabelScreenPolicy singleAcross();  // one across: 3 x 2 and 4 x 3 cm
};

enum class SearchField { Code, Barcode, Description };

// What typing `typed` in the search field searches.
SearchField searchFieldFor(const QString& typed, const LabelScreenPolicy& policy);

// Whether Enter in the search field looks `typed` up as a scanned bar code
// (else it just moves on to the quantity).
bool enterScansBarcode(const QString& typed, const LabelScreenPolicy& policy);

// The description as printed: cut at "-", CR and LF outside quotes, the
// pieces joined by one blank.
QString printedDescription(const QString& description);

// The stock as the quantity field shows it: "12", "2,5".
QString quantityFromStock(const Currency& stock);

// A plain conversion of a setting or quantity to a whole number; throws
// std::invalid_argument with the message shown when it is none.
int wholeNumber(const QString& text);

// The values of one print, every one converted before the component is
// touched, so a bad one ends the print before anything is queued.
struct LabelPrint {
    QString porta;
    int avanco = 0;
    int fonte = 0;
    int modelo = 0;  // as read
    int dpi = 0;  // as read
    std::optional<int> temperatura;
    int copies = 0;
};

LabelPrint prepareLabelPrint(const LabelSettings& settings, const QString& quantity, const LabelScreenPolicy& policy);

// Porta, Avanco, Modelo, LimparMemoria, DPI and, where the policy says,
// Temperatura, in that order; the component must not be active.
void applyLabelPrint(TZEDuETQ& etq, const LabelPrint& print);

// The layouts a screen has: one for PPLA, one for the EPL2 printers (PPLB).
enum class LabelLayout { Ppla, Pplb };

// The layout for the component's language: each layout goes out only through
// its own language; ZPL II has none and is refused with a LabelError.
LabelLayout layoutFor(TZEDuETQModelo modelo);
