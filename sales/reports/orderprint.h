#pragma once
// The print of one sales document as an order ("Solicitacao") on the text
// report engine: header, items, totals, instalments two per line, signature
// and notes, once or, for companies whose order kind is 3, twice.

#include "platform/text/currency.h"

#include <QDate>
#include <QList>
#include <QStringList>

class QFont;
class TextReport;
class Tdmvend;

struct OrderPrintItem {
    int product = 0;
    QString description;
    Currency quantity, unit, total;
};

struct OrderPrintInstalment {
    QDate due;
    Currency value;
};

struct OrderPrint {
    QString companyName, companyAddress, companyDistrict, companyPhone;
    int orderKind = 0;  // EMP_TIPOPEDIDO: 1 half pages, 3 two copies
    int client = 0, order = 0, property = 0;
    QDate date;
    QString manualOrder, name, address, district, phone, cnpj;
    QString clientName, salesperson, city;  // looked up for the document's own codes
    Currency discount;
    QList<OrderPrintItem> items;
    QList<OrderPrintInstalment> instalments;
    QStringList notes;  // as the notes box shows them
};

// Reopens the data module's tblorca on the one document, and when it is
// there tblitensorca on its items and tblpagamento (unfiltered) on its
// instalments. False when the document is missing.
bool openDocumentForPrint(Tdmvend& dm, int company, int document);
// What the print needs from those datasets and the current company, the
// notes broken as a box 393 pixels wide in `notesFont` shows them.
OrderPrint readOrderPrint(Tdmvend& dm, const QFont& notesFont);

TextReport orderTextReport(int orderKind);
void printSolicitacao(TextReport& report, const OrderPrint& order);
