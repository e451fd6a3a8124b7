#pragma once
// Text and number helpers of the boleto engine and its bank record writers.
// Every fill cuts a longer value to its FIRST `width` characters: the bank
// layouts rely on that, so callers that must not lose digits check first.

#include "platform/text/accents.h"
#include "platform/text/digits.h"

#include <QString>
#include <QStringView>
#include <cstdint>

class Currency;

// Only the characters "0" to "9".
inline QString SomenteNumeros(QStringView text) { return digitsOnly(text); }
// The decimal text of `value` left-filled with "0" to `width`.
QString ZerosAEsquerda(std::int64_t value, int width);
QString CompletarEsquerda(QStringView text, int width, QChar fill = u'0');
QString CompletarDireita(QStringView text, int width, QChar fill = u' ');

// Rounding of ABNT NBR 5891: a lone final 5 rounds to the even digit, more
// than half rounds up. With four exact decimals this is half-even rounding.
Currency ArredondarABNT(Currency value, int decimals);
// Drops the decimals after `decimals` (towards zero).
Currency TruncarDecimais(Currency value, int decimals);

// Accented Windows-1252 letters folded to their base letters; every other
// character outside 0x20..0x7E (except backspace, CR and LF) becomes a blank.
inline QString RemoverAcentos(QStringView text) { return foldAccents(text, AccentFolding::Windows1252); }

// Trimmed; a non-empty path gets a trailing separator when it has none.
QString CaminhoComBarra(QStringView path);
// Trimmed, trailing "\" and "/" removed.
QString CaminhoSemBarra(QStringView path);

// The trimmed text as a whole number when it is only digits (at most 18).
bool LerInteiro(QStringView text, std::int64_t& value);
