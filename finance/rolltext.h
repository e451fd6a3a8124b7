#pragma once
// Text helpers of the finance receipts written to the receipt printer.

#include <QString>

// `text` with (width div 2 - length div 2) blanks before and after it;
// unchanged when it is longer than `width`.
QString centredInRoll(const QString& text, int width);
