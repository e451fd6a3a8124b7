/*
 * Checks the workbook of products sold and the mail that carries it. A hand-made result set is
 * turned into workbook rows and written to a temporary folder, and the file is then unzipped and
 * its XML read back, so the tests see what is really stored. The mail test covers the recipient,
 * taken from a text file in the program folder, and the command line handed to the mail client.
 */
#include "platform/mail/mailclient.h"
#include "platform/mail/mailmessage.h"
#include "platform/net/ziparchive.h"
#include "platform/testing/sheetcells.h"
#include "sales/reports/productsworkbook.h"

#include <QFile>
#include <QMap>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// The cells of the first sheet by reference ("A1"), shared strings resolved.
QMap<QString, QString> cellsOf(const QString& xlsx) {
    QStringList strings;
    QXmlStreamReader shared(readZipEntry(xlsx, u"xl/sharedStrings.xml"_s));
    // The position in the list is the index by which cells refer to a string, so the texts must be
    // collected in file order, with one text element to a string.
    while (!shared.atEnd())
        if (shared.readNext() == QXmlStreamReader::StartElement && shared.name() == u"t")
            strings << shared.readElementText();
    QMap<QString, QString> cells;
    QXmlStreamReader sheet(readZipEntry(xlsx, u"xl/worksheets/sheet1.xml"_s));
    // Kept outside the loop because the reference and type stand on the cell element, while the
    // value comes later in an element inside it.
    QString ref, type;
    while (!sheet.atEnd()) {
        if (sheet.readNext() != QXmlStreamReader::StartElement) continue;
        if (sheet.name() == u"c") {
            ref = sheet.attributes().value(u"r"_s).toString();
            type = sheet.attributes().value(u"t"_s).toString();
        } else if (sheet.name() == u"v") {
            const QString value = sheet.readElementText();
            // In a cell of type "s" the value is an index, so 0 means the first shared string;
            // other values, such as numbers, are taken as they stand.
            cells[ref] = type == u"s" ? strings.value(value.toInt()) : value;
        }
    }
    return cells;
}

ResultSet statement() {
    ResultSet rows;
    // The columns must stand in the same order as the values of the rows below, which are matched
    // by position.
    for (const char* name : {"PRO_CODIGO", "PRO_DESCRICAO", "QUANTIDADE", "UNITARIO", "TOTAL"})
        rows.columns.append({QString::fromLatin1(name)});
    // Quantities 2, 5 and 2: the middle row has to move to the top, and the tie shows whether the
    // sort keeps the order of the rest.
    rows.rows = {
        {100, u"PARAFUSO"_s, currencyValue(Currency(2)), currencyValue(Currency(10)), currencyValue(Currency(20))},
        {200, u"TINTA ACRILICA BRANCA FOSCA PARA PAREDES INTERNAS"_s, currencyValue(Currency(5)),
         currencyValue(*Currency::parse(u"12,5")), currencyValue(*Currency::parse(u"62,5"))},
        {300, u"PREGO"_s, currencyValue(Currency(2)), currencyValue(Currency(1)), currencyValue(Currency(2))},
    };
    return rows;
}

const WorkbookHeading heading{u"LOJA UM"_s, u"RUA DAS FLORES 10"_s, {2024, 3, 1}, {2024, 3, 31}};

TEST(ProductsWorkbook, RowsByQuantitySoldWithTheirDescriptionsCut) {
    QTemporaryDir dir;
    // The name goes down to the minute, so the 59 seconds are dropped and not rounded up.
    const QString file = workbookFileName(dir.path(), QDateTime({2024, 4, 2}, {8, 5, 59}));
    EXPECT_EQ(file, dir.filePath(u"PROD02-04-2024-08-05.xlsx"_s));
    const QList<WorkbookRow> rows = workbookRows(statement());
    int steps = 0;
    // The progress callback runs once for each product row, three times here, and not for the
    // headings.
    writeProductsWorkbook(file, heading, rows, [&steps](int) { ++steps; });
    EXPECT_EQ(steps, 3);
    const QMap<QString, QString> cells = cellsOf(file);
    EXPECT_EQ(cells.value(u"A1"_s), u"LOJA UM"_s);
    EXPECT_EQ(cells.value(u"B1"_s), u"RUA DAS FLORES 10"_s);
    EXPECT_EQ(cells.value(u"C1"_s), u"Período de: 01/03/2024 a 31/03/2024"_s);
    EXPECT_FALSE(cells.contains(u"A2"_s));
    EXPECT_EQ((QStringList{cells[u"A5"_s], cells[u"B5"_s], cells[u"C5"_s], cells[u"D5"_s], cells[u"E5"_s]}),
              (QStringList{u"CODIGO"_s, u"DESCRICAO"_s, u"QUANTIDADE"_s, u"UNITARIO"_s, u"TOTAL"_s}));
    // The description is cut to 40 characters, which ends it after PAREDES. Amounts appear with a
    // decimal point because they are stored as numbers and not as formatted text.
    EXPECT_EQ((QStringList{cells[u"A6"_s], cells[u"B6"_s], cells[u"C6"_s], cells[u"D6"_s], cells[u"E6"_s]}),
              (QStringList{u"200"_s, u"TINTA ACRILICA BRANCA FOSCA PARA PAREDES"_s, u"5"_s, u"12.5"_s, u"62.5"_s}));
    EXPECT_EQ(cells[u"A7"_s], u"100"_s);  // equal quantities keep the statement's order
    EXPECT_EQ(cells[u"A8"_s], u"300"_s);
}

TEST(ProductsWorkbook, ColumnsAreWideEnoughForWhatTheyHold) {
    QTemporaryDir dir;
    const QString file = dir.filePath(u"PROD.xlsx"_s);
    writeProductsWorkbook(file, heading, workbookRows(statement()));
    // The widths are keyed from 0, so key 2 is column C.
    const QMap<int, double> widths = columnWidths(readZipEntry(file, u"xl/worksheets/sheet1.xml"_s));
    // Codes, the longest description (40), the quantity headings, the period.
    EXPECT_GE(widths.value(0), QString(u"LOJA UM"_s).size());
    EXPECT_GE(widths.value(1), 40);
    // Column C is measured by the period in its first row, 35 characters, and not by the much
    // shorter QUANTIDADE.
    EXPECT_GE(widths.value(2), QString(u"Período de: 01/03/2024 a 31/03/2024"_s).size());
    EXPECT_GE(widths.value(3), QString(u"UNITARIO"_s).size());
    EXPECT_GE(widths.value(4), QString(u"TOTAL"_s).size());
}

TEST(ProductsWorkbook, TheMailGoesToTheFirstLineOfDestvendas) {
    QTemporaryDir program;
    const QString workbook = program.filePath(u"PROD.xlsx"_s);
    // Creates an empty file to attach; the temporary object closes it at the end of the statement.
    QFile(workbook).open(QIODevice::WriteOnly);
    // Without destvendas.txt there is no recipient, and the mail is still built.
    EXPECT_TRUE(productsMail(u"loja@loja.com.br"_s, program.path(), heading, workbook).to.isEmpty());

    QFile destinations(program.filePath(u"destvendas.txt"_s));
    ASSERT_TRUE(destinations.open(QIODevice::WriteOnly));
    destinations.write("gerente@loja.com.br\r\noutro@loja.com.br\r\n");
    // Closing writes the buffered lines to disk, so that the call below can read them.
    destinations.close();
    // The spaces around the sender are there to be trimmed.
    const MailMessage mail = productsMail(u" loja@loja.com.br "_s, program.path(), heading, workbook);
    EXPECT_EQ(mail.from, u"loja@loja.com.br"_s);
    // Only the first address is used, without its line end, and it comes last, after the options.
    EXPECT_EQ(mailClientCommand(mail),
              (QStringList{u"xdg-email"_s, u"--utf8"_s, u"--subject"_s, u"Produtos vendidos"_s, u"--body"_s,
                           u"Em anexo produtos vendidos de 01/03/2024 a 31/03/2024\n \nLOJA UM\nRUA DAS FLORES 10"_s,
                           u"--attach"_s, workbook, u"gerente@loja.com.br"_s}));
}

}  // namespace
