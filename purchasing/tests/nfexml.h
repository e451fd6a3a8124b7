#pragma once
// Small supplier NF-e 4.00 files written by hand for the import tests.

#include <QList>
#include <QString>

struct NfeXmlItem {
    QString code;  // cProd
    QString name = QStringLiteral("ITEM");
    QString quantity = QStringLiteral("1.0000");
    QString unitValue = QStringLiteral("10.0000000000");
    QString total = QStringLiteral("10.00");
    QString discount;  // vDesc, none when empty
    QString ean = QStringLiteral("SEM GTIN");
    // ICMS group: "00", "10" (with substitution values), "60", or a CSOSN "101", "500".
    QString icms = QStringLiteral("00");
    QString ipi;  // vIPI, none when empty
};

struct NfeXmlDup {
    QString number, due, value;
};

struct NfeXmlInvoice {
    QString cnpj = QStringLiteral("11222333000181");
    QString supplierName = QStringLiteral("ATACADO PAULISTA LTDA");
    QString townCode = QStringLiteral("3550308");
    QString town = QStringLiteral("SAO PAULO");
    int number = 4321;
    int series = 1;
    QList<NfeXmlItem> items;
    QString freight = QStringLiteral("0.00");
    QList<NfeXmlDup> dups;
};

// An invoice of the default supplier with these items.
NfeXmlInvoice invoiceOf(const QList<NfeXmlItem>& items, int series = 1);

QString nfeXml(const NfeXmlInvoice& invoice);
// Writes the invoice to `path`.
void writeNfeXml(const QString& path, const NfeXmlInvoice& invoice);
