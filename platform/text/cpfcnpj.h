#pragma once
// Brazilian taxpayer numbers: the CPF of a person (11 digits) and the CNPJ of
// a company (14 digits), each ending in two modulo-11 check digits.

#include <QStringView>

// Punctuation is ignored; every refusal is plain false.
bool ValidaCPF(QStringView text);
bool ValidaCNPJ(QStringView text);
// ValidaCPF first, ValidaCNPJ only when it refuses.
bool ValidaCPFCNPJ(QStringView text);

// The check digits alone: true when `digits` is exactly 11 (CPF) or 14 (CNPJ)
// ASCII digits whose last two are the check digits of the others. Length and
// repeated-digit rules, and the messages, stay with the callers.
bool cpfCheckDigitsMatch(QStringView digits);
bool cnpjCheckDigitsMatch(QStringView digits);
