#pragma once
// Small text tests and clean-ups of the default counter's code field and prints.

#include <QString>
#include <QStringView>

// Whether every character is a digit or a comma (true for an empty text).
bool ApenasNumeros(QStringView text);

// The text without ".", "-", "/" and "\": a CNPJ or CEP as plain digits.
QString TiraPontos(QStringView text);

// Whether typing this into the code field opens the product lookup (store
// texts that look like a description): not when the third to the last but one
// characters are all digits or commas (so never below four characters), nor
// when it starts with "-" or a digit 1 to 9, nor when blank.
bool looksLikeDescription(const QString& text);
