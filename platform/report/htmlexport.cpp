#include "platform/report/htmlexport.h"

#include "platform/report/pagemodel.h"

#include <QBuffer>
#include <QFile>
#include <stdexcept>

namespace {

QString mm(double v) { return QString::number(v, 'f', 2) + QStringLiteral("mm"); }

QString box(const QRectF& r) {
    return QStringLiteral("left:%1;top:%2;width:%3;height:%4;").arg(mm(r.left()), mm(r.top()), mm(r.width()), mm(r.height()));
}

QString textStyle(const PageItem& item) {
    QString css = QStringLiteral("font-family:'%1';font-size:%2pt;").arg(item.font.family()).arg(item.font.pointSizeF());
    if (item.font.bold()) css += QStringLiteral("font-weight:bold;");
    if (item.font.italic()) css += QStringLiteral("font-style:italic;");
    if (item.alignment & Qt::AlignRight) css += QStringLiteral("text-align:right;");
    else if (item.alignment & Qt::AlignHCenter) css += QStringLiteral("text-align:center;");
    css += item.wordWrap ? QStringLiteral("white-space:pre-wrap;") : QStringLiteral("white-space:pre;");
    if (item.angle != 0)
        css += QStringLiteral("transform:rotate(%1deg);").arg(-item.angle);
    return css;
}

QString pngDataUrl(const QImage& image) {
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return QStringLiteral("data:image/png;base64,") + QString::fromLatin1(png.toBase64());
}

QString itemHtml(const PageItem& item) {
    const QString at = box(item.rect);
    switch (item.kind) {
    case PageItem::Kind::Text:
        return QStringLiteral("<div style=\"%1%2\">%3</div>\n").arg(at, textStyle(item), item.text.toHtmlEscaped());
    case PageItem::Kind::Line:
        return QStringLiteral("<svg style=\"%1overflow:visible\"><line x1=\"0\" y1=\"0\" x2=\"%2\" y2=\"%3\" stroke=\"black\" stroke-width=\"%4\"/></svg>\n")
            .arg(at, mm(item.rect.width()), mm(item.rect.height()), mm(item.penWidth));
    case PageItem::Kind::Rectangle:
        return QStringLiteral("<div style=\"%1border:%2 solid black;box-sizing:border-box;%3\"></div>\n")
            .arg(at, mm(item.penWidth), item.filled ? QStringLiteral("background:black;") : QString());
    case PageItem::Kind::Image:
        return QStringLiteral("<img style=\"%1\" src=\"%2\">\n").arg(at, pngDataUrl(item.image));
    case PageItem::Kind::Bars: {
        QString bars;
        for (const QRectF& bar : item.bars)
            bars += QStringLiteral("<div style=\"%1background:black\"></div>").arg(box(bar));
        return bars + u'\n';
    }
    }
    return {};
}

}  // namespace

void writeHtml(const PageModel& model, const QString& path) {
    QString html = QStringLiteral("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>%1</title>"
                                  "<style>.page{position:relative;margin:0 auto 8mm;background:white;"
                                  "box-shadow:0 0 2mm #888;overflow:hidden}.page *{position:absolute;margin:0}"
                                  "body{background:#ccc}</style></head><body>\n")
                       .arg(model.title.toHtmlEscaped());
    for (const Page& page : model.pages) {
        html += QStringLiteral("<div class=\"page\" style=\"width:%1;height:%2\">\n").arg(mm(page.size.width()), mm(page.size.height()));
        for (const PageItem& item : page.items)
            html += itemHtml(item);
        html += QStringLiteral("</div>\n");
    }
    html += QStringLiteral("</body></html>\n");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(html.toUtf8()) < 0)
        throw std::runtime_error(QStringLiteral("Não foi possível gravar %1: %2").arg(path, file.errorString()).toStdString());
}
