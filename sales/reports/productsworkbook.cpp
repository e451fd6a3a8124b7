/*
 * Turns the products-sold result into an Excel workbook and the mail that carries it. workbookRows
 * shapes and sorts the rows, workbookFileName picks a free path, and writeProductsWorkbook fills
 * the sheet at that path. productsMail only attaches the path, so the workbook has to be written
 * before the mail goes out. The sheet's heading and the mail's body take the period from the same
 * helper and so word it alike.
 */
#include "sales/reports/productsworkbook.h"

#include "platform/report/sheetcells.h"
#include "platform/report/workbookfile.h"
#include "platform/text/numberformat.h"
#include "sales/reports/resultrow.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

#include <algorithm>
#include <stdexcept>
#include <xlsxwriter.h>

using namespace Qt::StringLiterals;

namespace {

QString periodText(const WorkbookHeading& h) {
    return h.from.toString(u"dd/MM/yyyy"_s) + u" a "_s + h.to.toString(u"dd/MM/yyyy"_s);
}

}  // namespace

QList<WorkbookRow> workbookRows(const ResultSet& tblextrato) {
    QList<WorkbookRow> rows;
    rows.reserve(tblextrato.rows.size());
    for (const ResultRow row : rowsOf(tblextrato))
        rows.append({row.integer(u"PRO_CODIGO"_s), row.text(u"PRO_DESCRICAO"_s).left(40), row.money(u"QUANTIDADE"_s),
                     row.money(u"UNITARIO"_s), row.money(u"TOTAL"_s)});
    // Stable, so that products sold in equal quantity keep the order the query gave them.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const WorkbookRow& a, const WorkbookRow& b) { return a.quantity > b.quantity; });
    return rows;
}

QString workbookFileName(const QString& folder, const QDateTime& now) {
    const QString stem = QDir(folder).filePath(u"PROD"_s + now.toString(u"dd-MM-yyyy-hh-mm"_s));
    QString name = stem + u".xlsx"_s;
    // Each try starts again from the stem, so a third workbook of the same minute ends in "-3" and
    // not in "-2-3".
    for (int next = 2; QFileInfo::exists(name); ++next) name = stem + u'-' + QString::number(next) + u".xlsx"_s;
    return name;
}

void writeProductsWorkbook(const QString& path, const WorkbookHeading& heading, const QList<WorkbookRow>& rows,
                           const std::function<void(int row)>& step) {
    WorkbookFile file(path);
    SheetCells cells(file.book(), workbook_add_worksheet(file.book(), nullptr));
    cells.write(0, 0, heading.company);
    cells.write(0, 1, heading.address);
    cells.write(0, 2, u"Período de: "_s + periodText(heading));
    const QStringList names{u"CODIGO"_s, u"DESCRICAO"_s, u"QUANTIDADE"_s, u"UNITARIO"_s, u"TOTAL"_s};
    // Sheet positions count from 0: index 4 is row 5 of the sheet, and the product lines start at
    // index 5, row 6.
    for (int c = 0; c < names.size(); ++c) cells.write(4, c, names[c]);
    int line = 5;
    for (const WorkbookRow& row : rows) {
        cells.write(line, 0, QString::number(row.code), row.code);
        // A description is text, also one that reads as a number.
        cells.write(line, 1, row.description, row.description);
        cells.write(line, 2, formatFloat(u"#,##0.000", row.quantity), currencyValue(row.quantity));
        cells.write(line, 3, formatFloat(u"#,##0.00", row.unit), currencyValue(row.unit));
        cells.write(line, 4, formatFloat(u"#,##0.00", row.total), currencyValue(row.total));
        if (step) step(line - 5);
        ++line;
    }
    // The widths have to be set while the workbook is still open, because libxlsxwriter writes the
    // file out on closing.
    cells.fitColumns();
    file.close();
}

MailMessage productsMail(const QString& sender, const QString& programFolder, const WorkbookHeading& heading,
                         const QString& workbook) {
    MailMessage mail;
    mail.from = sender.trimmed();
    QFile recipients(QDir(programFolder).filePath(u"destvendas.txt"_s));
    // Without the file, or with a blank first line, the mail is still built but has no recipient.
    if (recipients.open(QIODevice::ReadOnly | QIODevice::Text)) {
        const QString first = QTextStream(&recipients).readLine().trimmed();
        if (!first.isEmpty()) mail.to << first;
    }
    mail.subject = u"Produtos vendidos"_s;
    mail.body =
        QStringList{u"Em anexo produtos vendidos de "_s + periodText(heading), u" "_s, heading.company, heading.address}
            .join(u'\n');
    mail.attachments << workbook;
    return mail;
}
