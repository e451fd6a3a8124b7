#pragma once
// The terminal's cash shift as the counters check it (dmvend->tblcaixa).

#include "platform/text/currency.h"

#include <QString>

class Form;

// A salesperson as a counter names him and pays him on each item.
struct CounterSalesperson {
    QString name;  // FUN_NOME, "Caixa...." when there is none
    Currency commissionRate;  // FUN_COMISSAO, percent
};

// The salesperson of the terminal's current shift (its CAX_CODIGO in
// company 1); until another is chosen on the payment panel, the items'
// commission is his.
CounterSalesperson shiftSalesperson();

// Whether the terminal must open a shift before it sells: a terminal below
// 50 whose shift is not of today.
bool counterShiftMissing();

// "&Recebimento": the receipts screen (Tfrmpgto) opened from `screen` as a
// counter's call, or "Falta Turno!!" when the shift is missing. Answers
// whether it opened.
bool openCounterReceipts(Form* screen);
