#pragma once
// A report run the way its base's print settings ask: laid out, then
// previewed or printed, with the print dialog, the copies and the progress
// window those settings name.

#include "platform/report/pagemodel.h"
#include "platform/report/printsettings.h"

#include <optional>
#include <vector>

struct Report;

// Nothing when the operator cancels the progress window.
std::optional<PageModel> prepareReports(const std::vector<Report*>& reports, const PrintSettings& settings);

// False when the operator cancelled the dialog or the progress window: nothing
// was sent. Throws std::runtime_error when the printer is missing or fails.
bool printPages(const PageModel& pages, const PrintSettings& settings);

// The preview, printing from its button, or the printer at once. False when
// nothing was printed.
bool outputPages(PageModel pages, const PrintSettings& settings);
