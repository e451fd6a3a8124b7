#pragma once
// The CEP (Brazilian postal code) as bank files and boletos give it: always
// its eight digits. A CEP kept without its leading zero ("1234567", or
// masked "1234-567") is still the CEP 01234-567, so zeros go on the left.
// Banks refuse a title whose payer has no CEP.

#include <QString>
#include <QStringList>
#include <QStringView>

// The eight digits of the stored CEP ("01234567"); empty when the text holds
// no CEP: no digit, only zeros, more than eight digits, or characters other
// than digits and the mask's blanks, ".", "-", "/" and "\".
QString bankCep(QStringView stored);

// "01234-567"; empty when the text holds no CEP.
QString printedCep(QStringView stored);

// The refusal of boletos whose payers have no CEP, naming each payer once.
QString missingCepMessage(const QStringList& payers);
