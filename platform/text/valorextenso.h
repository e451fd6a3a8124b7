#pragma once
// An amount of money in Brazilian Portuguese words, in capitals and without
// accents, as the A4 payment receipt writes it.

#include <QString>

class Currency;

// Words of "000" to "999" (exactly three digits); empty for "000".
QString ExtensoCentena(const QString& digits);

// Words of an amount in reais and centavos: 1234,56 gives "UM MIL, DUZENTOS
// E TRINTA E QUATRO REAIS E CINQUENTA E SEIS CENTAVOS"; 0 gives "ZERO". Up
// to the trillions. A negative amount is written by its absolute value
// (-1,00 gives "UM REAL"): a print that must not show one refuses it first.
QString ValorExtenso(Currency amount);
