#pragma once
// Totals of a quote: what its lines add up to, and the amount to pay after
// discount, freight and other charges.

#include "platform/text/currency.h"

class Connection;

struct LineTotals {
    Currency total, base, icms;
};

// Sums of ITE_TOTAL, ITE_BASEICMS and ITE_ICMS of the document's lines.
LineTotals readLineTotals(Connection& db, int company, int number);
// Summed quantity of the lines.
Currency readQuantitySum(Connection& db, int company, int number);
int readLineCount(Connection& db, int company, int number);

// A discount the goods can take: from 0 up to their total.
bool quoteDiscountFits(Currency discount, Currency goods);
// The amount to pay after discount and charges, never below 0.
Currency amountToPay(Currency goods, Currency discount, Currency charges = {});

// The discount value of a percent of the total, to the cent.
Currency discountFromPercent(Currency total, Currency percent);
// The percent a stored discount is of the total (0 for no total).
Currency percentFromDiscount(Currency discount, Currency total);

// Writes the lines' totals into the header: ONF_TOTAL = lines − discount +
// freight + other charges, never below 0; no ICMS for a Simples Nacional
// company.
void writeHeaderTotals(Connection& db, int company, int number, bool simplesNacional);
