#pragma once
// The draft filter: a laid-out report printed in text mode, the fast way a
// dot-matrix printer prints it. Each text goes to the character cell nearest
// its place (by its alignment), bold kept; lines, frames and pictures are
// left out. The pitch is the widest of 10, 12 and 17 characters per inch at
// which every text fits the room the layout gave it (longer texts are cut,
// as the graphic page clips them); lines are 6 to the inch, or 8 when two
// texts of a page would otherwise share a line.

#include "platform/textprint/textreport.h"

struct PageModel;

TextReport draftReport(const PageModel& model, TextReportSettings settings = {});
