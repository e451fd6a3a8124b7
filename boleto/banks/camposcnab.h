#pragma once
// The fields of the bank files' fixed-width records. Texts longer than their
// field are cut to their first characters (the banks' rule); numbers and
// codes that do not fit are refused with a BoletoError, since cutting them
// would change their value. A finished record has a to z upper-cased (other
// letters, accented ones too, stay as they are).

#include "platform/text/fixedwidthrecord.h"

#include <QString>
#include <QStringView>
#include <cstdint>

class QDate;

// A field value made safe for one line of a single-byte file: line breaks
// and other control characters become blanks, and a character outside the
// Basic Multilingual Plane becomes one "?", so each character is one byte.
QString TextoDeCampo(QStringView texto);

// A numeric code with zeros on the left; a longer one is refused.
QString CodigoNoCampo(QStringView texto, int largura, const QString& campo);
// The decimal digits of `valor` with zeros on the left; a negative value or
// one with more digits is refused, showing `exibido` (or the number).
QString DigitosNoCampo(std::int64_t valor, int largura, const QString& campo, const QString& exibido = {});
// "ddmmyy"; "000000" without a date.
QString DataNoCampo(const QDate& data);
