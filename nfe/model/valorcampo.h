#pragma once
// Field kinds of the NF-e layout and the value a field carries, shared by
// the XML generator and the XML reader.

#include "nfe/model/decimal10.h"
#include "platform/text/currency.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <cstdint>
#include <variant>

enum class TdfTipoCampo {
    tcTexto,
    tcInteiro,
    tcData,
    tcDataHora,
    tcDigitos,
    tcDec2,
    tcDec3,
    tcDec4,
    tcDec10,
    tcHora,
    tcDec6,
    tcDataSemTraco,
    tcHoraSemSeparador,
    tcDataBarras,
    tcDataHoraSemSeparador,
    tcLogico,
    tcTextoBruto,
    tcTextoNumerico
};

// A field value: nothing, text, integer, date, time, date-time, a
// four-decimal amount, a ten-decimal amount or a flag.
using ValorCampo =
    std::variant<std::monostate, QString, std::int64_t, QDate, QTime, QDateTime, Currency, Decimal10, bool>;

// The value as plain text (numbers with a point, dates as dd/mm/yyyy).
QString valorComoTexto(const ValorCampo& valor);
// Integer value; 0 when the value has none.
std::int64_t valorComoInteiro(const ValorCampo& valor);
// Decimal value; 0 when the value cannot be read as a number.
Decimal10 valorComoDecimal(const ValorCampo& valor);
// Amount rounded to four decimals; 0 when the value cannot be read as a number.
Currency valorComoCurrency(const ValorCampo& valor);
// Date-time; invalid (the zero date-time) when the value holds none.
QDateTime valorComoDataHora(const ValorCampo& valor);
// The platform's zero date, 30/12/1899, which counts as "no date".
bool ehDataZero(const QDate& data);
