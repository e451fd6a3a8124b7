#pragma once
// What both counters hand to the closing besides the sale itself: the
// settings, the company's and the CFOP's flags and the customer's billing
// date once paid; and whether the closed order is printed.

struct SaleClosingInput;

// Fills the settings, company (first row of tblempresa) and billing-date
// members of `input` from the data module and the sale's CFOP;
// `input.number` and `input.today` must be set.
void fillClosingContext(SaleClosingInput& input);

// The print question by SIMOUNAO: 0 asks with Yes as default, 1 with No, 2
// prints unasked, any other value never; nothing prints when VIASBOBINA is 0.
bool printWanted(int simOuNao);
