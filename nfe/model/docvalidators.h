#pragma once
// Document number checks. Each returns an empty text when the number is
// valid and the reason otherwise; punctuation in the input is ignored.

#include <QString>
#include <QStringView>

QString validateCnpj(QStringView cnpj);
QString validateCpf(QStringView cpf);
// GTIN-8, -12, -13 and -14 (EAN/UPC) by their mod-10 check digit.
QString validateGtin(QStringView gtin);
// The bar code a note declares for a product (cEAN): a Brazilian one
// (prefix 789) with a right check digit as it is; anything else "SEM GTIN".
QString gtinDaNota(const QString& codigo);
// State registration (IE) by the published rule of the state `uf`.
// "ISENTO" is accepted for every state.
QString validateIe(QStringView ie, QStringView uf);
