#pragma once
// The cells of a written .xlsx sheet as a spreadsheet reads them: each cell's
// type ("n" a number, "s" a shared string), its text (shared strings
// resolved) and the number format of its style ("dd/mm/yyyy", "#,##0.00").

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QXmlStreamReader>

struct StoredCell {
    QString type;
    QString text;
    QString numberFormat;

    bool isNumber() const { return type == u"n"; }
    bool isDate() const { return isNumber() && numberFormat.contains(u"yy"); }
};

// From the parts xl/worksheets/sheetN.xml, xl/sharedStrings.xml and
// xl/styles.xml, by reference ("A1").
inline QMap<QString, StoredCell> storedCells(const QByteArray& sheet, const QByteArray& sharedStrings,
                                             const QByteArray& styles) {
    QStringList strings;
    QXmlStreamReader shared(sharedStrings);
    while (!shared.atEnd())
        if (shared.readNext() == QXmlStreamReader::StartElement && shared.name() == u"t")
            strings << shared.readElementText();
    QMap<int, QString> formatCodes{{0, QStringLiteral("General")}, {14, QStringLiteral("mm-dd-yy")}};
    QList<int> styleFormats;
    QXmlStreamReader style(styles);
    bool inCellStyles = false;
    while (!style.atEnd()) {
        const QXmlStreamReader::TokenType token = style.readNext();
        if (token == QXmlStreamReader::EndElement && style.name() == u"cellXfs") inCellStyles = false;
        if (token != QXmlStreamReader::StartElement) continue;
        if (style.name() == u"numFmt")
            formatCodes[style.attributes().value(QStringLiteral("numFmtId")).toInt()] =
                style.attributes().value(QStringLiteral("formatCode")).toString();
        else if (style.name() == u"cellXfs") inCellStyles = true;
        else if (style.name() == u"xf" && inCellStyles) styleFormats << style.attributes().value(QStringLiteral("numFmtId")).toInt();
    }
    QMap<QString, StoredCell> cells;
    QXmlStreamReader xml(sheet);
    QString ref;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement) continue;
        if (xml.name() == u"c") {
            ref = xml.attributes().value(QStringLiteral("r")).toString();
            StoredCell& cell = cells[ref];
            cell.type = xml.attributes().hasAttribute(QStringLiteral("t")) ? xml.attributes().value(QStringLiteral("t")).toString() : QStringLiteral("n");
            cell.numberFormat = formatCodes.value(styleFormats.value(xml.attributes().value(QStringLiteral("s")).toInt()));
        } else if (xml.name() == u"v") {
            StoredCell& cell = cells[ref];
            const QString value = xml.readElementText();
            cell.text = cell.type == u"s" ? strings.value(value.toInt()) : value;
        }
    }
    return cells;
}

// The widths a sheet (xl/worksheets/sheetN.xml) gives its columns, by index
// from 0; a column without one has none here.
inline QMap<int, double> columnWidths(const QByteArray& sheet) {
    QMap<int, double> widths;
    QXmlStreamReader xml(sheet);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement || xml.name() != u"col") continue;
        const auto attributes = xml.attributes();
        const double width = attributes.value(QStringLiteral("width")).toDouble();
        for (int c = attributes.value(QStringLiteral("min")).toInt(); c <= attributes.value(QStringLiteral("max")).toInt(); ++c)
            widths[c - 1] = width;
    }
    return widths;
}
