/*
 * Writes page models as PDF, spreadsheet and HTML files and reads them back to check what they
 * hold, then checks what happens when writing or printing is stopped or fails. Some tests use the
 * shared customer listing, others a model put together item by item to control every position. PDF
 * files are read through the pdftotext and pdfinfo programs, which have to be installed, and
 * spreadsheets are opened as zip archives. Each test writes into a temporary folder of its own.
 */
#include "platform/report/htmlexport.h"
#include "platform/report/pdfexport.h"
#include "platform/report/reportlayout.h"
#include "platform/report/reportprinter.h"
#include "platform/report/xlsxexport.h"
#include "platform/report/tests/reportfixture.h"
#include "platform/report/workbookfile.h"
#include "platform/testing/sheetcells.h"
#include "platform/text/currency.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <xlsxwriter.h>
#include <zip.h>

using namespace Qt::StringLiterals;

namespace {

// Returns only the standard output, read as UTF-8. A program that cannot be started gives an empty
// text, so the failure shows up in the caller's checks on the contents. The wait is limited to 30
// seconds.
QString outputOf(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Returns the uncompressed bytes of one archive entry. An archive that cannot be opened and an
// entry that does not exist both give an empty array, which is why callers check for emptiness
// before relying on the contents.
QByteArray zipEntry(const QString& archive, const char* name) {
    int error = 0;
    zip_t* zip = zip_open(archive.toLocal8Bit().constData(), ZIP_RDONLY, &error);
    if (!zip) return {};
    QByteArray data;
    zip_stat_t st;
    if (zip_stat(zip, name, 0, &st) == 0) {
        if (zip_file_t* file = zip_fopen(zip, name, 0)) {
            // The size in the entry's statistics is the uncompressed one, which is also what
            // zip_fread delivers, so the buffer fits the whole entry in one read.
            data.resize(qsizetype(st.size));
            zip_fread(file, data.data(), st.size);
            zip_fclose(file);
        }
    }
    zip_close(zip);
    return data;
}

class ReportOutput : public ::testing::Test {
protected:
    // Has to stay declared before `model`, whose initializer lays out this report; members are
    // initialized in the order of their declaration.
    ListingFixture fixture;
    PageModel model = layoutReport(fixture.report);
    QTemporaryDir dir;
};

}  // namespace

TEST_F(ReportOutput, PdfHoldsTheTextsAndTheDocumentInformation) {
    const QString pdf = dir.filePath(u"clientes.pdf"_s);
    // The title passed here takes precedence over the model's own "Relação de clientes", as the
    // pdfinfo check below confirms.
    writePdf(model, pdf, {u"Clientes"_s, u"clientes, saldos"_s, u"Rerodadu"_s});
    const QString text = outputOf(u"pdftotext"_s, {u"-layout"_s, pdf, u"-"_s});
    // pdftotext ends each page with a form feed, so two of them mean two pages.
    EXPECT_EQ(text.count(u'\f'), 2);
    for (const QString& expected : {u"RELAÇÃO DE CLIENTES"_s, u"Cliente 01 Conceição"_s, u"Cliente 60 Conceição"_s,
                                    u"Página 2 de 2"_s, u"6.050,00"_s, u"Total de clientes: 60"_s})
        EXPECT_TRUE(text.contains(expected)) << expected.toStdString();
    const QString info = outputOf(u"pdfinfo"_s, {pdf});
    EXPECT_TRUE(info.contains(QRegularExpression(u"Title:\\s+Clientes"_s))) << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression(u"Creator:\\s+Rerodadu"_s)));
    EXPECT_TRUE(info.contains(QRegularExpression(u"Pages:\\s+2"_s)));
    // The keywords are looked for in the XMP metadata, which pdfinfo prints only with -meta; the
    // checks above read its ordinary listing.
    EXPECT_TRUE(outputOf(u"pdfinfo"_s, {u"-meta"_s, pdf}).contains(u"<pdf:Keywords>clientes, saldos</pdf:Keywords>"_s));
}

TEST_F(ReportOutput, SpreadsheetHasOneRowPerPrintedLine) {
    const QString xlsx = dir.filePath(u"clientes.xlsx"_s);
    writeXlsx(model, xlsx);
    // Cell texts live in the shared string table and the sheet refers to them by index, so words
    // are searched for here and numbers in the sheet itself.
    const QString strings = QString::fromUtf8(zipEntry(xlsx, "xl/sharedStrings.xml"));
    const QString sheet = QString::fromUtf8(zipEntry(xlsx, "xl/worksheets/sheet1.xml"));
    ASSERT_FALSE(sheet.isEmpty());
    EXPECT_TRUE(strings.contains(u"Cliente 01 Conceição"_s));
    EXPECT_TRUE(strings.contains(u"Cliente 60 Conceição"_s));
    EXPECT_EQ(strings.count(u"Loja Exemplo Ltda."_s), 1);  // the page header once
    // Page header, title, column header, 2 group headers, 60 details, 2 group
    // footers, summary and one page footer.
    EXPECT_EQ(sheet.count(u"<row "_s), 1 + 1 + 1 + 2 + 60 + 2 + 1 + 1);
    EXPECT_TRUE(sheet.contains(u"<v>6050</v>"_s));  // money stays a number
}

// What a report prints, by its value or by its text alone (a label filled in
// by the report's own code): amounts, quantities and dates become numbers and
// dates with the decimals shown; codes and words stay text.
TEST_F(ReportOutput, SpreadsheetKeepsAmountsQuantitiesAndDatesAsNumbersAndDates) {
    // Each case gives the printed text, the value behind it (an invalid QVariant when there is
    // only text), and the expected cell: type "n" for a number or "s" for a shared string, the
    // stored content and the number format. A date becomes its serial day and a time the fraction
    // of a day, 14:30 being 14.5 / 24 = 0.604166. A percentage is stored divided by 100, even when
    // the value behind it is 12.5. A QDate wins over the text "seg", while an impossible date or a
    // code with leading zeros stays text.
    const struct {
        const char16_t* text;
        QVariant value;
        const char16_t* type;
        const char16_t* stored;
        const char16_t* format;
    } cases[] = {
        {u"120,00", {}, u"n", u"120", u"#,##0.00"},
        {u"1.234,567", {}, u"n", u"1234.567", u"#,##0.000"},
        {u"-0,5", {}, u"n", u"-0.5", u"#,##0.0"},
        {u"R$ 12,50", {}, u"n", u"12.5", u"\"R$ \"#,##0.00"},
        {u"66,67%", {}, u"n", u"0.6667", u"#,##0.00%"},
        {u"12,50%", QVariant::fromValue(*Currency::parse(u"12,5")), u"n", u"0.125", u"#,##0.00%"},
        {u"Total 22,00", {}, u"s", u"Total 22,00", u"General"},
        {u"05/03/2026", {}, u"n", u"46086", u"dd/mm/yyyy"},
        {u"05/03/2026 14:30", {}, u"n", u"46086.60416666666", u"dd/mm/yyyy hh:mm"},
        {u"12,50", QVariant::fromValue(*Currency::parse(u"12,5")), u"n", u"12.5", u"#,##0.00"},
        {u"seg", QDate(2026, 3, 5), u"n", u"46086", u"dd/mm/yyyy"},
        {u"7", 7, u"n", u"7", u"General"},
        {u"000123", {}, u"s", u"000123", u"General"},
        {u"5.102", {}, u"s", u"5.102", u"General"},
        {u"31/02/2026", {}, u"s", u"31/02/2026", u"General"},
        {u"CABO 2,5MM", {}, u"s", u"CABO 2,5MM", u"General"},
    };
    PageModel printed;
    printed.pages.emplace_back();
    double top = 0;
    for (const auto& c : cases) {
        PageItem item;
        // `top` grows by 5 for each item while the left edge stays at 10, so every case gets a row
        // of its own in column A, in the order of the array.
        item.rect = QRectF(10, top += 5, 30, 5);
        item.text = QString::fromUtf16(c.text);
        item.value = c.value;
        printed.pages.back().items.push_back(item);
    }
    const QString xlsx = dir.filePath(u"valores.xlsx"_s);
    writeXlsx(printed, xlsx);
    const QMap<QString, StoredCell> cells = storedCells(zipEntry(xlsx, "xl/worksheets/sheet1.xml"),
                                                        zipEntry(xlsx, "xl/sharedStrings.xml"),
                                                        zipEntry(xlsx, "xl/styles.xml"));
    int row = 0;
    for (const auto& c : cases) {
        // Row numbers start at 1 and follow the same order as the loop that placed the items. A
        // cell that was not written comes back as a default StoredCell and fails the comparisons.
        const StoredCell cell = cells.value(u"A%1"_s.arg(++row));
        SCOPED_TRACE(QString::fromUtf16(c.text).toStdString());
        EXPECT_EQ(cell.type, QString::fromUtf16(c.type));
        EXPECT_EQ(cell.text, QString::fromUtf16(c.stored));
        EXPECT_EQ(cell.numberFormat, QString::fromUtf16(c.format));
    }
}

// A heading set a millimetre off its column, amounts aligned right under a
// heading of another width, a title across the page, a total beside the
// columns, and the items of each document under it in columns of their own
// (the items' code a millimetre from the documents' time): each heading
// stands over its figures, and every column is as wide as its longest text.
TEST_F(ReportOutput, SpreadsheetHeadingsStandOverTheirColumnsWideEnoughForTheirTexts) {
    // The left edges of the detail texts, 0, 19, 20, 36, 92, 181 and 202, become columns A to G in
    // that order. The reference stays valid only while no further page is added to the model.
    PageModel printed;
    Page& page = printed.pages.emplace_back();
    auto add = [&](BandType band, QRectF rect, const QString& text, Qt::Alignment alignment = Qt::AlignLeft) {
        PageItem item;
        item.band = band;
        item.rect = rect;
        item.text = text;
        item.alignment = alignment | Qt::AlignVCenter;
        page.items.push_back(item);
    };
    add(BandType::PageHeader, {0, 0, 277, 8}, u"LOJA EXEMPLO LTDA - RELAÇÃO DAS VENDAS DE MARÇO DE 2026"_s,
        Qt::AlignHCenter);
    // This heading starts at 1 and its dates at 0; the other headings are also 1 mm to the right
    // of their figures. They still have to land in the same columns.
    add(BandType::PageHeader, {1, 22, 18, 5}, u"Data"_s);
    add(BandType::PageHeader, {20, 22, 14, 5}, u"Hora"_s);
    add(BandType::PageHeader, {93, 22, 52, 5}, u"Cliente"_s);
    add(BandType::PageHeader, {182, 22, 20, 5}, u"Total"_s, Qt::AlignRight);
    add(BandType::PageHeader, {203, 22, 16, 5}, u"Desc."_s, Qt::AlignRight);
    for (int document = 0; document < 2; ++document) {
        // The first document prints at 30 with its item line at 35, the second at 40 and 45. After
        // the title and the headings these become sheet rows 3 to 6, and the summary row 7.
        const double top = 30 + 10 * document;
        page.bands.push_back({BandType::Detail, u"documentos"_s, QRectF(0, top, 277, 5)});
        add(BandType::Detail, {0, top, 18, 5}, u"05/03/2026"_s);
        add(BandType::Detail, {19, top, 14, 5}, u"09:48"_s);
        add(BandType::Detail, {92, top, 52, 5}, document ? u"ANA"_s : u"MARIA DA CONCEIÇÃO SILVA"_s);
        add(BandType::Detail, {181, top, 20, 5}, u"1.234,56"_s, Qt::AlignRight);
        add(BandType::Detail, {202, top, 16, 5}, u"0,00"_s, Qt::AlignRight);
        page.bands.push_back({BandType::Detail, u"itens"_s, QRectF(0, top + 5, 277, 5)});
        // Only 1 mm separates this code from the time at 19, as little as a heading from its
        // column, yet it has to get column C while the time keeps B.
        add(BandType::Detail, {20, top + 5, 14, 5}, u"0100"_s);
        add(BandType::Detail, {36, top + 5, 90, 5}, u"PARAFUSO"_s);
    }
    add(BandType::Summary, {19, 50, 60, 5}, u"Total do Período"_s);
    add(BandType::Summary, {170, 50, 31, 5}, u"2.469,12"_s, Qt::AlignRight);

    const QString xlsx = dir.filePath(u"vendas.xlsx"_s);
    writeXlsx(printed, xlsx);
    const QByteArray sheet = zipEntry(xlsx, "xl/worksheets/sheet1.xml");
    const QMap<QString, StoredCell> cells =
        storedCells(sheet, zipEntry(xlsx, "xl/sharedStrings.xml"), zipEntry(xlsx, "xl/styles.xml"));
    // Columns: the documents' date, time, client, total and discount, the
    // items' code and description between them by their left edges.
    const QStringList expected[] = {
        {u"A1"_s, u"LOJA EXEMPLO LTDA - RELAÇÃO DAS VENDAS DE MARÇO DE 2026"_s},
        {u"A2"_s, u"Data"_s}, {u"A3"_s, u"46086"_s},
        {u"B2"_s, u"Hora"_s}, {u"B3"_s, u"09:48"_s},
        {u"E2"_s, u"Cliente"_s}, {u"E3"_s, u"MARIA DA CONCEIÇÃO SILVA"_s},
        {u"F2"_s, u"Total"_s}, {u"F5"_s, u"1234.56"_s},
        {u"G2"_s, u"Desc."_s}, {u"G3"_s, u"0"_s},
        {u"C4"_s, u"0100"_s}, {u"D4"_s, u"PARAFUSO"_s},
        {u"B7"_s, u"Total do Período"_s}, {u"F7"_s, u"2469.12"_s},  // the label starts where the time does
    };
    for (const QStringList& cell : expected) EXPECT_EQ(cells.value(cell[0]).text, cell[1]) << cell[0].toStdString();
    // One title, five headings, seven cells for each document with its item line, and the total's
    // label and figure: 22 cells and no extra ones.
    EXPECT_EQ(cells.size(), 1 + 5 + 2 * (5 + 2) + 2);
    // Widths are keyed by column index from 0, so 0 to 6 stand for A to G.
    const QMap<int, double> widths = columnWidths(sheet);
    EXPECT_EQ(widths.keys(), (QList<int>{0, 1, 2, 3, 4, 5, 6}));
    // The dates size the first column, the title running over the empty
    // cells beside it; the times the second, the total's label over them.
    EXPECT_GE(widths.value(0), QString(u"05/03/2026"_s).size());
    // The upper limits show that a text running over empty neighbours does not widen its own
    // column: the title has 55 characters and the total's label 16, while the dates need only 10.
    EXPECT_LT(widths.value(0), 20);
    EXPECT_LT(widths.value(1), QString(u"Total do Período"_s).size());
    EXPECT_GE(widths.value(4), QString(u"MARIA DA CONCEIÇÃO SILVA"_s).size());
    EXPECT_GE(widths.value(5), QString(u"1.234,56"_s).size());
    EXPECT_GE(widths.value(6), QString(u"Desc."_s).size());
}

TEST_F(ReportOutput, HtmlPlacesEveryPage) {
    const QString html = dir.filePath(u"clientes.html"_s);
    writeHtml(model, html);
    QFile file(html);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    EXPECT_EQ(text.count(u"class=\"page\""_s), 2);
    // The angle brackets require the name to be the whole content of its element, with its accents
    // written as UTF-8 characters rather than entities.
    EXPECT_TRUE(text.contains(u">Cliente 60 Conceição<"_s));
    EXPECT_TRUE(text.contains(u"<title>Relação de clientes</title>"_s));
}

TEST_F(ReportOutput, AnExportStoppedHalfWayLeavesTheFileThatWasThere) {
    const QString pdf = dir.filePath(u"danfe.pdf"_s);
    {
        QFile old(pdf);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("the note printed yesterday");
    }
    // Opens the file afresh on each call. A file that has disappeared reads as empty and so
    // differs from the old contents.
    const auto contents = [&] {
        QFile file(pdf);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    // The callback receives the page number, counted from 1, and stops the export by returning
    // false. Page 1 is accepted and page 2 refused, so the stop comes with the work under way, and
    // writePdf reports it by returning false.
    EXPECT_FALSE(writePdf(model, pdf, {}, [](int page, int) { return page < 2; }));
    EXPECT_EQ(contents(), "the note printed yesterday");
    // An exception from the callback has to reach the caller and spare the old file just as a
    // refusal does.
    EXPECT_THROW(writePdf(model, pdf, {},
                          [](int page, int) -> bool {
                              if (page == 2) throw std::runtime_error("crash half-way");
                              return true;
                          }),
                 std::runtime_error);
    EXPECT_EQ(contents(), "the note printed yesterday");
    // Neither interrupted export may leave a partial file next to the old one.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{u"danfe.pdf"_s});

    // The same target can still be replaced after the two failed attempts, once an export runs to
    // its end.
    EXPECT_TRUE(writePdf(model, pdf));
    EXPECT_TRUE(contents().startsWith("%PDF"));
}

TEST_F(ReportOutput, ASpreadsheetStoppedHalfWayLeavesTheFileThatWasThere) {
    const QString xlsx = dir.filePath(u"clientes.xlsx"_s);
    writeXlsx(model, xlsx);
    const QByteArray before = zipEntry(xlsx, "xl/worksheets/sheet1.xml");
    ASSERT_FALSE(before.isEmpty());
    {
        // The inner block destroys the workbook before the checks run. It received a sheet but was
        // never told to finish, so its destruction must leave the existing file unchanged.
        WorkbookFile dropped(xlsx);
        workbook_add_worksheet(dropped.book(), "outra");
    }
    EXPECT_EQ(zipEntry(xlsx, "xl/worksheets/sheet1.xml"), before);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{u"clientes.xlsx"_s});
}

// A workbook is a file of the user's like the PDF beside it, not a private
// temporary one.
TEST_F(ReportOutput, AWorkbookHasThePermissionsOfThePdfBesideIt) {
    const QString pdf = dir.filePath(u"clientes.pdf"_s), xlsx = dir.filePath(u"clientes.xlsx"_s);
    writePdf(model, pdf);
    writeXlsx(model, xlsx);
    // Both files are created by the same process in the same folder, so the same umask applies and
    // the full permission sets can be compared.
    EXPECT_EQ(QFile::permissions(xlsx), QFile::permissions(pdf));
}

TEST_F(ReportOutput, UnwritableFilesAndUnknownPrintersAreErrors) {
    // The parent folders do not exist, so no writer can create its file. This is reported by an
    // exception, while a false result is kept for a stop asked for by the user.
    const QString missing = dir.filePath(u"no/such/folder/x"_s);
    EXPECT_THROW(writePdf(model, missing + u".pdf"_s), std::runtime_error);
    EXPECT_THROW(writeXlsx(model, missing + u".xlsx"_s), std::runtime_error);
    EXPECT_THROW(writeHtml(model, missing + u".html"_s), std::runtime_error);
    PrintOptions options;
    options.printerName = u"nao-existe"_s;
    EXPECT_THROW(printReport(model, options), std::runtime_error);
    int asked = 0;
    options.printerName.clear();
    // Counts the call and answers false, as if the dialog had been cancelled. printReport must ask
    // once and return false rather than throw.
    options.dialog = [&](QPrinter&) { return ++asked, false; };
    EXPECT_FALSE(printReport(model, options));
    EXPECT_EQ(asked, 1);
}
