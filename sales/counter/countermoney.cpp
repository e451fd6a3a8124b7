/*
 * Writes an amount with grouped thousands and two decimals for display.
 */
#include "sales/counter/countermoney.h"

#include "platform/text/currency.h"
#include "platform/text/numberformat.h"

QString counterMoney(Currency value) { return formatFloat(u"###,##0.00", value); }
