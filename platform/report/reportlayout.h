#pragma once
// Lays a report out into pages once; every output then renders the pages.

#include "platform/report/pagemodel.h"

#include <vector>

struct Report;

// Runs the report's data and events. Throws std::invalid_argument when a bar
// code gets data it cannot carry.
PageModel layoutReport(Report& report);

// Several reports in one job: their pages one after another, each report
// numbering its own pages.
PageModel layoutReports(const std::vector<Report*>& reports);
