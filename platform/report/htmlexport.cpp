/*
 * Writes a laid-out report as a single HTML page without outside files. writeHtml puts each page
 * in a box of its paper size and has itemHtml turn every item into an element placed by its
 * millimetre rectangle. Small helpers build the inline CSS, and pictures are embedded as base64
 * PNG. The whole document is assembled in memory before the file is opened.
 */
#include "platform/report/htmlexport.h"

#include "platform/report/pagemodel.h"

#include <QBuffer>
#include <QSaveFile>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

// QString::number ignores the locale, so the decimal separator is the point that CSS requires:
// 12.5 becomes "12.50mm".
QString mm(double v) { return QString::number(v, 'f', 2) + u"mm"_s; }

QString box(const QRectF& r) {
    return u"left:%1;top:%2;width:%3;height:%4;"_s.arg(mm(r.left()), mm(r.top()), mm(r.width()), mm(r.height()));
}

QString textStyle(const PageItem& item) {
    QString css = u"font-family:'%1';font-size:%2pt;"_s.arg(item.font.family()).arg(item.font.pointSizeF());
    if (item.font.bold()) css += u"font-weight:bold;"_s;
    if (item.font.italic()) css += u"font-style:italic;"_s;
    if (item.color != Qt::black) css += u"color:%1;"_s.arg(item.color.name());
    // Left needs no rule because it is the browser's default for left-to-right text.
    if (item.alignment & Qt::AlignRight) css += u"text-align:right;"_s;
    else if (item.alignment & Qt::AlignHCenter) css += u"text-align:center;"_s;
    // Both values keep repeated spaces and line breaks; only pre-wrap also breaks lines at the box
    // edge.
    css += item.wordWrap ? u"white-space:pre-wrap;"_s : u"white-space:pre;"_s;
    // CSS turns clockwise for positive angles and the item's angle counts the other way, so 90
    // becomes rotate(-90deg).
    if (item.angle != 0) css += u"transform:rotate(%1deg);"_s.arg(-item.angle);
    return css;
}

QString pngDataUrl(const QImage& image) {
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return u"data:image/png;base64,"_s + QString::fromLatin1(png.toBase64());
}

QString itemHtml(const PageItem& item) {
    const QString at = box(item.rect);
    switch (item.kind) {
    case PageItem::Kind::Text:
        // The three values go in through one arg() call, so a "%1" within the report's text is not
        // taken for a placeholder. Escaping keeps < and & from being read as markup.
        return u"<div style=\"%1%2\">%3</div>\n"_s.arg(at, textStyle(item), item.text.toHtmlEscaped());
    case PageItem::Kind::Line:
        // A horizontal or vertical line has a box with no height or width; without
        // overflow:visible its stroke would be clipped away.
        return u"<svg style=\"%1overflow:visible\"><line x1=\"0\" y1=\"0\" x2=\"%2\" y2=\"%3\" stroke=\"black\" stroke-width=\"%4\"/></svg>\n"_s
            .arg(at, mm(item.rect.width()), mm(item.rect.height()), mm(item.penWidth));
    case PageItem::Kind::Rectangle:
        // border-box draws the border inside the rectangle, so a thick pen does not enlarge it.
        return u"<div style=\"%1border:%2 solid black;box-sizing:border-box;%3\"></div>\n"_s.arg(
            at, mm(item.penWidth), item.filled ? u"background:%1;"_s.arg(item.color.name()) : QString());
    case PageItem::Kind::Image:
        return u"<img style=\"%1\" src=\"%2\">\n"_s.arg(at, pngDataUrl(item.image()));
    case PageItem::Kind::Bars: {
        QString bars;
        // Bars already carry page coordinates, so they are placed directly and the item's own
        // rectangle is not used.
        for (const QRectF& bar : item.bars()) bars += u"<div style=\"%1background:black\"></div>"_s.arg(box(bar));
        return bars + u'\n';
    }
    }
    return {};
}

}  // namespace

void writeHtml(const PageModel& model, const QString& path) {
    // The .page rule is relative and everything within it absolute, so each item's left and top
    // count from its own page's corner.
    QString html =
        u"<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>%1</title>"
        "<style>.page{position:relative;margin:0 auto 8mm;background:white;"
        "box-shadow:0 0 2mm #888;overflow:hidden}.page *{position:absolute;margin:0}"
        "body{background:#ccc}</style></head><body>\n"_s.arg(model.title.toHtmlEscaped());
    for (const Page& page : model.pages) {
        html +=
            u"<div class=\"page\" style=\"width:%1;height:%2\">\n"_s.arg(mm(page.size.width()), mm(page.size.height()));
        for (const PageItem& item : page.items) html += itemHtml(item);
        html += u"</div>\n"_s;
    }
    html += u"</body></html>\n"_s;
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failure
    // leaves an earlier export intact.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(html.toUtf8()) < 0 || !file.commit())
        throw std::runtime_error(u"Não foi possível gravar %1: %2"_s.arg(path, file.errorString()).toStdString());
}
