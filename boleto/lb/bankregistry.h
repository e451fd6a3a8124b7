#pragma once
// The bank rule classes by three-digit bank number ("000" is the generic
// layout). Filled once, never changed.

#include <QStringView>

class LBBankRules;

// The rules of the bank, or nullptr when no class serves that number.
const LBBankRules* findBankRules(QStringView codigo);
