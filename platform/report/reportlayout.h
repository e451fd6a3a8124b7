#pragma once
// Lays a report out into pages once; every output then renders the pages.

#include "platform/report/pagemodel.h"

#include <exception>
#include <functional>
#include <vector>

struct Report;

// Runs the report's data and events. Throws std::invalid_argument when a bar
// code gets data it cannot carry.
PageModel layoutReport(Report& report);

// Thrown when the page hook of a layout stops it.
struct LayoutCancelled : std::exception {
    const char* what() const noexcept override { return "layout cancelled"; }
};

// Several reports in one job: their pages one after another, each report
// numbering its own pages. `onPage` is told of each page begun (from 1 for
// the job); false stops the layout with LayoutCancelled.
PageModel layoutReports(const std::vector<Report*>& reports, const std::function<bool(int page)>& onPage = {});
