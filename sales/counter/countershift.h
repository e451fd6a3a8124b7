#pragma once
// The terminal's cash shift as the counters check it (dmvend->tblcaixa).

class Form;

// Whether the terminal must open a shift before it sells: a terminal below
// 50 whose shift is not of today.
bool counterShiftMissing();

// "&Recebimento": the receipts screen (Tfrmpgto) opened from `screen` as a
// counter's call, or "Falta Turno!!" when the shift is missing. Answers
// whether it opened.
bool openCounterReceipts(Form* screen);
