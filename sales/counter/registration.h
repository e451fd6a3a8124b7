#pragma once

// Puts the counter sale screens into the screen registry.
void registerCounterSales();
