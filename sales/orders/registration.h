#pragma once

// The quote screens and the conditional sales browser into the screen registry.
void registerSalesOrders();
