#pragma once
// Numbers formatted by a mask as the text prints use them: "###,##0.00" gives
// "1.234,56" (Brazilian separators; ',' in the mask asks for grouping, each '0'
// is a digit always shown, the digits after '.' are the decimals, rounded half
// away from zero). Text before the first and after the last mask character is
// kept: "R$ #,##0.00".

#include "platform/text/currency.h"

#include <QString>

QString formatByMask(const QString& mask, Currency value);
