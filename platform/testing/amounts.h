#pragma once
// Amounts as tests write them.

#include "platform/text/currency.h"

#include <QString>

#include <cstdint>

// `n` cents: cents(150) is 1,50.
inline Currency cents(std::int64_t n) { return Currency::fromUnits(n * (Currency::Scale / 100)); }

// An amount written the Brazilian way: money("1.234,50").
inline Currency money(const char* text) { return *Currency::parse(QString::fromLatin1(text)); }

// An amount written with a decimal point, as the database and the files
// write it: plainAmount("1234.5").
inline Currency plainAmount(const char* text) { return *Currency::parsePlain(QString::fromLatin1(text)); }
inline Currency plainAmount(QStringView text) { return *Currency::parsePlain(text); }

// `n` ten-thousandths, the smallest amount a Currency holds.
inline Currency units(std::int64_t n) { return Currency::fromUnits(n); }
