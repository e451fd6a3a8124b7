#pragma once
// New sale prices suggested from a goods receipt: each line's landed unit
// cost (purchase price plus its share of freight and other expenses, IPI and
// substitution ICMS per unit) raised by the product's margin, then grossed up
// by the company's taxes (the Simples rate, or the sum of ICMS, income tax,
// social contribution, PIS and COFINS less the ICMS already paid). A zero
// divisor gives 0; a tax rate of 100 or more leaves the price untaxed.

#include "platform/text/currency.h"
#include "purchasing/receiptkey.h"

#include <QList>
#include <optional>

class Connection;

struct PriceChangeCompany {
    QString regime;  // EMP_SIMPLES: "1" is Simples Nacional
    Currency simplesRate, irBase, irRate, cslBase, cslRate, pis, cofins;
};

// A receipt line with its product as stored.
struct PriceChangeItem {
    int product = 0;
    QString description;
    Currency quantity, unitCost, total, ipi, substitutionIcms, icms, landedCost;
    Currency price, margin, termPrice, icmsRate, icmsReduction;
};

// One row of the screen (the names of its in-memory table).
struct PriceChangeRow {
    int codigo = 0;
    QString descricao;
    Currency ipi, frete, outras, subtrib, custoa, custon, margem, precoa, precon, mgprazo, prprazo, impostos;
    bool alterar = false;  // "A": the price is written on confirming
};

struct PriceChangeReceipt {
    ReceiptKey key;
    Currency freight, otherExpenses;
    bool alreadyAdjusted = false;  // COM_ALTERPR "S"
    QList<PriceChangeItem> items;
};

// The supplier's receipt of that number and series, whatever its company;
// none when there is no such receipt. Lines whose product is gone are left out.
std::optional<PriceChangeReceipt> loadPriceChangeReceipt(Connection& db, int supplier, const QString& number,
                                                         const QString& series);
PriceChangeCompany priceChangeCompany(Connection& db, int company);

// "Simular tipo de tributação inversa a atual": Simples becomes the other
// regime and any other the Simples.
bool isSimples(const QString& regime, bool inverted);

QList<PriceChangeRow> suggestPrices(const PriceChangeReceipt& receipt, const PriceChangeCompany& company, bool simples);

// Space: marks or unmarks the row; the term price follows the suggestion.
void toggleRow(PriceChangeRow& row);
// A typed price: marked, with the term price following it.
void setRowPrice(PriceChangeRow& row, Currency price);
// F9: the current price raised by the margin.
void raiseCurrentPrice(PriceChangeRow& row);

// In one transaction: the receipt marked adjusted, the marked rows' prices,
// and every row's landed cost and the margin of the price over it. A marked
// row with a negative price is refused (std::invalid_argument) before
// anything is written.
void confirmPriceChanges(Connection& db, const ReceiptKey& key, const QList<PriceChangeRow>& rows);
