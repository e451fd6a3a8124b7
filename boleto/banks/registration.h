#pragma once

// The bank layouts of this folder, made known to the bank selector.
void registerBoletoBanks();
