/*
 * Keeps running sums and counts for the total elements of report bands. follow() links a band to
 * the section whose records it adds up, addRecord() feeds those records in, and value() is read
 * before printed() clears the band. Sections and bands are known by address, so they must not move
 * meanwhile.
 */
#include "platform/report/reporttotals.h"

#include "platform/db/valueconversion.h"

namespace {

bool isTotal(const ReportElement& e) {
    return e.kind == ReportElement::Kind::Sum || e.kind == ReportElement::Kind::Count;
}

}  // namespace

void ReportTotals::follow(const ReportSection& section, const ReportBand& band) {
    for (const ReportElement& e : band.elements)
        if (isTotal(e)) {
            bandsOf_[&section].push_back(&band);
            // One entry per band is enough, however many totals it has; a second would add each
            // record twice.
            return;
        }
}

void ReportTotals::addRecord(const ReportSection& section, const FieldReader& fields) {
    const auto bands = bandsOf_.find(&section);
    if (bands == bandsOf_.end()) return;
    for (const ReportBand* band : bands->second)
        for (size_t i = 0; i < band->elements.size(); ++i) {
            const ReportElement& e = band->elements[i];
            if (!isTotal(e)) continue;
            Running& total = running_[{band, i}];
            ++total.count;
            if (e.kind == ReportElement::Kind::Sum) total.sum += valueconversion::toCurrency(fields(e.field));
        }
}

QVariant ReportTotals::value(const ReportBand& band, size_t elementIndex) const {
    const auto it = running_.find({&band, elementIndex});
    // No entry yet means zero, before the first record as well as after printed().
    const Running total = it == running_.end() ? Running{} : it->second;
    if (band.elements[elementIndex].kind == ReportElement::Kind::Count) return total.count;
    return QVariant::fromValue(total.sum);
}

void ReportTotals::printed(const ReportBand& band) {
    // Keys sort by band and then by element index, so a band's totals lie together from index 0.
    for (auto it = running_.lower_bound({&band, 0}); it != running_.end() && it->first.first == &band;)
        it = running_.erase(it);
}
