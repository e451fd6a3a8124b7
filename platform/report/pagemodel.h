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
#include <vector>

struct PageItem {
    enum class Kind { Text, Line, Rectangle, Image, Bars };
    Kind kind = Kind::Text;
    QRectF rect;
    BandType band = BandType::Detail;
    QString text;
    QVariant value;  // the data value behind a text, for the spreadsheet
    QFont font;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    int angle = 0;
    bool wordWrap = false;
    QImage image;
    QList<QRectF> bars;  // absolute, for bar and QR codes
    double penWidth = 0.2;
    bool filled = false;
    QColor color{Qt::black};  // of a text, or a filled rectangle's inside

    PageItem() = default;
    PageItem(const PageItem&) = default;
    PageItem& operator=(const PageItem&) = default;
    // QFont has no move of its own and its copy is not noexcept, though it only
    // shares: without these a growing page would copy every item it holds.
    PageItem(PageItem&&) noexcept = default;
    PageItem& operator=(PageItem&&) noexcept = default;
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
