#pragma once

// The report-printed label screens of this folder (bar-code sheets, formula
// labels), made known to the screen registry.
void registerLabelReports();
