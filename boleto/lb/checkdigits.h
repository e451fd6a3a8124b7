#pragma once
// Check-digit routines shared by the engine and the bank rules. Both accept
// digits only and throw LBError's conversion failure on any other character.

#include <QString>
#include <QStringView>
#include <cstdint>

// Weights 2, 1, 2, 1... from the right; the digits of the products are added;
// 10 - (sum mod 10), with 10 giving 0.
QString Modulo10(QStringView Numero);

// Weights 2..Base, 2..Base... from the right; r = sum mod 11. With Resto the
// result is r itself ("0" to "10"); otherwise 11 - r, with 0 for r of 0 or 1.
QString Modulo11(QStringView Numero, int Base, bool Resto);

// A whole decimal number (leading blanks, optional sign, digits), as the bank
// rules read their numeric fields; anything else is the conversion failure.
std::int64_t integerValue(QStringView text);
