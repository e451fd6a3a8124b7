/*
 * Finds a band's element by exact name; among duplicates the first wins.
 */
#include "platform/report/reportband.h"

ReportElement* ReportBand::element(const QString& elementName) {
    for (ReportElement& e : elements)
        if (e.name == elementName) return &e;
    return nullptr;
}
