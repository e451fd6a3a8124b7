/*
 * Describes the label layouts as a table of page and label sizes, columns, gaps and positioned
 * elements, measured in millimetres. An element with text holds a function from one label's values
 * to its string, so the geometry is built once and serves any number of labels. makeLayouts fills
 * the table by index, and sheetLayout builds it on the first request and hands out references. The
 * index is the layout number that labelsPerSheet also switches on, so the grids of layouts 3, 12,
 * 13 and 14 have to agree with the counts there.
 */
#include "labels/reports/sheetlayouts.h"

#include "platform/text/numberformat.h"

using namespace Qt::StringLiterals;

// The code becomes a Currency only to go through the same formatting as prices; zeros in the
// pattern pad it, so 7 with "##000" gives "007".
QString LabelValues::code(QStringView pattern) const { return formatFloat(pattern, Currency(row.codigo)); }

QString LabelValues::price(QStringView pattern) const { return formatFloat(pattern, row.preco); }

QString LabelValues::costCode() const {
    if (comCus == 0) return u" "_s;
    return formatFloat(u"###0000", row.custo * 100);
}

namespace {

using Element = SheetElement;
using Kind = SheetElement::Kind;
using Values = LabelValues;

// Left, Right and Centred also centre the text vertically in its box. The two Top alignments start
// at the upper edge, which suits wrapped text that runs downwards.
constexpr Qt::Alignment Left = Qt::AlignLeft | Qt::AlignVCenter;
constexpr Qt::Alignment Right = Qt::AlignRight | Qt::AlignVCenter;
constexpr Qt::Alignment Centred = Qt::AlignCenter;
constexpr Qt::Alignment Top = Qt::AlignLeft | Qt::AlignTop;
constexpr Qt::Alignment TopCentred = Qt::AlignHCenter | Qt::AlignTop;

QFont font(const QString& family, int points, bool bold = false) {
    QFont f(family, points);
    f.setBold(bold);
    return f;
}
QFont times(int points, bool bold = false) { return font(u"Times New Roman"_s, points, bold); }
QFont arial(int points, bool bold = false) { return font(u"Arial"_s, points, bold); }
QFont verdana(int points, bool bold = false) { return font(u"Verdana"_s, points, bold); }
QFont miriam(int points, bool bold = false) { return font(u"Miriam Fixed"_s, points, bold); }
// This face and the next are bold at every size, so neither helper takes a flag.
QFont rockwell(int points) { return font(u"Rockwell Extra Bold"_s, points, true); }
QFont comic(int points) { return font(u"Comic Sans MS"_s, points, true); }

// The content function is stored, not called: it runs later with the values of the label being
// drawn.
Element text(QRectF rect, QFont f, Qt::Alignment alignment, std::function<QString(const Values&)> content) {
    return {Kind::Text, rect, std::move(f), alignment, std::move(content)};
}
// A name or description: cut to its box when it is wider.
Element nameText(QRectF rect, QFont f, Qt::Alignment alignment, std::function<QString(const Values&)> content) {
    Element e = text(rect, std::move(f), alignment, std::move(content));
    e.name = true;
    return e;
}
// Same arguments as text, but the kind lets the content run over several lines inside its box.
Element wrapped(QRectF rect, QFont f, Qt::Alignment alignment, std::function<QString(const Values&)> content) {
    return {Kind::Wrapped, rect, std::move(f), alignment, std::move(content)};
}
// The content is the product's bar code without surrounding spaces, which would otherwise be part
// of the encoded data. The font stays at its default.
Element barcode(QRectF rect) {
    return {Kind::Barcode, rect, {}, Centred, [](const Values& v) { return v.row.referencia.trimmed(); }};
}
// The bar-code elements with an inner margin of 1 mm on either side.
Element barcodeInset(QRectF rect) { return barcode(rect.adjusted(1, 0, -1, 0)); }
// A frame has no content function, and calling an empty std::function throws, so the kind has to
// be checked before content is used.
Element frame(QRectF rect, double penWidth) { return {Kind::Frame, rect, {}, Left, {}, penWidth}; }

QString description(const Values& v) { return v.row.descricao; }
// The printed start of a longer name ends at its last whole word, marked
// as cut: on a shelf card's two big lines a word cut short reads as another.
QString wordCutDescription(const Values& v) {
    // A row whose full description is empty or no longer than the printed one was not cut and is
    // returned as it stands.
    const LabelRow& row = v.row;
    if (row.fullDescription.size() <= row.descricao.size()) return row.descricao;
    // One character more than the printed start is taken, so that a space just after the cut keeps
    // the last word. With 20 characters, "CREME HIDRATANTE PES 50G" has its 21st character blank
    // and gives "CREME HIDRATANTE PES...", while "CREME HIDRATANTE MAOS 50G" falls back to "CREME
    // HIDRATANTE...".
    const QString start = row.fullDescription.left(row.descricao.size() + 1);
    const qsizetype space = start.lastIndexOf(u' ');
    // Without a space after the first character there is no whole word to end at, so the plain cut
    // is kept, still marked with dots.
    return (space > 0 ? start.left(space).trimmed() : row.descricao) + u"..."_s;
}
// Prints one space, whereas nothing returns an empty string; both hold a line's place in a layout
// without showing text.
QString blank(const Values&) { return u" "_s; }
QString nothing(const Values&) { return {}; }
QString companyName(const Values& v) { return v.companyName; }

// A pen of 3 in the report's screen pixels is about 0.8 mm.
constexpr double ThickPen = 0.8;

// Entries are filled by position, so the values must follow the field order of SheetLayout. The
// table is sized beforehand because each entry is assigned to its own index.
std::vector<SheetLayout> makeLayouts() {
    std::vector<SheetLayout> l(SheetLayoutCount);

    // One label per page, with code and price on the same line: the code's box ends at 12.9 mm and
    // the price's starts at 16.9.
    l[0] = {u"Tqrbarras2"_s,
            true,
            {48.9, 19.3},
            0,
            0,
            0,
            0,
            1,
            0,
            {48.9, 15.1},
            1,
            false,
            {
                wrapped({3.4, 2.6, 26.5, 3.4}, times(7), Top, description),
                text({3.4, 7.1, 9.5, 4.2}, times(10), Left, [](const Values& v) { return v.code(); }),
                text({16.9, 7.1, 8.7, 4.2}, times(10), Right, [](const Values& v) { return v.price(u"###,##0.00"); }),
            }};

    // The second element is an empty line between the description and the row with code and price.
    // The code has at least three digits here, so 7 prints as "007".
    l[1] = {u"Tqrbarras5"_s,
            true,
            {173.8, 68.0},
            0,
            0,
            0,
            0,
            1,
            0,
            {173.8, 65.9},
            1,
            false,
            {
                nameText({2.1, 5.0, 150.8, 4.5}, arial(10), Left, description),
                text({2.1, 9.8, 150.8, 4.5}, arial(10), Left, nothing),
                text({2.1, 16.7, 13.0, 6.1}, arial(13, true), Left, [](const Values& v) { return v.code(u"##000"); }),
                text({16.9, 16.7, 27.8, 6.1}, arial(13, true), Right,
                     [](const Values& v) { return u"R$ "_s + v.price(u"#,##0.00"); }),
                text({2.1, 22.5, 150.8, 4.5}, arial(10), Left, [](const Values& v) { return u"REF:"_s + v.row.ref; }),
            }};

    // Code and description share one centred line, such as "007 SABONETE", with the large price
    // beneath; the frame encloses both boxes.
    l[2] = {u"Tqrbarras4"_s,
            true,
            {99.7, 89.0},
            0,
            0,
            0,
            0,
            1,
            0,
            {99.7, 88.9},
            1,
            false,
            {
                frame({0.3, 2.1, 87.0, 29.9}, ThickPen),
                text({4.2, 4.8, 78.6, 5.3}, arial(12, true), Centred,
                     [](const Values& v) { return v.code(u"###000") + u' ' + v.row.descricao; }),
                text({4.2, 10.6, 78.6, 16.1}, arial(40), Centred,
                     [](const Values& v) { return u"R$ "_s + v.price(u"#,##0.00"); }),
            }};

    // The page would hold a 21st row; the sheet has 20.
    l[3] = {u"Tqrbarras"_s,
            false,
            {210, 297},
            14,
            10,
            13,
            10,
            4,
            1,
            {(187.0 - 3) / 4, 12.7},
            20,
            false,
            {
                text({2.4, 1.3, 41.5, 3.7}, arial(8), Left,
                     [](const Values& v) { return u"Cod: "_s + v.code() + u" - R$ "_s + v.price(u"####0.00"); }),
                nameText({2.4, 5.6, 41.8, 3.7}, arial(8), Left, description),
            }};

    // The label is 1 mm narrower than the page, 69.85 - 1 = 68.85. The text boxes end at 1.3 +
    // 66.1 = 67.4 mm, inside that width.
    l[4] = {u"Tqrbarras6"_s,
            true,
            {69.85, 29.9},
            0,
            0,
            1,
            0,
            1,
            0,
            {68.85, 29.1},
            1,
            false,
            {
                wrapped({1.3, 1.6, 66.1, 5.3}, arial(11, true), Top, description),
                text({1.3, 6.9, 66.1, 14.8}, arial(26), Centred,
                     [](const Values& v) { return u"R$ "_s + v.price(u"###,##0.00"); }),
                text({1.3, 22.0, 66.1, 4.5}, arial(10, true), Centred,
                     [](const Values& v) { return u"Código: "_s + v.code(u"###000"); }),
            }};

    // Bar code and product code share the bottom strip: the bars' box ends at 1.9 + 28.3 = 30.2 mm
    // and the text starts at 31.5. Widening one means moving the other.
    l[5] = {u"Tqrbarras7"_s,
            true,
            {69.0, 39.2},
            1,
            0,
            1,
            0,
            1,
            0,
            {68.0, 38.1},
            1,
            false,
            {
                wrapped({1.6, 2.4, 66.1, 5.3}, rockwell(11), Top, description),
                text({1.9, 10.3, 65.9, 15.9}, rockwell(32), Centred,
                     [](const Values& v) { return u"R$ "_s + v.price(u"###,##0.00"); }),
                barcode({1.9, 27.5, 28.3, 7.1}),
                text({31.5, 29.9, 35.2, 4.5}, rockwell(10), Centred,
                     [](const Values& v) { return u"Cod: "_s + v.code(u"###000"); }),
            }};

    // The description is limited to 28 characters here, and as a nameText it is also cut to its
    // box. A shorter one passes through left unchanged.
    l[6] = {
        u"Tqrbarras8"_s,
        false,
        {49, 32},
        0,
        0,
        0,
        0,
        1,
        0,
        {43.1, 26.2},
        1,
        false,
        {
            nameText({0.3, 1.1, 42.3, 4.0}, times(10, true), Centred, companyName),
            nameText({0.3, 5.0, 42.3, 3.2}, times(7), Centred,
                     [](const Values& v) { return v.row.descricao.left(28); }),
            barcodeInset({0.3, 8.7, 42.3, 5.8}),
            text({0.3, 14.3, 42.3, 4.0}, times(8, true), Centred, [](const Values& v) { return v.code(u"###000"); }),
            text({0.3, 18.3, 42.3, 7.7}, times(20, true), Centred,
                 [](const Values& v) { return u"R$ "_s + v.price(u"##,##0.00"); }),
        }};

    // The description is split by position, not at words: characters 1 to 30 go on the first line
    // and 31 to 60 on the second. With 30 or fewer, mid returns an empty string and the second
    // line stays blank.
    l[7] = {u"Tqrbarras9"_s,
            true,
            {109.0, 49.2},
            2,
            0,
            0,
            0,
            1,
            0,
            {109.0, 46.0},
            1,
            false,
            {
                nameText({1.3, 0.3, 105.8, 6.6}, times(16, true), Centred, companyName),
                nameText({1.3, 7.9, 105.8, 6.6}, times(14), Centred,
                         [](const Values& v) { return v.row.descricao.left(30); }),
                nameText({1.3, 14.6, 105.8, 6.6}, times(14), Centred,
                         [](const Values& v) { return v.row.descricao.mid(30, 30); }),
                text({1.3, 21.7, 105.8, 16.4}, times(40, true), Centred,
                     [](const Values& v) { return u"R$ "_s + v.price(u"###,##0.00"); }),
                text({1.3, 38.4, 105.8, 6.1}, times(14, true), Centred,
                     [](const Values& v) { return u"Código: "_s + v.code(u"###000"); }),
            }};

    // The line under the name carries the cost code, so it shows only a space when comCus is 0.
    // barcodeInset narrows the 27.5 mm box to 25.5 mm, starting at 6.0 instead of 5.0.
    l[8] = {
        u"Tqrbarras10"_s,
        false,
        {40, 22},
        0,
        0,
        1,
        0,
        1,
        0,
        {34.1, 16.1},
        1,
        false,
        {
            nameText({4.5, 0.8, 29.1, 2.1}, miriam(7), Left, [](const Values& v) { return v.row.descricao.left(25); }),
            text({4.5, 3.7, 29.1, 2.1}, miriam(7), Left, [](const Values& v) { return v.costCode(); }),
            barcodeInset({5.0, 6.6, 27.5, 6.9}),
            text({4.5, 14.0, 29.1, 2.1}, miriam(7), Centred,
                 [](const Values& v) { return u"C:"_s + v.code() + u"  R$"_s + v.price(u"####0.00"); }),
        }};

    // Between the description and the bar code a line holds only a space, at the place where
    // layout 8 has its cost code. Code and price are joined in one string below the bars, so they
    // are centred together.
    l[9] = {
        u"Tqrbarras11"_s,
        false,
        {40, 28},
        0,
        0,
        0,
        0,
        1,
        0,
        {34.1, 20.4},
        1,
        false,
        {
            nameText({1.3, 0.5, 31.5, 2.4}, miriam(10, true), Centred, companyName),
            nameText({2.4, 4.0, 29.1, 2.1}, miriam(7), Left, [](const Values& v) { return v.row.descricao.left(25); }),
            text({2.4, 6.9, 29.1, 2.1}, miriam(7), Left, blank),
            barcodeInset({2.4, 9.8, 29.1, 6.1}),
            text({2.4, 17.5, 29.1, 2.9}, miriam(7), Centred,
                 [](const Values& v) { return u"COD "_s + v.code(u"####000") + u" - R$"_s + v.price(u"####0.00"); }),
        }};

    // Nothing goes on the left 32 mm of the framed strip; the price grows
    // to the right with its text.
    l[10] = {u"Tbarras_joia1"_s,
             false,
             {85, 16},
             2,
             0,
             0,
             0,
             1,
             0,
             {79.1, 11.4},
             1,
             false,
             {
                 frame({0, 0, 79.1, 11.4}, 0.2),
                 barcodeInset({32.3, 2.4, 27.5, 5.8}),
                 text({32.3, 7.9, 27.5, 2.9}, verdana(7, true), Centred, [](const Values& v) { return v.code(); }),
                 text({60.9, 5.0, 79.1 - 60.9, 3.4}, verdana(8, true), Left,
                      [](const Values& v) { return u' ' + v.price(u"####0.00"); }),
             }};

    // Two labels side by side share 57.1 mm without a gap, 28.55 mm each.
    l[11] = {u"Tbarras_joia2"_s,
             false,
             {100, 16},
             2,
             0,
             40,
             0,
             2,
             0,
             {57.1 / 2, 12.2},
             1,
             false,
             {
                 text({1.3, 1.6, 27.8, 2.6}, verdana(7), Centred,
                      [](const Values& v) { return u"R$ "_s + v.price(u"####0.00"); }),
                 barcodeInset({0.5, 4.8, 27.8, 4.5}),
                 text({1.6, 9.0, 28.0, 2.9}, verdana(7), Centred, [](const Values& v) { return v.code(); }),
             }};

    // Layouts 12 and 13 differ only in columns, gap, label height and text positions, which are
    // the parameters here. The columns share 195 mm, the 210 mm page less 10 and 5, after the gaps
    // between them are taken off: 7 columns without gaps get 27.86 mm each, and 6 columns with 2
    // mm gaps get (195 - 10) / 6 = 30.83 mm.
    auto a4Grid = [](QString className, int columns, double gap, double height, double left, double line2Top,
                     double line2Height, double line3Top, double line3Height) {
        return SheetLayout{
            std::move(className),
            false,
            {210, 297},
            14,
            5,
            10,
            5,
            columns,
            gap,
            {(195.0 - gap * (columns - 1)) / columns, height},
            0,
            false,
            {
                nameText({left, 1.3, 23.8, 3.7}, arial(8, true), Left, companyName),
                text({left, line2Top, 23.8, line2Height}, arial(6), Left,
                     [](const Values& v) { return u"Cod: "_s + v.code() + u" - R$ "_s + v.price(u"####0.00"); }),
                nameText({left, line3Top, 23.8, line3Height}, arial(6), Left, description),
            }};
    };
    // labelsPerSheet gives 126 for this layout, which is 18 rows of 7; a change of columns or
    // height has to be matched there.
    l[12] = a4Grid(u"Tqrbarras126"_s, 7, 0, 15.1, 0.8, 5.6, 3.7, 9.8, 3.7);
    // Here the count is 96, or 16 rows of 6.
    l[13] = a4Grid(u"Tqrbarras1731"_s, 6, 2, 16.9, 2.4, 5.3, 3.4, 9.3, 3.2);

    // Five columns take 5 x 35.5 + 4 x 3 = 189.5 mm of the 210 mm page, and the 25 labels that
    // labelsPerSheet gives make five rows. The price's box ends at 22.2 mm, exactly where the
    // code's begins, so moving that edge means changing both.
    l[14] = {u"Tqrbarras_a5"_s,
             false,
             {210, 149},
             19,
             7,
             10,
             10,
             5,
             3,
             {35.5, 23.0},
             0,
             true,
             {
                 text({0.5, 0.5, 37.0, 2.9}, arial(6, true), Centred,
                      [](const Values& v) { return v.companyName + u"  "_s + v.companyPhone; }),
                 wrapped({0.5, 3.2, 37.0, 2.9}, arial(6), TopCentred, description),
                 barcode({5.6, 8.2, 25.4, 7.9}),
                 text({2.1, 17.7, 22.2 - 2.1, 4.5}, arial(8), Left,
                      [](const Values& v) { return u"R$ "_s + v.price(u"###,##0.00"); }),
                 text({22.2, 17.7, 11.9, 4.5}, arial(8), Right,
                      [](const Values& v) { return u"Cod: "_s + v.code(u"###000"); }),
             }};

    // Two shelf cards with a 3 mm gap take 189.8 mm across. Type of 40 points is about 14 mm high,
    // so the 39.7 mm name box has room for two lines, and the name is shortened at a word to suit
    // them. labelsPerSheet returns 0 for this layout, so its leftover reads "0".
    l[15] = {u"Tqrbarras12"_s,
             false,
             {210, 297},
             19,
             7,
             10,
             10,
             2,
             3,
             {93.4, 74.3},
             0,
             false,
             {
                 wrapped({0, 0.5, 93.4, 39.7}, comic(40), TopCentred, wordCutDescription),
                 text({0, 47.1, 93.4, 20.9}, comic(40), Centred,
                      [](const Values& v) { return u"R$ "_s + v.price(u"###,##0.00"); }),
             }};
    return l;
}

}  // namespace

const SheetLayout& sheetLayout(int index) {
    // Built on the first call and kept until the program ends, so the returned references stay
    // valid.
    static const std::vector<SheetLayout> layouts = makeLayouts();
    // An index outside the table, such as the -1 of a list with no choice made, falls back to
    // layout 3, the sheet of 80 labels.
    if (index < 0 || index >= SheetLayoutCount) index = 3;
    return layouts[size_t(index)];
}
