#pragma once
// The pharmacy counter's receipt of a closed sale: 55 columns after the
// printer's initialisation lines (COMPACTA not 0), else 40 columns; both
// with the slip the customer signs for each card payment authorised. Where the on-account instalments stand and the
// notes under them follow TIPOCARNE (1: the store's own booklet, 3: fine and
// interest after the grace days). Plain lines; the caller writes them out.

#include <QDate>
#include <QString>
#include <QStringList>

struct OrderPrintData;

struct PharmacyReceiptSettings {
    int compacta = 0;  // 0: 40 columns
    int tipoCarne = 0;
    QString tela = QStringLiteral("TELA");  // decides, as on the default counter, the 40-column list of other TIPOCARNE
    bool quote = false;  // "Orçamento" or "Modelo de Orçamento" ticked: no signature
};

// The initialisation lines of COMPACTA: those of the default counter for 1
// to 5, "12 1B 4D 0F" for any other value.
QStringList pharmacyReceiptInitialisation(int compacta);

// One receipt; `today` stands for due dates of before 2010.
QStringList pharmacySaleReceiptLines(const OrderPrintData& sale, const PharmacyReceiptSettings& settings, QDate today);
