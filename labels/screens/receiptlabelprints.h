#pragma once
// What "Etiquetas pelas entradas" prints: the two-up PPLA label of one item
// and the dot-matrix pages of its text labels and of its list.

#include "labels/screens/receiptlabelitems.h"

#include <vector>

class TZEDuETQ;
class TextReport;
struct LabelPrint;
struct LabelSettings;

// The printer values of a thermal print, from confetq.ini: always PPLA;
// Fonte must be a whole number though it is not used. Throws a LabelError
// when the file's Modelo names another language (PPLB, ZPL II, EPL2) and
// std::invalid_argument when Fonte or Avanco is no whole number, before
// anything is queued.
LabelPrint prepareReceiptLabelPrint(const LabelSettings& settings);

// The copies "Qtd. de Carreiras" asks for: a whole number, else 0.
int receiptLabelCopies(const QString& quantity);

// One row of two equal labels of the item: company, code and price, the
// description's first 30 characters and the bar code; throws BarcodeRefused
// before queuing anything when Code 128 cannot carry the item's code.
void queueReceiptLabelPpla(TZEDuETQ& etq, const ReceiptLabelItem& item, const QString& fantasia, const Currency& price);

// The pages of the dot-matrix labels, 6 lines by 60 columns: one label a page,
// as many of each item as its quantity gives. False when there is no label.
bool writeTextLabels(TextReport& report, const std::vector<ReceiptLabelItem>& items, const QString& empresa);

// The list, one line a page of 1 line by 40 columns: the six heading lines,
// then one line per item.
void writeItemList(TextReport& report, const std::vector<ReceiptLabelItem>& items, const QString& fantasia, QDate first,
                   QDate last, const QDateTime& issued);
