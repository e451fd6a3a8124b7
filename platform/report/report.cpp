/*
 * Works out the paper size in the report's orientation. The sides are sorted first, so 210 x 297
 * and 297 x 210 both give 297 x 210 in landscape.
 */
#include "platform/report/report.h"

QSizeF Report::orientedPageSize() const {
    const bool landscape = orientation == QPageLayout::Landscape;
    const double shortSide = std::min(pageSize.width(), pageSize.height());
    const double longSide = std::max(pageSize.width(), pageSize.height());
    return landscape ? QSizeF(longSide, shortSide) : QSizeF(shortSide, longSide);
}
