/*
 * Builds the elements that bands are filled with. Each factory goes through make for the kind,
 * name and rectangle, then sets what its kind needs; the font, colour, pen and the rest keep the
 * struct's defaults until the caller changes them.
 */
#include "platform/report/reportelement.h"

namespace {

// Starts from a default element, so a field added to the struct needs a default there rather than
// a change in each factory.
ReportElement make(ReportElement::Kind kind, QString name, QRectF rect) {
    ReportElement e;
    e.kind = kind;
    e.name = std::move(name);
    e.rect = rect;
    return e;
}

}  // namespace

ReportElement ReportElement::label(QString name, QRectF rect, QString text) {
    auto e = make(Kind::Label, std::move(name), rect);
    e.text = std::move(text);
    return e;
}

// An empty mask is passed on to the layout's value formatting as it is.
ReportElement ReportElement::data(QString name, QRectF rect, QString field, QString mask) {
    auto e = make(Kind::DataText, std::move(name), rect);
    e.field = std::move(field);
    e.mask = std::move(mask);
    return e;
}

ReportElement ReportElement::memo(QString name, QRectF rect, QString text) {
    auto e = make(Kind::Memo, std::move(name), rect);
    e.text = std::move(text);
    // Starts at the top because the box may grow downwards with its text.
    e.alignment = Qt::AlignLeft | Qt::AlignTop;
    return e;
}

// Lines, rectangles and page numbers get an empty name, so a before-print event that wants to find
// one by name has to have it named first.
ReportElement ReportElement::line(QRectF rect, double penWidth) {
    auto e = make(Kind::Line, {}, rect);
    e.penWidth = penWidth;
    return e;
}

// An outline only, until the caller sets `filled`.
ReportElement ReportElement::rectangle(QRectF rect, double penWidth) {
    auto e = make(Kind::Rectangle, {}, rect);
    e.penWidth = penWidth;
    return e;
}

ReportElement ReportElement::image(QString name, QRectF rect, QImage picture) {
    auto e = make(Kind::Picture, std::move(name), rect);
    e.picture = std::move(picture);
    return e;
}

// The format stays as written here; its placeholders are replaced once the layout knows the page
// count.
ReportElement ReportElement::pageNumber(QRectF rect, QString format) {
    auto e = make(Kind::PageNumber, {}, rect);
    e.text = std::move(format);
    e.alignment = Qt::AlignRight | Qt::AlignVCenter;
    return e;
}

// Sets `text`; a `field` set afterwards takes precedence over it in the layout.
ReportElement ReportElement::barcodeOf(BarcodeType type, QString name, QRectF rect, QString text) {
    auto e = make(Kind::Barcode, std::move(name), rect);
    e.barcode = type;
    e.text = std::move(text);
    return e;
}

ReportElement ReportElement::qrCode(QString name, QRectF rect, QString text) {
    auto e = make(Kind::QrCode, std::move(name), rect);
    e.text = std::move(text);
    return e;
}

ReportElement ReportElement::sum(QString name, QRectF rect, QString field, QString mask) {
    // A sum needs the same field and mask as a data text, so only the kind changes.
    auto e = data(std::move(name), rect, std::move(field), std::move(mask));
    e.kind = Kind::Sum;
    return e;
}

// Has no field, since it counts records rather than reading a value from them.
ReportElement ReportElement::count(QString name, QRectF rect, QString mask) {
    auto e = make(Kind::Count, std::move(name), rect);
    e.mask = std::move(mask);
    return e;
}
