/*
 * Hashes names into a table probed slot by slot. Growth comes before the search in add, so slotOf,
 * whose mask needs a non-empty table, meets a free slot that ends its loop.
 */
#include "nfe/transmission/xsd/xsdschemamodel.h"

namespace xsd {

size_t NameIndex::slotOf(QStringView name) const {
    size_t hash = 14695981039346656037ull;  // FNV-1a
    for (const QChar c : name) hash = (hash ^ c.unicode()) * 1099511628211ull;
    const size_t mask = slots_.size() - 1;
    size_t slot = hash & mask;
    while (slots_[slot].index >= 0 && !sameText(slots_[slot].name, name)) slot = (slot + 1) & mask;
    return slot;
}

void NameIndex::add(const QString& name, int index) {
    // With four names in 8 slots, another add, even of a known name, gives 10 > 8 and doubles the
    // table.
    if (2 * (used_ + 1) > slots_.size()) {
        std::vector<Slot> old = std::move(slots_);
        slots_.assign(std::max<size_t>(8, 2 * old.size()), Slot{});
        used_ = 0;
        for (Slot& slot : old)
            if (slot.index >= 0) add(slot.name, slot.index);
    }
    Slot& slot = slots_[slotOf(name)];
    if (slot.index >= 0) return;
    slot = {name, index};
    ++used_;
}

int NameIndex::find(QStringView name) const { return slots_.empty() ? -1 : slots_[slotOf(name)].index; }

}  // namespace xsd
