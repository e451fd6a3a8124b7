#pragma once
// What a report laid out to: pages of placed items in millimetres from the
// page's top-left corner. Every output (preview, printer, PDF, HTML,
// spreadsheet) renders this, so what was laid out can be inspected.

#include "platform/report/reportband.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QVariant>

#include <cstdint>
#include <memory>
#include <vector>

// The picture of an image item, or the bars of a bar or QR code: few items
// have either, so they are held apart, shared by the item's copies.
struct PageGraphic {
    QImage image;
    QList<QRectF> bars;  // absolute
};

// Laid out so that a long report's millions of items take little room.
struct PageItem {
    enum class Kind : std::uint8_t { Text, Line, Rectangle, Image, Bars };
    QRectF rect;
    QString text;
    QVariant value;  // the data value behind a text, for the spreadsheet
    QFont font;
    QColor color{Qt::black};  // of a text, or a filled rectangle's inside
    double penWidth = 0.2;
    BandType band = BandType::Detail;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    int angle = 0;
    Kind kind = Kind::Text;
    bool wordWrap = false;
    bool filled = false;

    PageItem() = default;
    // An item in `font`, without first taking the application's default one.
    explicit PageItem(QFont font) : font(std::move(font)) {}
    PageItem(const PageItem&) = default;
    PageItem& operator=(const PageItem&) = default;
    // QFont has no move of its own and its copy is not noexcept, though it only
    // shares: without these a growing page would copy every item it holds.
    PageItem(PageItem&&) noexcept = default;
    PageItem& operator=(PageItem&&) noexcept = default;

    const QImage& image() const;
    const QList<QRectF>& bars() const;  // absolute, for bar and QR codes
    void setImage(QImage image);
    void setBars(QList<QRectF> bars);

private:
    std::shared_ptr<const PageGraphic> graphic_;
};

struct PlacedBand {
    BandType type;
    QString name;
    QRectF rect;
};

struct Page {
    QSizeF size;
    std::vector<PageItem> items;
    std::vector<PlacedBand> bands;

    std::vector<const PlacedBand*> bandsNamed(const QString& name) const;
    QStringList texts() const;
};

struct PageModel {
    QString title;
    std::vector<Page> pages;
};
