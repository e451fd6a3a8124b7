#pragma once
// A banded report: page setup, the bands printed once or per page, and the
// detail section with its groups and sub-details.

#include "platform/report/reportband.h"

#include <QPageLayout>
#include <QSizeF>
#include <memory>
#include <optional>

class ReportData;

// A group breaks when `keyField` changes between two records.
struct ReportGroup {
    QString keyField;
    std::optional<ReportBand> header;
    std::optional<ReportBand> footer;
};

// Records printed through `detail`: from `data`, or, without data, from the
// record event, called with 1, 2, ... for as long as it returns true (it fills
// the band's elements itself). A sub-detail section runs once per record of
// its master, after the master's detail band; `beforeOpen` lets the screen
// reopen the sub-detail's data for the master record.
struct ReportSection {
    QString name;
    ReportData* data = nullptr;
    std::function<bool(int recordNumber)> onDataRecord;
    std::function<void()> beforeOpen;
    std::vector<ReportGroup> groups;
    std::optional<ReportBand> header;  // before the first record
    ReportBand detail{BandType::Detail, QStringLiteral("detail"), 5};
    std::optional<ReportBand> footer;  // after the last record
    std::vector<ReportSection> subDetails;
};

struct Report {
    QString title;
    QSizeF pageSize{210, 297};  // mm, portrait A4
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    double marginLeft = 10, marginTop = 10, marginRight = 10, marginBottom = 10;
    // A page as long as its content (receipt rolls): one page that ends
    // under its last band; pageSize gives its width.
    bool growingPage = false;
    int columns = 1;  // detail records across the page (labels)
    double columnSpacing = 0;

    std::optional<ReportBand> titleBand;
    std::optional<ReportBand> pageHeader;
    std::optional<ReportBand> columnHeader;
    ReportSection detail;
    std::optional<ReportBand> summary;
    std::optional<ReportBand> pageFooter;

    QSizeF orientedPageSize() const;
    double printableWidth() const { return orientedPageSize().width() - marginLeft - marginRight; }
};
