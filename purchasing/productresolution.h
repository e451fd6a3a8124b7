#pragma once
// Which product a code typed in a goods receipt names: with references on,
// the reference; otherwise up to 5 characters the product code, longer ones
// the bar code, an extra bar code (where the screen looks at them), then the
// product code.

#include <QString>
#include <optional>

class Connection;

enum class ExtraBarcodes { Searched, Ignored };

std::optional<int> resolveReceiptProduct(Connection& db, const QString& typed, bool byReference,
                                         ExtraBarcodes extra = ExtraBarcodes::Searched);
