#pragma once

// The sales report screens of this folder, made known to the screen registry.
void registerSalesReports();
