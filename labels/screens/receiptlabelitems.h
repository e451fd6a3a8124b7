#pragma once
// The list of "Etiquetas pelas entradas": one item per goods-receipt item of
// a company within a period, in description order, with what every label of
// the screen prints from it.

#include "platform/text/currency.h"

#include <QDateTime>
#include <QString>
#include <vector>

class Connection;

struct ReceiptLabelItem {
    int FOR_CODIGO = 0;
    QDateTime COM_DATA;
    QString FOR_NOME;  // at most 50 characters
    int PRO_CODIGO = 0;
    QString PRO_DESCRICAO;  // at most 40 characters
    Currency ICO_QUANTIDADE;
    Currency PRECO;
    Currency PRPRAZO;
    QString PRO_CODBARRAS;
    QString VAI;  // "S": marked for the shelf label
    Currency ATACADO;
    int ACIMADE = 0;

    bool marked() const { return VAI == u"S"; }
    // The price the thermal and dot-matrix labels print: PRPRAZO when above 0, else PRECO.
    Currency labelPrice() const;
    // Space in the grid: marking sets the quantity to 1; unmarking leaves it.
    void toggleShelfMark();
};

// The items received by company `emp` from `first` to `last` (both days
// whole), ordered by description; for equal descriptions, by receipt date.
// An item whose product is gone gets prices and wholesale data 0.
std::vector<ReceiptLabelItem> receiptLabelItems(Connection& db, QDate first, QDate last, int emp);

// How many dot-matrix labels a quantity gives: rounded half to even, none below 1.
int textLabelCount(const Currency& quantity);
