#pragma once
// A laid-out page as a picture: the preview window and the tests look at it.

#include <QImage>

struct Page;

QImage renderPage(const Page& page, double dpi);
