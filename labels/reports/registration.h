#pragma once

// The bar-code sheet screen and its layouts, made known to the screen registry.
void registerLabelReports();
