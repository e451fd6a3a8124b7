#pragma once
// One thing printed on a band. Positions and sizes are millimetres from the
// band's top-left corner.

#include <QColor>
#include <QFont>
#include <QImage>
#include <QRectF>
#include <QString>

// Code128C: digits only, in subset C; Code128: any printable ASCII.
enum class BarcodeType { Code128C, Ean13, Interleaved2of5, Ean8, Code128 };

struct ReportElement {
    enum class Kind {
        Label,  // fixed `text`
        DataText,  // the value of `field`, formatted by `mask` when it is a number
        Memo,  // `text` or `field`, word-wrapped; the band grows to show it all
        Line,  // from the top-left to the bottom-right corner of `rect`
        Rectangle,
        Picture,  // `picture`, scaled to fit, aspect kept
        PageNumber,  // `text` with "{page}" and "{pages}" filled in
        Barcode,  // `barcode` of `text` or `field`
        QrCode,  // `text` or `field`
        Sum,  // the total of `field` over the records since the band last printed (reporttotals.h), by `mask`
        Count,  // the number of those records, by `mask`
    };

    Kind kind = Kind::Label;
    QString name;
    QRectF rect;
    QString text;
    QString field;
    QString mask;  // "###,##0.00"
    QFont font{QStringLiteral("DejaVu Sans"), 9};
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    int angle = 0;  // 90: reads bottom to top
    // A figure wider than its box prints whole in a font made smaller until
    // it fits, rather than over the next column.
    bool fitWidth = false;
    bool visible = true;
    QImage picture;
    BarcodeType barcode = BarcodeType::Code128C;
    double penWidth = 0.2;  // mm, lines and rectangles
    bool filled = false;
    // Texts are written in it, filled rectangles filled with it.
    QColor color{Qt::black};

    static ReportElement label(QString name, QRectF rect, QString text);
    static ReportElement data(QString name, QRectF rect, QString field, QString mask = {});
    static ReportElement memo(QString name, QRectF rect, QString text);
    static ReportElement line(QRectF rect, double penWidth = 0.2);
    static ReportElement rectangle(QRectF rect, double penWidth = 0.2);
    static ReportElement image(QString name, QRectF rect, QImage picture);
    static ReportElement pageNumber(QRectF rect, QString format = QStringLiteral("Página {page} de {pages}"));
    static ReportElement barcodeOf(BarcodeType type, QString name, QRectF rect, QString text);
    static ReportElement qrCode(QString name, QRectF rect, QString text);
    static ReportElement sum(QString name, QRectF rect, QString field, QString mask = {});
    static ReportElement count(QString name, QRectF rect, QString mask = {});
};
