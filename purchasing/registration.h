#pragma once

// Puts the goods receipt screens into the screen registry.
void registerPurchasing();
