#pragma once
// Checks on printed boleto pages, shared by the tests of both boleto engines:
// what comes closer to the paper's edge than printers print, the bar code's
// printed size and module widths, and what a reader decodes from the PDF.

#include "platform/report/pagemodel.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <set>

namespace printedpages {

// Items of the page that reach within `margin` mm of an edge, described; a
// line's or frame's stroke counts with its pen.
inline QStringList itemsNearEdge(const Page& page, double margin) {
    QStringList tooClose;
    const QRectF inside(margin, margin, page.size.width() - 2 * margin, page.size.height() - 2 * margin);
    const auto check = [&](QRectF box, const QString& what) {
        box = box.normalized();
        if (box.left() < inside.left() - 1e-6 || box.top() < inside.top() - 1e-6 ||
            box.right() > inside.right() + 1e-6 || box.bottom() > inside.bottom() + 1e-6)
            tooClose << QStringLiteral("%1 at %2,%3 %4x%5 mm")
                            .arg(what)
                            .arg(box.left(), 0, 'f', 2)
                            .arg(box.top(), 0, 'f', 2)
                            .arg(box.width(), 0, 'f', 2)
                            .arg(box.height(), 0, 'f', 2);
    };
    for (const PageItem& item : page.items) {
        switch (item.kind) {
        case PageItem::Kind::Bars:
            for (const QRectF& bar : item.bars()) check(bar, QStringLiteral("bar"));
            break;
        case PageItem::Kind::Line:
        case PageItem::Kind::Rectangle: {
            const double half = item.penWidth / 2;
            check(item.rect.normalized().adjusted(-half, -half, half, half), QStringLiteral("rule"));
            break;
        }
        default:
            check(item.rect, item.text.isEmpty() ? QStringLiteral("picture") : QStringLiteral("\"%1\"").arg(item.text));
        }
    }
    return tooClose;
}

// The first bar code of the page; null when there is none.
inline const PageItem* barcodeOf(const Page& page) {
    for (const PageItem& item : page.items)
        if (item.kind == PageItem::Kind::Bars && !item.bars().isEmpty()) return &item;
    return nullptr;
}

struct BarGeometry {
    QSizeF size;  // mm, first bar's left to last bar's right
    std::set<double> widths;  // distinct bar widths, mm rounded to 0.001
};

inline BarGeometry barGeometry(const PageItem& barcode) {
    BarGeometry geometry;
    double left = 1e9, right = -1e9, top = 1e9, bottom = -1e9;
    for (const QRectF& bar : barcode.bars()) {
        left = std::min(left, bar.left());
        right = std::max(right, bar.right());
        top = std::min(top, bar.top());
        bottom = std::max(bottom, bar.bottom());
        geometry.widths.insert(std::round(bar.width() * 1000) / 1000);
    }
    geometry.size = QSizeF(right - left, bottom - top);
    return geometry;
}

// How many narrow modules each bar and each space between bars spans,
// distinct and sorted; -1 for one that is not a whole number of modules
// (to a thousandth of a module).
inline QList<int> moduleMultiples(const PageItem& barcode, double narrow) {
    std::set<int> multiples;
    const auto add = [&](double width) {
        const double modules = width / narrow;
        multiples.insert(std::abs(modules - std::round(modules)) < 1e-3 ? int(std::round(modules)) : -1);
    };
    QList<QRectF> bars = barcode.bars();
    std::sort(bars.begin(), bars.end(), [](const QRectF& a, const QRectF& b) { return a.left() < b.left(); });
    for (qsizetype i = 0; i < bars.size(); ++i) {
        add(bars[i].width());
        if (i > 0) add(bars[i].left() - bars[i - 1].right());
    }
    return QList<int>(multiples.begin(), multiples.end());
}

// The interleaved 2 of 5 codes a reader decodes on each page of the PDF
// rendered at `dpi` (pdftoppm, then zbarimg), one list per page.
inline QList<QStringList> barcodesRead(const QString& pdf, int dpi) {
    QTemporaryDir dir;
    const auto run = [](const QString& program, const QStringList& arguments) {
        QProcess process;
        process.start(program, arguments);
        process.waitForFinished(60000);
        return QString::fromUtf8(process.readAllStandardOutput());
    };
    run(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-png"), pdf,
                                     dir.filePath(QStringLiteral("page"))});
    QList<QStringList> pages;
    for (const QString& png : QDir(dir.path()).entryList({QStringLiteral("page*.png")}, QDir::Files, QDir::Name))
        pages << run(QStringLiteral("zbarimg"),
                     {QStringLiteral("--raw"), QStringLiteral("-q"), QStringLiteral("-Sdisable"),
                      QStringLiteral("-Si25.enable"), dir.filePath(png)})
                     .split(u'\n', Qt::SkipEmptyParts);
    return pages;
}

}  // namespace printedpages
