#pragma once
// The fields of the remittance records, each at its width. A value that does
// not fit its field is refused with a message naming the field, never cut:
// only leading zeros of a number may give way.

#include "platform/text/fixedwidthrecord.h"

#include <QString>
#include <QStringView>
#include <cstdint>

class Currency;
class QDate;
struct TZEDuSacado;

// A record of `largura` positions whose texts are refused when too long.
FixedWidthRecord registroRemessa(int largura);

// `valor` filled on the left to `n`; refused when more than leading zeros
// would be lost.
QString numeroNoCampo(QStringView valor, int n, const QString& campo, QChar fill = u'0');
// A negative number is refused too.
QString numeroNoCampo(std::int64_t valor, int n, const QString& campo);
// The amount × 100, rounded half to even; a negative amount is refused.
QString centavosNoCampo(Currency valor, int n, const QString& campo);
// ddmmyy (n = 6) or ddmmyyyy; zeros without a date.
QString dataNoCampo(const QDate& data, int n);
// The payer's CEP in its eight digits; refused naming the payer when it has
// none, since the bank refuses such a title.
QString cepDoSacado(const TZEDuSacado& sacado);
