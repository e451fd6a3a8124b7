#pragma once
// produto.txt of the outside point-of-sale front end: one fixed-width line of
// 74 characters and CR LF per product, in Windows-1252. The products are read
// a batch at a time and the file replaces the old one only once every line is
// written: a product whose value does not fit its field stops the export,
// naming it, and the previous file stays whole.

#include "platform/text/currency.h"

#include <QString>
#include <QVariant>

#include <stdexcept>

class Connection;

class FrontEndExportError : public std::runtime_error {
public:
    explicit FrontEndExportError(const QString& message);
    QString message() const;
};

struct FrontEndProduct {
    qint64 code = 0;
    QVariant barCode;  // PRO_CODBARRAS as stored
    QString description;
    Currency price;
    Currency termPrice;  // PRPRAZO
};

// The line of one product, without its CR LF; throws FrontEndExportError.
QString frontEndLine(const FrontEndProduct& product);

// Writes every product, in code order, to `path`; answers how many.
qint64 writeFrontEndFile(Connection& db, const QString& path);
