#pragma once
// A text report drawn for a graphic printer: each text page on an A4 sheet in
// the report's orientation, in a monospaced face, lines at the report's lines
// per inch, every text starting at its column (cells of the default pitch)
// and its characters set at the pitch of its style, so condensed text is
// narrower and expanded text wider; bold, italic and underline as set. The
// printer, the preview and the PDF all render these pages. A page larger
// than the sheet is scaled down whole; lines past the sheet (continuous
// paper) go on to further sheets.

#include "platform/report/pagemodel.h"

class TextReport;

PageModel drawTextReport(const TextReport& report);
