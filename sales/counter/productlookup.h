#pragma once
// The counters' product lookups: each reopens the product dataset ("select *
// from produtos ...") on one product and answers whether it found it. A code
// longer than its column, or a number past the product code's range, finds
// nothing.

#include <QtGlobal>

class Dataset;
class QString;

bool productByCode(Dataset& produtos, qint64 code);
bool productByReference(Dataset& produtos, const QString& reference);
// A product by its own bar code, or else by one of its extra bar codes
// (`BARRAS`): one query, the own bar code winning when both match.
bool productByBarCode(Dataset& produtos, const QString& code);
