#pragma once
// The modulo-11 check digits of the Brazilian taxpayer numbers.

#include <QStringView>

// True when `digits` is exactly 11 (CPF) or 14 (CNPJ) ASCII digits whose last
// two are the check digits of the others. Length and repeated-digit rules,
// and the messages, stay with the callers.
bool cpfCheckDigitsMatch(QStringView digits);
bool cnpjCheckDigitsMatch(QStringView digits);
