#pragma once
// The sixteen label layouts of the bar-code sheet screen as data: paper,
// margins, how labels sit on a page, and the elements of one label with the
// text each shows. One builder (sheetreport.h) turns any of them into a report.

#include "labels/reports/labellist.h"

#include <QFont>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <functional>
#include <vector>

// What the elements of one label read: its row of the print list, the
// company texts of the run and the cost-code switch.
struct LabelValues {
    const LabelRow& row;
    QString companyName;
    QString companyPhone;
    int comCus = 0;

    QString code() const { return QString::number(row.codigo); }
    QString code(QStringView pattern) const;
    QString price(QStringView pattern) const;
    // The cost in hundredths, at least four digits; a blank when gComCus is 0.
    QString costCode() const;
};

struct SheetElement {
    enum class Kind {
        Text,
        Wrapped,  // word-wrapped text
        Barcode,  // bars of the text in the symbology it calls for; none for an empty text
        Frame,
    };
    Kind kind = Kind::Text;
    QRectF rect;  // mm from the label's top-left corner
    QFont font;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    std::function<QString(const LabelValues&)> text;
    double penWidth = 0.2;  // frames, mm
    // A text wider than its box: a name or description is cut to the box; any
    // other text (a price, a code, a phone) is a value that a cut would change,
    // and prints whole in a font made smaller until it fits.
    bool name = false;
};

struct SheetLayout {
    QString className;
    // The printer dialog comes before the preview.
    bool printerDialog = false;
    QSizeF paper;  // width by length, mm
    double marginTop = 0, marginBottom = 0, marginLeft = 0, marginRight = 0;
    int columns = 1;
    double columnGap = 0;
    QSizeF label;  // the band or grid cell
    // Rows of labels on a page; 0: as many as the page holds.
    int rowsPerPage = 0;
    // The company dataset goes to its first row when the report starts.
    bool companyFromFirstRow = false;
    std::vector<SheetElement> elements;
};

inline constexpr int SheetLayoutCount = 16;
// The layout of an entry; an index without a layout of its own gets layout 3.
const SheetLayout& sheetLayout(int index);
