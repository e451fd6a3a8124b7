#pragma once
// Which product a code typed in a goods receipt names: with references on,
// the reference; otherwise up to 5 characters the product code, longer ones
// the bar code, an extra bar code, then the product code.

#include <QString>
#include <optional>

class Connection;

std::optional<int> resolveReceiptProduct(Connection& db, const QString& typed, bool byReference);
