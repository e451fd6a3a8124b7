/*
 * Gives access to an item's picture or bars and simple searches over a page. The graphic sits
 * behind a shared pointer to const, so copies of an item share it.
 */
#include "platform/report/pagemodel.h"

#include <QStringList>

namespace {

const PageGraphic& noGraphic() {
    // One empty graphic for all items without their own lets image() and bars() return references.
    static const PageGraphic none;
    return none;
}

}  // namespace

const QImage& PageItem::image() const { return graphic_ ? graphic_->image : noGraphic().image; }

const QList<QRectF>& PageItem::bars() const { return graphic_ ? graphic_->bars : noGraphic().bars; }

void PageItem::setImage(QImage image) {
    // Builds a new graphic instead of changing the old one, which copies may still use, and
    // carries the bars over.
    graphic_ = std::make_shared<const PageGraphic>(PageGraphic{std::move(image), bars()});
}

void PageItem::setBars(QList<QRectF> bars) {
    graphic_ = std::make_shared<const PageGraphic>(PageGraphic{image(), std::move(bars)});
}

std::vector<const PlacedBand*> Page::bandsNamed(const QString& name) const {
    std::vector<const PlacedBand*> found;
    // The pointers lead into bands and become invalid once that vector grows.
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
