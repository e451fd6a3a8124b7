#pragma once
// How the fiscal prints write documents, postal codes, telephones, money and
// dates.

#include <QString>

class Currency;
class QDateTime;

QString SoDigitos(const QString& texto);
// 14 digits as 99.999.999/9999-99, any other count padded to a CPF
// 999.999.999-99; empty stays empty.
QString FormatarCNPJouCPF(const QString& documento);
// 99999-999: fewer than 5 digits padded on the left to 5, exactly 5 padded on
// the right to 8, others padded on the left to 8; 0 prints nothing.
QString FormatarCEP(int cep);
// By the count of digits (leading zeros dropped), the mask filled from the
// right; empty or "0" prints nothing.
QString FormatarFone(const QString& fone);
// 1.234,56
QString FormatarDinheiro(Currency valor);
// DD/MM/YYYY hh:nn:ss; empty for a missing moment.
QString FormatarDataHora(const QDateTime& momento);
// DD/MM/YYYY; empty for a missing moment.
QString FormatarData(const QDateTime& momento);
// The mask "000,000,000": 000.001.234
QString FormatarNumeroNF(int numero);
