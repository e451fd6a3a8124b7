#include "platform/report/pagemodel.h"

#include <QStringList>

std::vector<const PlacedBand*> Page::bandsNamed(const QString& name) const {
    std::vector<const PlacedBand*> found;
    for (const PlacedBand& band : bands)
        if (band.name == name) found.push_back(&band);
    return found;
}

QStringList Page::texts() const {
    QStringList list;
    for (const PageItem& item : items)
        if (item.kind == PageItem::Kind::Text) list << item.text;
    return list;
}
