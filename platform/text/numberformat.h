#pragma once
// Numbers as text through Delphi-style masks (FormatFloat / FormatCurr) with
// the Brazilian separators: "#,##0.00" -> "1.234,50", "0.000", "##0.00",
// "000000" -> "000042", "##00", ",0.000".
//
// Mask characters: "0" a digit always shown, "#" a digit shown when
// significant, "." the place of the decimal comma (the first one), "," anywhere
// turns on thousands grouping with points; text in single or double quotes
// and any other character are copied where they stand. The value is rounded
// half away from zero to the mask's decimals; trailing decimals that fall on
// "#" are dropped when zero; a negative value gets a leading "-" unless it
// rounds to zero. An empty mask shows up to four decimals, as needed. One
// section only (no ";" variants) and no exponent form.

#include <QString>
#include <QStringView>

class Currency;

QString formatFloat(QStringView mask, Currency value);
