#pragma once
// Brazilian numbers take a comma: a "." typed into a number edit becomes ","
// (any ".", or only the numeric keypad's, where the main keyboard's "." is
// the thousands point of an amount).

class QWidget;

enum class DecimalPoint { AsTyped, Comma, KeypadComma };

void setDecimalPoint(QWidget& edit, DecimalPoint mode);
