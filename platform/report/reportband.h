#pragma once
// A band of a report: a strip of the page printed at its moment (once, per
// page, per record, per group). Its before-print event may change the band's
// elements and returns false to leave the band out this time.

#include "platform/report/reportelement.h"

#include <functional>
#include <vector>

enum class BandType { Title, PageHeader, ColumnHeader, GroupHeader, Detail, GroupFooter, Summary, PageFooter };

struct ReportBand {
    BandType type = BandType::Detail;
    QString name;
    double height = 0;  // mm; memos may make it taller
    std::vector<ReportElement> elements;
    std::function<bool(ReportBand&)> beforePrint;

    ReportBand() = default;
    ReportBand(BandType type, QString name, double height) : type(type), name(std::move(name)), height(height) {}

    ReportBand& add(ReportElement element) {
        elements.push_back(std::move(element));
        return *this;
    }
    // Null when the band has no element of that name.
    ReportElement* element(const QString& name);
};
