// The sixteen layouts laid out into pages and PDF: paper, labels per page,
// the texts of each label and the bar codes drawn.

#include "labels/reports/sheetlayouts.h"
#include "labels/reports/sheetreport.h"
#include "platform/report/pageimage.h"
#include "platform/report/pdfexport.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

LabelRow label(int code = 7, const QString& barcode = u"7891234567895"_s, const char* price = "12,5",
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

LabelList printList(int count, const LabelRow& row = label()) {
    LabelList selection;
    LabelRow asked = row;
    asked.etiquetas = count;
    selection.insert(asked);
    return expandLabels(selection);
}

PageModel laidOut(int layout, const LabelList& labels, int comCus = 0,
                  CompanyTexts company = {u"LOJA MODELO"_s, u"(11) 5555-1234"_s}) {
    SheetReport sheet(sheetLayout(layout), labels, company, comCus);
    return sheet.pages();
}

int labelsOn(const Page& page) { return int(page.bandsNamed(u"detail"_s).size()); }

const PageItem* barsOf(const Page& page) {
    for (const PageItem& item : page.items)
        if (item.kind == PageItem::Kind::Bars) return &item;
    return nullptr;
}

QString run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished();
    return QString::fromUtf8(process.readAllStandardOutput());
}

TEST(SheetLayouts, EveryLayoutPrintsAtItsPaperSizeWithTheDescriptionCutTo20) {
    QTemporaryDir folder;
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
        EXPECT_NEAR(size.captured(1).toDouble(), paper.width() * 72 / 25.4, 1);
        EXPECT_NEAR(size.captured(2).toDouble(), paper.height() * 72 / 25.4, 1);

        const QString text = run(u"pdftotext"_s, {pdf, u"-"_s});
        EXPECT_TRUE(text.contains(u"12,50"_s)) << text.toStdString();
        // Layouts 10 and 11 print no description.
        if (layout != 10 && layout != 11) {
            EXPECT_TRUE(text.contains(u"ABCDEFGHIJ"_s)) << text.toStdString();
        }
        for (const Page& page : model.pages)
            for (const QString& t : page.texts()) EXPECT_FALSE(t.contains(u"ABCDEFGHIJKLMNOPQRSTU"_s));
        if (!pictures.isEmpty())
            renderPage(model.pages[0], 200).save(QDir(pictures).filePath(u"layout%1.png"_s.arg(layout)));
    }
}

TEST(SheetLayouts, SheetsHoldTheirCountOfLabelsAPage) {
    for (const auto& [layout, perPage] : {std::pair{3, 80}, {12, 126}, {13, 96}, {14, 25}}) {
        SCOPED_TRACE(layout);
        const PageModel model = laidOut(layout, printList(perPage + 1));
        ASSERT_EQ(model.pages.size(), 2u);
        EXPECT_EQ(labelsOn(model.pages[0]), perPage);
        EXPECT_EQ(labelsOn(model.pages[1]), 1);
    }
}

TEST(SheetLayouts, RollLayoutsPrintOneLabelAPage) {
    for (int layout : {0, 1, 2, 4, 5, 6, 7, 8, 9, 10}) {
        SCOPED_TRACE(layout);
        const PageModel model = laidOut(layout, printList(3));
        ASSERT_EQ(model.pages.size(), 3u);
        EXPECT_EQ(labelsOn(model.pages[2]), 1);
    }
}

TEST(SheetLayouts, TwoAcrossJewelLabelsLeaveTheLastRightCellEmpty) {
    const PageModel model = laidOut(11, printList(3));
    ASSERT_EQ(model.pages.size(), 2u);
    EXPECT_EQ(labelsOn(model.pages[0]), 2);
    const auto last = model.pages[1].bandsNamed(u"detail"_s);
    ASSERT_EQ(last.size(), 1u);
    EXPECT_NEAR(last[0]->rect.left(), 40, 1e-6);
}

TEST(SheetLayouts, EmptyPrintListGivesOnePageWithoutLabels) {
    const PageModel model = laidOut(0, LabelList());
    ASSERT_EQ(model.pages.size(), 1u);
    EXPECT_EQ(labelsOn(model.pages[0]), 0);
}

TEST(SheetLayouts, CostCodeOfLayout8FollowsComCus) {
    const LabelList labels = printList(1, label(7, u"7891234567895"_s, "1", "5"));
    EXPECT_TRUE(laidOut(8, labels, 1).pages[0].texts().contains(u"0500"_s));
    const QStringList plain = laidOut(8, labels, 0).pages[0].texts();
    EXPECT_FALSE(plain.contains(u"0500"_s));
    EXPECT_TRUE(plain.contains(u" "_s));
    EXPECT_TRUE(plain.contains(u"C:7  R$1,00"_s));
}

TEST(SheetLayouts, TextsWithTheirNumberPatterns) {
    const LabelList labels = printList(1, label(7, u"7891234567895"_s, "1234,5", "3,456"));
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
        {4, u"Codigo: 007"_s},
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
    EXPECT_TRUE(laidOut(10, printList(1, label(7, u"7891234567895"_s, "7"))).pages[0].texts().contains(u" 7,00"_s));
    EXPECT_TRUE(laidOut(8, labels, 1).pages[0].texts().contains(u"0346"_s));
}

TEST(SheetLayouts, BarCodeTexts) {
    const struct {
        int layout;
        QString barcode;
        QString drawn;  // empty: no bars
    } cases[] = {
        {6, u"78912345678901234567"_s, u"7891234567890"_s},  // the first 13 of 20
        {8, u"78912345678901234567"_s, u"7891234567890"_s},
        {14, u" 0789123456789"_s, u"0789123456789"_s},  // read as a number, zeros given back
        {14, u"ABC"_s, u"0000000000000"_s},
        {5, u"789123456789"_s, u"0789123456789"_s},  // zero-filled, no check digit added
        {10, u"78912345678901234567"_s, QString()},  // the whole of it: too long
        {11, u"7891A34567895"_s, QString()},
        {5, QString(), QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.barcode.toStdString());
        const PageModel model = laidOut(c.layout, printList(1, label(7, c.barcode)));
        const PageItem* bars = barsOf(model.pages[0]);
        if (c.drawn.isEmpty()) {
            EXPECT_EQ(bars, nullptr);
            EXPECT_EQ(labelsOn(model.pages[0]), 1);  // the rest of the label prints
        } else {
            ASSERT_NE(bars, nullptr);
            EXPECT_EQ(bars->text, c.drawn);
            EXPECT_FALSE(bars->bars.isEmpty());
        }
    }
}

// The 95 modules of an EAN-13 from its bars: 1 dark, 0 light.
QString modules(const PageItem& item) {
    double left = item.bars.front().left(), right = item.bars.front().right();
    for (const QRectF& bar : item.bars) {
        left = std::min(left, bar.left());
        right = std::max(right, bar.right());
    }
    const double module = (right - left) / 95;
    QString pattern;
    for (int i = 0; i < 95; ++i) {
        const double x = left + (i + 0.5) * module;
        bool dark = false;
        for (const QRectF& bar : item.bars) dark = dark || (x >= bar.left() && x <= bar.right());
        pattern += dark ? u'1' : u'0';
    }
    return pattern;
}

TEST(SheetLayouts, AWrongCheckDigitIsDrawnAsGiven) {
    // 789123456789 has the check digit 5; 1 is drawn.
    for (int layout : {5, 6, 14}) {
        const PageModel model = laidOut(layout, printList(1, label(7, u"7891234567891"_s)));
        const PageItem* bars = barsOf(model.pages[0]);
        ASSERT_NE(bars, nullptr);
        const QString pattern = modules(*bars);
        EXPECT_EQ(pattern.left(3), u"101"_s);
        EXPECT_EQ(pattern.mid(85, 7), u"1100110"_s) << layout;  // right-hand code of 1
    }
}

TEST(SheetLayouts, IndexesWithoutALayoutGetTheInkJetSheet) {
    EXPECT_EQ(sheetLayout(-1).className, u"Tqrbarras"_s);
    EXPECT_EQ(sheetLayout(16).className, u"Tqrbarras"_s);
    EXPECT_EQ(sheetLayout(3).className, u"Tqrbarras"_s);
}

}  // namespace
