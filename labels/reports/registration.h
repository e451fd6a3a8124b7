#pragma once

// The report-printed label screens of this folder, made known to the screen registry.
void registerLabelReports();
