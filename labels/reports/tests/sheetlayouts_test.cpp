// The sixteen layouts laid out into pages and PDF: paper, labels per page,
// the texts of each label and the bar codes drawn.

#include "labels/reports/sheetlayouts.h"
#include "labels/reports/sheetreport.h"
#include "platform/report/pageimage.h"
#include "platform/report/pdfexport.h"
#include "platform/report/textmeasure.h"

#include <QDir>
#include <QFontMetricsF>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// A row whose defaults suit most tests: a valid EAN-13, whose last digit 5 is the right check
// digit, and a description of 35 characters that has to be cut. Price and cost are texts with a
// decimal comma; they must parse, since the result is dereferenced without a test.
LabelRow labelRow(int code = 7, const QString& barcode = u"7891234567895"_s, const char* price = "12,5",
                  const char* cost = "0") {
    LabelRow row;
    row.codigo = code;
    row.referencia = barcode;
    row.descricao = u"ABCDEFGHIJKLMNOPQRSTUVWXYZ012345678"_s;
    row.etiquetas = 1;
    row.preco = *Currency::parse(QString::fromLatin1(price));
    row.ref = u"REF-9"_s;
    row.custo = *Currency::parse(QString::fromLatin1(cost));
    return row;
}

// Goes through expandLabels, as printing does, so the rows have their description cut to 20
// characters and there is one row for each label.
LabelList printList(int count, const LabelRow& row = labelRow()) {
    LabelList selection;
    LabelRow asked = row;
    asked.etiquetas = count;
    selection.insert(asked);
    return expandLabels(selection);
}

// Lays the labels out in memory, without a database, dialog or preview. The company texts are
// passed in directly, and comCus is the switch that the cost code of layout 8 follows.
PageModel laidOut(int layout, const LabelList& labels, int comCus = 0,
                  CompanyTexts company = {u"LOJA MODELO"_s, u"(11) 5555-1234"_s}) {
    SheetReport sheet(sheetLayout(layout), labels, company, comCus);
    return sheet.pages();
}

// Each label on a page is one band named detail, which makes counting the bands the way to count
// labels.
int labelsOn(const Page& page) { return int(page.bandsNamed(u"detail"_s).size()); }

// The pointer leads into the page, so the model must stay alive while it is used. Null means that
// the page has no bars.
const PageItem* barsOf(const Page& page) {
    for (const PageItem& item : page.items)
        if (item.kind == PageItem::Kind::Bars) return &item;
    return nullptr;
}

// Returns what the program wrote to standard output. If it is not installed or does not start, the
// text is empty and the test fails on the missing content, so pdfinfo, pdftotext and zbarimg have
// to be on the path.
QString run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished();
    return QString::fromUtf8(process.readAllStandardOutput());
}

TEST(SheetLayouts, EveryLayoutPrintsAtItsPaperSizeWithTheDescriptionCutTo20) {
    QTemporaryDir folder;
    // An optional folder for pictures of the layouts, to look at them; without it nothing is
    // drawn.
    const QString pictures = qEnvironmentVariable("SHEET_LAYOUT_PNG");
    for (int layout = 0; layout < SheetLayoutCount; ++layout) {
        SCOPED_TRACE(layout);
        const PageModel model = laidOut(layout, printList(3));
        ASSERT_FALSE(model.pages.empty());
        const QSizeF paper = sheetLayout(layout).paper;
        EXPECT_NEAR(model.pages[0].size.width(), paper.width(), 1e-6);
        EXPECT_NEAR(model.pages[0].size.height(), paper.height(), 1e-6);

        const QString pdf = folder.filePath(u"layout%1.pdf"_s.arg(layout));
        writePdf(model, pdf);
        const QString info = run(u"pdfinfo"_s, {pdf});
        const QRegularExpressionMatch size =
            QRegularExpression(u"Page size:\\s+([\\d.]+) x ([\\d.]+) pts"_s).match(info);
        ASSERT_TRUE(size.hasMatch()) << info.toStdString();
        // The paper is in millimetres and pdfinfo answers in points, 72 to the inch of 25.4 mm.
        // One point of difference is allowed for rounding.
        EXPECT_NEAR(size.captured(1).toDouble(), paper.width() * 72 / 25.4, 1);
        EXPECT_NEAR(size.captured(2).toDouble(), paper.height() * 72 / 25.4, 1);

        const QString text = run(u"pdftotext"_s, {pdf, u"-"_s});
        // The price 12,5 always prints with two decimals.
        EXPECT_TRUE(text.contains(u"12,50"_s)) << text.toStdString();
        // Layouts 10 and 11 print no description.
        if (layout != 10 && layout != 11) {
            EXPECT_TRUE(text.contains(u"ABCDEFGHIJ"_s)) << text.toStdString();
        }
        // The text searched for is 21 letters long, one more than the cut allows, so it must not
        // occur on any page.
        for (const Page& page : model.pages)
            for (const QString& t : page.texts()) EXPECT_FALSE(t.contains(u"ABCDEFGHIJKLMNOPQRSTU"_s));
        if (!pictures.isEmpty())
            renderPage(model.pages[0], 200).save(QDir(pictures).filePath(u"layout%1.png"_s.arg(layout)));
    }
}

TEST(SheetLayouts, SheetsHoldTheirCountOfLabelsAPage) {
    for (const auto& [layout, perPage] : {std::pair{3, 80}, {12, 126}, {13, 96}, {14, 25}}) {
        SCOPED_TRACE(layout);
        // One label more than a sheet holds: the first page has to be full and the second must
        // carry exactly one.
        const PageModel model = laidOut(layout, printList(perPage + 1));
        ASSERT_EQ(model.pages.size(), 2u);
        EXPECT_EQ(labelsOn(model.pages[0]), perPage);
        EXPECT_EQ(labelsOn(model.pages[1]), 1);
    }
}

TEST(SheetLayouts, RollLayoutsPrintOneLabelAPage) {
    for (int layout : {0, 1, 2, 4, 5, 6, 7, 8, 9, 10}) {
        SCOPED_TRACE(layout);
        // Three labels make three pages, so the page takes the size of the label itself.
        const PageModel model = laidOut(layout, printList(3));
        ASSERT_EQ(model.pages.size(), 3u);
        EXPECT_EQ(labelsOn(model.pages[2]), 1);
    }
}

TEST(SheetLayouts, TwoAcrossJewelLabelsLeaveTheLastRightCellEmpty) {
    const PageModel model = laidOut(11, printList(3));
    ASSERT_EQ(model.pages.size(), 2u);
    EXPECT_EQ(labelsOn(model.pages[0]), 2);
    // The third label begins the second page. Its left edge at 40 mm is that of the left cell, and
    // with one band on the page the right cell is empty.
    const auto last = model.pages[1].bandsNamed(u"detail"_s);
    ASSERT_EQ(last.size(), 1u);
    EXPECT_NEAR(last[0]->rect.left(), 40, 1e-6);
}

TEST(SheetLayouts, EmptyPrintListGivesOnePageWithoutLabels) {
    const PageModel model = laidOut(0, LabelList());
    // A list without rows still gives a page, so code that reads pages[0] can rely on it.
    ASSERT_EQ(model.pages.size(), 1u);
    EXPECT_EQ(labelsOn(model.pages[0]), 0);
}

TEST(SheetLayouts, CostCodeOfLayout8FollowsComCus) {
    const LabelList labels = printList(1, labelRow(7, u"7891234567895"_s, "1", "5"));
    // A cost of 5 is written as its cents in four digits: 0500. With comCus at 0 a single space
    // stands in its place.
    EXPECT_TRUE(laidOut(8, labels, 1).pages[0].texts().contains(u"0500"_s));
    const QStringList plain = laidOut(8, labels, 0).pages[0].texts();
    EXPECT_FALSE(plain.contains(u"0500"_s));
    EXPECT_TRUE(plain.contains(u" "_s));
    EXPECT_TRUE(plain.contains(u"C:7  R$1,00"_s));
}

// Prices, codes and phones print whole, however wide (a cut "1.234,50" would
// read "1.234," or "1.23"): a value wider than its box takes a smaller font.
TEST(SheetLayouts, TextsWithTheirNumberPatterns) {
    // 1234,5 tells apart the layouts that print a thousands point (1.234,50) from those that do
    // not (1234,50), and code 7 those that fill to three digits (007).
    const LabelList labels = printList(1, labelRow(7, u"7891234567895"_s, "1234,5", "3,456"));
    const struct {
        int layout;
        QString text;
    } cases[] = {
        {0, u"1.234,50"_s},
        {1, u"007"_s},
        {1, u"R$ 1.234,50"_s},
        {1, u"REF:REF-9"_s},
        {2, u"007 ABCDEFGHIJKLMNOPQRST"_s},
        {3, u"Cod: 7 - R$ 1234,50"_s},
        {4, u"Código: 007"_s},
        {6, u"LOJA MODELO"_s},
        {6, u"R$ 1.234,50"_s},
        {7, u"ABCDEFGHIJKLMNOPQRST"_s},
        {9, u"COD 007 - R$1234,50"_s},
        {10, u" 1234,50"_s},
        {11, u"R$ 1234,50"_s},
        {12, u"Cod: 7 - R$ 1234,50"_s},
        {13, u"LOJA MODELO"_s},
        {14, u"LOJA MODELO  (11) 5555-1234"_s},
        {14, u"R$ 1.234,50"_s},
        {14, u"Cod: 007"_s},
        {15, u"R$ 1.234,50"_s},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(laidOut(c.layout, labels).pages[0].texts().contains(c.text))
            << c.layout << " " << c.text.toStdString();
    // The space in front belongs to the pattern of layout 10 and is there for short and long
    // prices alike.
    EXPECT_TRUE(laidOut(10, printList(1, labelRow(7, u"7891234567895"_s, "7"))).pages[0].texts().contains(u" 7,00"_s));
    // The cost 3,456 is rounded to 3,46 before it becomes 0346.
    EXPECT_TRUE(laidOut(8, labels, 1).pages[0].texts().contains(u"0346"_s));
}

// What a reader makes of the page: "type:code" lines.
QStringList scanned(const Page& page) {
    QTemporaryDir dir;
    const QString png = dir.filePath(u"page.png"_s);
    // A picture that cannot be saved gives a text no code would match, so the comparison names the
    // cause instead of reporting an unread bar code.
    if (!renderPage(page, 300).save(png)) return {u"<not saved>"_s};
    return run(u"zbarimg"_s, {u"-q"_s, png}).split(u'\n', Qt::SkipEmptyParts);
}

// The bar code carries the stored code exactly, in the symbology the code
// calls for: a valid EAN-13 or EAN-8 as such, anything else as Code 128.
TEST(SheetLayouts, BarCodesCarryTheStoredCodeInItsSymbology) {
    // The check digit decides. For 789100000030 it is 4, so the code ending in 304 is an EAN-13
    // and the one ending in 305 goes out as Code 128. The same holds for eight digits: 96385074 is
    // valid, while 7891234 would need a 2 and not a 5. Twelve digits fit neither form, and blanks
    // at the ends are not printed.
    const struct {
        QString stored;
        QString read;  // empty: no bars
    } cases[] = {
        {u"7891000000304"_s, u"EAN-13:7891000000304"_s},
        {u"7891000000305"_s, u"CODE-128:7891000000305"_s},
        {u"96385074"_s, u"EAN-8:96385074"_s},
        {u"78912345"_s, u"CODE-128:78912345"_s},
        {u"123456789012"_s, u"CODE-128:123456789012"_s},
        {u" ABC-12 "_s, u"CODE-128:ABC-12"_s},
        {QString(), QString()},
    };
    for (int layout : {5, 6, 14}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(layout);
            SCOPED_TRACE(c.stored.toStdString());
            const PageModel model = laidOut(layout, printList(1, labelRow(7, c.stored)));
            const PageItem* bars = barsOf(model.pages[0]);
            if (c.read.isEmpty()) {
                EXPECT_EQ(bars, nullptr);
                EXPECT_EQ(labelsOn(model.pages[0]), 1);  // the rest of the label prints
                continue;
            }
            ASSERT_NE(bars, nullptr);
            // The page is drawn and read back by a scanner program, so this checks the bars
            // themselves and not just the text handed to them.
            EXPECT_EQ(scanned(model.pages[0]), QStringList{c.read});
        }
    }
}

// A name longer than its box is cut at the box: it never runs over the
// next label.
TEST(SheetLayouts, EachTextIsCutToItsBox) {
    const CompanyTexts longName{u"SUPERMERCADO E PADARIA MODELO DO BAIRRO LTDA"_s, {}};
    const PageModel model = laidOut(12, printList(2), 0, longName);
    // A one-dot image serves only to measure text, at 1200 dots an inch; setDotsPerMeter takes
    // metres, hence 0.0254.
    QImage device(1, 1, QImage::Format_Mono);
    device.setDotsPerMeterX(qRound(1200 / 0.0254));
    device.setDotsPerMeterY(qRound(1200 / 0.0254));
    int names = 0;
    for (const PageItem& item : model.pages[0].items) {
        // Empty texts are skipped, since any name starts with an empty text and they would be
        // counted below.
        if (item.kind != PageItem::Kind::Text || item.text.isEmpty()) continue;
        // From dots at 1200 an inch to millimetres, the unit of the boxes.
        const double width = QFontMetricsF(item.font, &device).horizontalAdvance(item.text) / 1200 * 25.4;
        EXPECT_LE(width, item.rect.width() + 1e-6) << item.text.toStdString();
        // A cut name is a beginning of the whole one; two labels must give two of them.
        if (longName.name.startsWith(item.text)) ++names;
    }
    EXPECT_EQ(names, 2);
}

// A value wider than its box keeps every character and fits in a smaller
// font; a name is cut instead, at its designed size.
TEST(SheetLayouts, AWideValueShrinksWholeAndALongNameIsCut) {
    const LabelList labels = printList(1, labelRow(7, u"7891234567895"_s, "1234567,5"));
    QImage device(1, 1, QImage::Format_Mono);
    device.setDotsPerMeterX(qRound(1200 / 0.0254));
    device.setDotsPerMeterY(qRound(1200 / 0.0254));
    const auto width = [&device](const PageItem& item) {
        return QFontMetricsF(item.font, &device).horizontalAdvance(item.text) / 1200 * 25.4;
    };
    const PageModel layout0 = laidOut(0, labels);
    bool price = false;
    for (const PageItem& item : layout0.pages[0].items) {
        // Looking for the complete text is part of the check: a price that had been cut would not
        // be found, and price would stay false.
        if (item.kind != PageItem::Kind::Text || item.text != u"1.234.567,50"_s) continue;
        price = true;
        EXPECT_LT(item.font.pointSizeF(), 10);  // designed Times New Roman 10
        EXPECT_LE(width(item), item.rect.width() + 1e-6);
    }
    EXPECT_TRUE(price);

    const CompanyTexts longName{u"SUPERMERCADO E PADARIA MODELO DO BAIRRO LTDA"_s, u"(11) 5555-1234"_s};
    const PageModel layout12 = laidOut(12, labels, 0, longName);
    bool name = false;
    for (const PageItem& item : layout12.pages[0].items) {
        // Texts under five characters are passed over, as they could match the beginning of the
        // name by chance.
        if (item.kind != PageItem::Kind::Text || !longName.name.startsWith(item.text) || item.text.size() < 5) continue;
        name = true;
        EXPECT_LT(item.text.size(), longName.name.size());
        // The name loses characters but keeps its size, the opposite of what happens to the price.
        EXPECT_EQ(item.font.pointSizeF(), 8);  // designed Arial 8 bold
    }
    EXPECT_TRUE(name);
    // The phone stands with the name in layout 14: the line is a value, whole.
    const QStringList texts = laidOut(14, labels, 0, longName).pages[0].texts();
    EXPECT_TRUE(texts.contains(longName.name + u"  (11) 5555-1234"_s)) << texts.join(u'|').toStdString();
}

// The shelf card's description in 40 points: a word wider than the card,
// or lines more than its box holds, are set smaller until they fit, so the
// description stays on its card and clear of the price; the PDF shows it so.
TEST(SheetLayouts, TheShelfCardsDescriptionIsMadeToFitItsBox) {
    QTemporaryDir dir;
    // One long word, a name that needs several lines, and one that fits. The second has exactly 20
    // characters, so printList does not shorten it.
    for (const QString& description : {u"REFRIGERANTE"_s, u"REFRIGERANTE COLA 2L"_s, u"AGUA"_s}) {
        LabelRow row = labelRow();
        row.descricao = description;
        const PageModel model = laidOut(15, printList(1, row));
        const PageItem* text = nullptr;
        for (const PageItem& item : model.pages[0].items)
            if (item.kind == PageItem::Kind::Text && item.text == description) text = &item;
        ASSERT_TRUE(text) << description.toStdString();
        const QRectF box(10, 19.5, 93.4, 39.7);  // left margin 10, top margin 19 and 0,5 in the card
        EXPECT_TRUE(box.contains(text->rect)) << description.toStdString();
        // Checked word by word, because lines can break between words but a single word wider than
        // the box would run out of it.
        for (const QString& word : description.split(u' '))
            EXPECT_LE(textWidth(word, text->font), box.width()) << word.toStdString();
        EXPECT_LE(wrappedTextHeight(description, text->font, box.width()), box.height()) << description.toStdString();
        if (description == u"AGUA"_s) EXPECT_EQ(text->font.pointSizeF(), 40);  // what fits keeps its size

        const QString pdf = dir.filePath(u"gondola.pdf"_s);
        writePdf(model, pdf);
        // With -bbox, pdftotext gives each word with its corners in points, measured from the top
        // left of the page.
        const QString boxes = run(u"pdftotext"_s, {u"-bbox"_s, pdf, u"-"_s});
        static const QRegularExpression word(
            uR"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"_s);
        int found = 0;
        for (auto it = word.globalMatch(boxes); it.hasNext();) {
            const auto m = it.next();
            // The page also has the price and other texts; only words of the description are
            // measured.
            if (!description.split(u' ').contains(m.captured(5))) continue;
            ++found;
            // Points to millimetres. The half millimetre allowed at the sides below covers the
            // difference between the measured font and the one in the PDF.
            const auto mm = [&m](int i) { return m.captured(i).toDouble() * 25.4 / 72; };
            EXPECT_GE(mm(1), box.left() - 0.5) << m.captured(5).toStdString();
            EXPECT_LE(mm(3), box.right() + 0.5) << m.captured(5).toStdString();
            EXPECT_LE(mm(4), 19 + 47.1) << m.captured(5).toStdString();  // above the price
        }
        // A word broken over two lines would come out as two pieces that match nothing, and the
        // count would fall short.
        EXPECT_EQ(found, description.split(u' ').size()) << boxes.toStdString();
    }
}

TEST(SheetLayouts, IndexesWithoutALayoutGetTheInkJetSheet) {
    // -1 and 16 lie just outside the valid range of 0 to 15; both get layout 3 instead of reading
    // beyond the table.
    EXPECT_EQ(sheetLayout(-1).className, u"Tqrbarras"_s);
    EXPECT_EQ(sheetLayout(16).className, u"Tqrbarras"_s);
    EXPECT_EQ(sheetLayout(3).className, u"Tqrbarras"_s);
}

}  // namespace
