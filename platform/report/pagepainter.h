#pragma once
// Draws one laid-out page on any painter (screen, printer, PDF, image).

class QPainter;
struct Page;

// `dpi` is the resolution of the painter's device: millimetres become device
// pixels and fonts keep their point sizes.
void paintPage(QPainter& painter, const Page& page, double dpi);
