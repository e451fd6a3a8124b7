#pragma once
// The running sums and counts of a report's total elements. A total adds up
// the records of its section from the moment its band last printed, so one in
// a group footer covers its group, one in the page footer its page, and one in
// the summary the whole report.

#include "platform/report/reportband.h"
#include "platform/text/currency.h"

#include <QVariant>
#include <functional>
#include <map>
#include <utility>
#include <vector>

struct ReportSection;

class ReportTotals {
public:
    using FieldReader = std::function<QVariant(const QString&)>;

    // The totals of `band` run over the records of `section`.
    void follow(const ReportSection& section, const ReportBand& band);
    // One record of `section`, read through `fields`.
    void addRecord(const ReportSection& section, const FieldReader& fields);
    // The value a total element of `band` shows now: a Currency sum or a count.
    QVariant value(const ReportBand& band, size_t elementIndex) const;
    // The band went onto the page: its totals start again.
    void printed(const ReportBand& band);

private:
    struct Running {
        Currency sum;
        qlonglong count = 0;
    };
    using Key = std::pair<const ReportBand*, size_t>;

    std::map<const ReportSection*, std::vector<const ReportBand*>> bandsOf_;
    std::map<Key, Running> running_;
};
