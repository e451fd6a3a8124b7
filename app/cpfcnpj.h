#pragma once
// Brazilian taxpayer numbers: the CPF of a person and the CNPJ of a company.
// Punctuation is ignored; every refusal is plain false.

#include <QStringView>

bool ValidaCPF(QStringView text);
bool ValidaCNPJ(QStringView text);
// ValidaCPF first, ValidaCNPJ only when it refuses.
bool ValidaCPFCNPJ(QStringView text);
