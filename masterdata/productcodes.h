#pragma once
// The bar codes the product registers give a product whose bar-code field is
// left empty: "111" followed by nine digits of the clock or of the product
// code, closed by the EAN-13 check digit, and never one a product holds.

#include <QString>
#include <QStringView>
#include <optional>

class Connection;
class QDateTime;
class QTime;

// The first 12 characters followed by their EAN-13 check digit; a character
// that is not a digit throws std::invalid_argument.
QString DigitoEAN13(QStringView code);

// "111", two-digit year, month, day, minute and the tens of the second.
QString barcodeFromClock(const QDateTime& now);
// "111" and the code written twice, zero-padded to at least ten digits.
QString barcodeFromDoubledCode(int code);
// "111", hour, minute, second (no leading zeros) and the code written twice,
// read as one number of at least nine digits; a number past 64 bits counts
// as 0 ("111000000000").
QString barcodeFromTimeAndCode(const QTime& now, int code);

// `barcode` when no product holds it (as its own or an extra bar code);
// otherwise the next free code of its series (its first 12 digits counted up).
QString freeBarcode(Connection& db, const QString& barcode);

// The product other than `code` that holds `barcode` as its own bar code, or 0.
int barcodeHolder(Connection& db, const QString& barcode, int code);

// The CEST of an NCM in TAB_CEST: by the whole NCM, then its first 4, then
// its first 2 characters; nothing when none of them has one.
std::optional<QString> cestForNcm(Connection& db, const QString& ncm);
